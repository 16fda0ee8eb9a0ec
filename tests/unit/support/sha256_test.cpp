// The digest against the published test vectors, fed whole and in pieces
// that cross the block boundaries.
#include "support/sha256.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sha256, PublishedVectors) {
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55, 56 and 64 bytes: the padding fits, just does not, and a whole block.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case& c : cases) {
        char hex[65];
        Sha256Hex(c.input.data(), c.input.size(), hex);
        EXPECT_STREQ(hex, c.digest) << c.input.size() << " bytes";
        // In pieces of 7 bytes.
        Sha256 hash;
        Sha256Start(hash);
        for (size_t at = 0; at < c.input.size(); at += 7)
            Sha256Add(hash, c.input.data() + at, c.input.size() - at < 7 ? c.input.size() - at : 7);
        uint8_t digest[32];
        Sha256End(hash, digest);
        char pieces[65];
        for (int i = 0; i < 32; ++i) snprintf(pieces + 2 * i, 3, "%02x", digest[i]);
        EXPECT_STREQ(pieces, c.digest) << c.input.size() << " bytes in pieces";
    }
}
