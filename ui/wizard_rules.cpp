#include "ui/wizard_rules.h"

#include "support/strings.h"

namespace {

constexpr int32_t kWelcome = 1;
constexpr int32_t kDestination = 2;
constexpr int32_t kProgramFolder = 3;
constexpr int32_t kReady = 4;
constexpr int32_t kCopying = 5;

const char kLaunchHint[] = "You may launch the application by selecting the icons installed.";

bool EndsWith(const Text& text, std::string_view tail) {
    return text.size() >= tail.size() && text.view().substr(text.size() - tail.size()) == tail;
}

}  // namespace

int32_t NextPage(int32_t page, int32_t lastPage, PageSkips skips) {
    if (page == kWelcome && skips.skipDestination && skips.noShortcuts) return kCopying;
    if (page == kWelcome && skips.skipDestination) return kProgramFolder;
    if (page == kDestination && skips.noShortcuts) return kReady;
    return page < lastPage ? page + 1 : page;
}

int32_t BackPage(int32_t page, PageSkips skips) {
    if (page == kReady && skips.noShortcuts && skips.skipDestination) return kWelcome;
    if (page == kReady && skips.noShortcuts) return kDestination;
    if (page == kProgramFolder && skips.skipDestination) return kWelcome;
    return page > kWelcome ? page - 1 : page;
}

bool RefusesCopying(int32_t newPage, const Text& destination) {
    return newPage == kCopying && TrimBlanks(destination).empty();
}

ButtonCode ParseButtonCode(const Text& code) {
    ButtonCode result = {false, false, 0, false, Text()};
    if (code.empty()) return result;
    result.shown = true;
    Text rest = code;
    if (rest.size() >= 4) {
        // No four-character text converts to the smallest integer, so it marks failure.
        int32_t id = TextToIntDef(rest.Sub(0, 4), INT32_MIN);
        if (id != INT32_MIN) {
            result.hasId = true;
            result.controlId = id;
            rest = rest.Sub(4);
        }
    }
    if (rest.size() >= 2 && rest[0] == '~') {
        result.makeDefault = true;
        rest = rest.Sub(1);
    }
    if (rest.size() >= 2) result.label = rest;
    return result;
}

Text BuildSummary(const SummaryChoices& c) {
    Text summary = Text("Target Folder:  ") + c.destination;
    if (c.noShortcuts) return summary;
    if (c.group) summary += Text("\r\n\r\nProgram Folder:  ") + c.programFolder;
    if (c.startup || c.desktop || c.startMenu || c.programsMenu) summary += "\r\n\r\nSpecial Icons";
    if (c.startup) summary += "\r\n   Startup";
    if (c.desktop) summary += "\r\n   DeskTop";
    if (c.startMenu) summary += "\r\n   Start Menu";
    if (c.programsMenu) summary += "\r\n   Programs Menu";
    return summary;
}

Text CompletedTitle(bool failed) {
    return failed ? Text("Setup completed with errors.") : Text("Setup successfully completed...");
}

Text WithClosingSentence(const Text& body, bool noShortcuts, bool failed) {
    if (noShortcuts || failed || EndsWith(body, kLaunchHint)) return body;
    return body + "\r\r" + kLaunchHint;
}

Text BodyAsBoxText(const Text& body) {
    Text box;
    size_t first = 0;
    while (first < body.size() && (body[first] == '\r' || body[first] == '\n')) ++first;
    for (size_t i = first; i < body.size(); ++i) {
        box += body[i];
        if (body[i] == '\r' && (i + 1 == body.size() || body[i + 1] != '\n')) box += '\n';
    }
    return box;
}
