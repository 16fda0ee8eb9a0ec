// The payload's checksum against published values, fed whole, from every
// alignment, and cut in two at every point (the eight-byte steps and the
// byte steps after them must join up).
#include <gtest/gtest.h>

#include <string>

#include "support/payload_format.h"

TEST(Crc32, PublishedValuesWholeAndInPieces) {
    struct Case {
        std::string input;
        uint32_t crc;
    } cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1000000, 'a'), 0xDC25BFBCu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(0, c.input.data(), c.input.size()), c.crc) << c.input.size() << " bytes";
        if (c.input.size() > 100) continue;
        for (size_t shift = 1; shift < 8; ++shift) {
            std::string moved = std::string(shift, '\xFF') + c.input;
            EXPECT_EQ(Crc32(0, moved.data() + shift, c.input.size()), c.crc) << "from " << shift << " bytes on";
        }
        for (size_t cut = 0; cut <= c.input.size(); ++cut)
            EXPECT_EQ(Crc32(Crc32(0, c.input.data(), cut), c.input.data() + cut, c.input.size() - cut), c.crc)
                << c.input << " cut at " << cut;
    }
}
