/*
 * Decides page order, parses button codes and builds the summary and copying-page texts as plain
 * Text, without window calls. NextPage and BackPage turn the script's skip flags into page jumps,
 * and the text helpers feed the ready and copying pages.
 */
#include "ui/wizard_rules.h"

#include "state/ids_and_texts.h"
#include "support/strings.h"

namespace {

const char kLaunchHint[] = "You may launch the application by selecting the icons installed.";

bool EndsWith(const Text& text, std::string_view tail) {
    return text.size() >= tail.size() && text.view().substr(text.size() - tail.size()) == tail;
}

}  // namespace

int32_t NextPage(int32_t page, int32_t lastPage, PageSkips skips) {
    // With both skips, Next on the welcome page goes straight to copying, passing the ready page
    // as well.
    if (page == kWelcomePage && skips.skipDestination && skips.noShortcuts) return kCopyingPage;
    if (page == kWelcomePage && skips.skipDestination) return kProgramFolderPage;
    if (page == kDestinationPage && skips.noShortcuts) return kReadyPage;
    // Otherwise one page on, never past lastPage.
    return page < lastPage ? page + 1 : page;
}

int32_t BackPage(int32_t page, PageSkips skips) {
    if (page == kReadyPage && skips.noShortcuts && skips.skipDestination) return kWelcomePage;
    if (page == kReadyPage && skips.noShortcuts) return kDestinationPage;
    if (page == kProgramFolderPage && skips.skipDestination) return kWelcomePage;
    // Back never goes below the welcome page; from the copying page it leads to the ready page.
    return page > kWelcomePage ? page - 1 : page;
}

bool RefusesCopying(int32_t newPage, const Text& destination) {
    return newPage == kCopyingPage && TrimBlanks(destination).empty();
}

ButtonCode ParseButtonCode(const Text& code) {
    ButtonCode result = {false, false, 0, false, Text()};
    if (code.empty()) return result;
    result.shown = true;
    Text rest = code;
    // For example "2004~&OK" yields id 2004 and rest "~&OK"; "~&Ne" is no number, so "~&Next >"
    // keeps all its text.
    if (rest.size() >= 4) {
        // No four-character text converts to the smallest integer, so it marks failure.
        int32_t id = TextToIntDef(rest.Sub(0, 4), INT32_MIN);
        if (id != INT32_MIN) {
            result.hasId = true;
            result.controlId = id;
            rest = rest.Sub(4);
        }
    }
    // A lone "~" is too short to mark the default; it only shows the button.
    if (rest.size() >= 2 && rest[0] == '~') {
        result.makeDefault = true;
        rest = rest.Sub(1);
    }
    // A one-character rest never becomes a label: "~1" marks the default and keeps the label, and
    // "1" only shows the button.
    if (rest.size() >= 2) result.label = rest;
    return result;
}

Text BuildSummary(const SummaryChoices& c) {
    Text summary = Text("Target Folder:  ") + c.destination;
    // With no shortcuts the summary is the target line alone, whatever the boxes hold.
    if (c.noShortcuts) return summary;
    if (c.icons.group) summary += Text("\r\n\r\nProgram Folder:  ") + c.programFolder;
    static const char* const kSpecialLines[kSpecialIconCount] = {"\r\n   Startup", "\r\n   DeskTop",
                                                                 "\r\n   Start Menu", "\r\n   Programs Menu"};
    bool anySpecial = false;
    for (bool ticked : c.icons.special) anySpecial = anySpecial || ticked;
    if (anySpecial) summary += "\r\n\r\nSpecial Icons";
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (c.icons.special[k]) summary += kSpecialLines[k];
    return summary;
}

Text CompletedTitle(bool failed) { return Text(failed ? kErrorsLine : kSuccessLine); }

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
