/*
 * Defines the single setup state record that the wizard's code shares.
 */
#include "ui/setup_state.h"

SetupStateRecord SetupState;
