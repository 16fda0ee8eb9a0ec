// Planted: the window reaching the wizard's and the install's state through
// another header rather than by including it. Never compiled.
#include "ui/page_state.h"
