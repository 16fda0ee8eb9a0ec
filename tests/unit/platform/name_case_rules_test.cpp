// The native stand-in's upper case is the system's: under Wine the test walks
// every UTF-16 unit through the system's call and the stand-in's table.
#include "platform/name_case_rules.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(NameCaseTable, TheStandInUpperCasesEveryUnitAsTheSystemDoes) {
    int differences = 0;
    for (uint32_t unit = 0; unit < 0x10000; ++unit) {
        uint16_t system = PlatUpcaseUnit(static_cast<uint16_t>(unit));
        uint16_t standIn = StandInUpcaseUnit(static_cast<uint16_t>(unit));
        if (system != standIn && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << unit << ": system " << system << ", stand-in " << standIn;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(StandInUpcaseUnit(0x0434), 0x0414);  // д, Д
    EXPECT_EQ(StandInUpcaseUnit(0x0131), 0x0131);  // ı stays
}
