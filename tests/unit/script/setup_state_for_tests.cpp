// The shared state record, which the window code otherwise defines.
#include "ui/setup_state.h"

SetupStateRecord SetupState;
