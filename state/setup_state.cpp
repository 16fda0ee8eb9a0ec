/*
 * Defines the single SetupState record that the header declares extern.
 */
#include "state/setup_state.h"

SetupStateRecord SetupState;
