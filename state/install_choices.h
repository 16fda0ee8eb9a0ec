// What the user chose for the install run, as one record: made when Next is
// pressed on the ready page (or, in a silent run, from the script's folders),
// handed to the run and through it to the shortcut step and the uninstall log,
// so that no page has to leave its choices in the setup variables.
#pragma once

#include "state/icon_choices.h"
#include "support/text.h"

struct InstallChoices {
    Text destination;    // ~a
    Text programFolder;  // ~i, the program group below the Start menu's Programs folder
    IconChoices icons;
};
