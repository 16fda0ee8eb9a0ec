// The wizard's decisions that need no window: page order, button codes, the
// summary and the completed page's texts. Built natively for the unit tests.
#pragma once

#include <cstdint>

#include "state/icon_choices.h"
#include "support/text.h"

struct PageSkips {
    bool skipDestination;  // ~f=1: no destination page
    bool noShortcuts;      // ~z=1: no program-folder page
};

// The page that Next and Back lead to; a page without a way on stays put.
int32_t NextPage(int32_t page, int32_t lastPage, PageSkips skips);
int32_t BackPage(int32_t page, PageSkips skips);

// Copying must not start into an empty destination: "~a" would expand to
// nothing and the files would land in the root of the current drive.
bool RefusesCopying(int32_t newPage, const Text& destination);

// A button label code such as "~&Next >", "~1", "1", "2004~&OK" or "".
struct ButtonCode {
    bool shown;         // the empty code hides and disables the button
    bool hasId;         // a leading four-character number is the new control id
    int32_t controlId;
    bool makeDefault;   // "~": default button with the focus
    Text label;         // empty: the label stays as it is
};
ButtonCode ParseButtonCode(const Text& code);

struct SummaryChoices {
    Text destination;
    Text programFolder;
    bool noShortcuts;
    IconChoices icons;
};
// The "Current Settings" box of the summary page (CR LF line breaks).
Text BuildSummary(const SummaryChoices& choices);

// The copying page once the run has returned.
Text CompletedTitle(bool failed);
// The body with the launch hint appended, unless it is already there (the page
// repaints many times), the script makes no icons or the run failed.
Text WithClosingSentence(const Text& body, bool noShortcuts, bool failed);
// The body as text-box content: the page's lone CRs become CR LF, and the
// blank lines that place it below the title are dropped.
Text BodyAsBoxText(const Text& body);
