// Planted: a header of the window that brings the wizard's and the install's
// state with it. Never compiled.
#pragma once
#include "state/setup_state.h"
