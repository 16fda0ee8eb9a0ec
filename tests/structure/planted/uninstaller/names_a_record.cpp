// A planted fault for the record check: the uninstaller writing the
// installer's window state by name instead of through a record handed to it.
// Never compiled.
#include "state/setup_state.h"

void GoToFirstPage() {
    SetupState.WizardPage = 1;
}
