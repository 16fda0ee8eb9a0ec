// Whether a file still has the last-write time its install record gives.
// Records of the second version keep UTC; those of the first kept the local
// time of the install, whose offset from UTC (a daylight-saving change since,
// another time zone) is not known any more.
#pragma once

#include <cstdint>

// Seconds since 1980-01-01 of a FAT date << 16 | time; -1 for one no calendar has.
int64_t FatTimeSeconds(uint32_t fat);
// recorded and fileUtc: FAT date << 16 | time. A first-version record's local
// time matches a file whose UTC time differs from it by a whole number of
// quarter hours (the zones' offsets) of at most 14 hours, the widest a zone
// has; a second-version record's UTC time matches only exactly.
bool RecordedTimeMatches(uint32_t recorded, bool recordedLocal, uint32_t fileUtc);

