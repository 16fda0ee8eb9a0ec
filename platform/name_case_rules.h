// The stand-in for the system's upper-case table, so that names compare
// natively (the Linux isutool, the native tests) as they do on Windows.
#pragma once

#include <cstdint>

uint16_t StandInUpcaseUnit(uint16_t unit);
