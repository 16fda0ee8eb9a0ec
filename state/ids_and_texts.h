// The numbers and texts that more than one part of the installer (or a test)
// relies on: wizard pages, control ids, control slots, and the texts written
// in more than one place. Window-free, so that pure code and the tests on
// either side of Wine read the same values.
#pragma once

#include <cstdint>

// Wizard pages, the values of WizardPage.
enum WizardPageNumber : int32_t {
    kWelcomePage = 1,
    kDestinationPage = 2,
    kProgramFolderPage = 3,
    kReadyPage = 4,
    kCopyingPage = 5,
};
constexpr int32_t kFirstPage = kWelcomePage;
constexpr int32_t kLastPage = kCopyingPage;

// InstallPending once the copying page has asked for the run.
constexpr int32_t kInstallRequested = 5;

// Control ids of the main window and the folder browser.
enum ControlId : int {
    kBackButtonId = 2001,  // the three wizard buttons, left to right
    kNextButtonId = 2002,
    kCancelButtonId = 2003,
    kOkButtonId = 2004,  // the right button once the completed page gave it this id
    kBrowseButtonId = 2010,
    kGroupBoxId = 2011,  // the five check boxes, in slot order
    kStartupIconId = 2012,
    kDesktopIconId = 2013,
    kStartMenuIconId = 2014,
    kProgramsMenuIconId = 2015,
    kDestinationFieldId = 3000,
    kProgramFolderFieldId = 3010,
    kSharedBoxId = 3011,  // the text box, the folder list and the summary box
    kCreateFolderButtonId = 6000,
};
constexpr int kWizardButtonCount = 3;
constexpr int kIconBoxCount = 5;

// Control slots by number, the index of ControlSlots.
enum ControlSlot : int {
    kSlotTextBox = 1,
    kSlotDestination = 2,
    kSlotBrowse = 3,
    kSlotProgramFolder = 4,
    kSlotFolderList = 5,
    kSlotGroupBox = 6,  // the five check boxes, 6..10
    kSlotStartupIcon = 7,
    kSlotDesktopIcon = 8,
    kSlotStartMenuIcon = 9,
    kSlotProgramsMenuIcon = 10,
    kSlotSummary = 11,
    kSlotProgressBar = 12,  // the copy's bar of bytes, made and cleared by the run, not by the window
    kSlotSpinner = 13,      // empty but while the run shows its spinner label here
};
constexpr int kControlSlotCount = 13;

// Button label codes (SetWizardButtons) used by more than one page or by start-up.
constexpr char kNextButtonCode[] = "~&Next >";
constexpr char kCancelButtonCode[] = "&Cancel";
constexpr char kOkButtonCode[] = "2004~&OK";
static_assert((kOkButtonCode[0] - '0') * 1000 + (kOkButtonCode[1] - '0') * 100 + (kOkButtonCode[2] - '0') * 10 +
                      (kOkButtonCode[3] - '0') ==
                  kOkButtonId,
              "the OK code carries the OK button's id");

// The exit codes both programs give; each program's exit_code_rules.h adds
// its own and says when (startup/, uninstaller/).
constexpr int kExitCompleted = 0;
constexpr int kExitWithErrors = 1;

// The run's last line, which is also the completed page's title.
constexpr char kSuccessLine[] = "Setup successfully completed...";
constexpr char kErrorsLine[] = "Setup completed with errors.";

// The last line of a run that can be rolled back ([Options] ~r=1), when it did
// not simply complete; and the line (and box) of a repair at the next start,
// which ends with the product's name and this text.
constexpr char kRolledBackLine[] = "Installation failed; everything it changed was put back.";
constexpr char kCancelledLine[] = "Installation cancelled; everything it changed was put back.";
constexpr char kAtRestartLine[] = "Installation completed; files in use are replaced when Windows restarts.";
constexpr char kRepairedRunBegin[] = "The last installation of ";
constexpr char kRepairedRunEnd[] = " did not finish; what it changed was put back.";
// The question asked before the copy while files it must replace are in use.
constexpr char kFilesInUseBegin[] = "These programs use files that Setup must replace:";
constexpr char kFilesInUseEnd[] = "Close them, then click Retry. Cancel leaves everything as it was.";

// The uninstall entries, below HKEY_LOCAL_MACHINE.
constexpr char kUninstallKeyPrefix[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The script beside the program, and the one extracted from the program itself.
constexpr char kScriptFileName[] = "Setup.isu";
constexpr char kExtractedScriptName[] = "Install.isu";
