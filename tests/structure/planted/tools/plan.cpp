// Planted: the tool reaching for the interpreter's variables instead of the
// record the plan pass hands back. Never compiled.
#include "script/setup_variables.h"
