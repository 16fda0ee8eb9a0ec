#include "uninstall_data/record_time_rules.h"

namespace {

// In 32 bits, which hold every FAT date's day count: 64-bit division would
// link the compiler's division helpers into both programs, about 1.5 KB.
// Days since 1970-01-01 of a civil date (proleptic Gregorian), for y >= 0.
int32_t DaysFromCivil(int32_t y, int32_t m, int32_t d) {
    y -= m <= 2;
    int32_t era = y / 400;
    int32_t yoe = y - era * 400;
    int32_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int64_t FatTimeSeconds(uint32_t fat) {
    int32_t year = 1980 + static_cast<int32_t>(fat >> 25), month = (fat >> 21) & 15, day = (fat >> 16) & 31;
    int32_t hour = (fat >> 11) & 31, minute = (fat >> 5) & 63, second = 2 * (fat & 31);
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && IsLeap(year)) || hour > 23 ||
        minute > 59 || second > 59)
        return -1;
    return int64_t{DaysFromCivil(year, month, day) - DaysFromCivil(1980, 1, 1)} * 86400 + hour * 3600 + minute * 60 +
           second;
}

bool RecordedTimeMatches(uint32_t recorded, bool recordedLocal, uint32_t fileUtc) {
    if (!recordedLocal) return recorded == fileUtc;
    int64_t a = FatTimeSeconds(recorded), b = FatTimeSeconds(fileUtc);
    if (a < 0 || b < 0) return false;
    int64_t offset = a - b;
    return offset <= 14 * 3600 && offset >= -14 * 3600 && static_cast<int32_t>(offset) % 900 == 0;
}
