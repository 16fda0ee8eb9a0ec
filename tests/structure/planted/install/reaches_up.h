// A planted fault for the include check: window-free engine code reaching into
// the window side. Never compiled.
#pragma once

#include "state/setup_state.h"
#include "ui/main_window.h"
