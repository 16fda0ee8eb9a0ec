// Upper case natively: the stand-in table, which holds the system's own.
#include "platform/name_case_rules.h"
#include "platform/platform.h"

uint16_t PlatUpcaseUnit(uint16_t unit) { return StandInUpcaseUnit(unit); }
