// The bridge's Base64: every byte sequence has exactly one text, and the decoder takes no other.

#include <gtest/gtest.h>

#include "platform/base64.hpp"

TEST(Base64, DecodesOnlyTheOneTextOfEachByteSequence) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"/+8=", "\xff\xef"},
        // Bits under the padding that are not zero: another spelling of the same bytes.
        {"QR==", std::nullopt},
        {"QX==", std::nullopt},
        {"QUJ=", std::nullopt},
        {"QUL=", std::nullopt},
        {"QUJDRH==", std::nullopt},
        // Padding in the middle, too much of it, a wrong length, letters of other alphabets.
        {"QQ==QUJD", std::nullopt},
        {"Q===", std::nullopt},
        {"QQ=", std::nullopt},
        {"QUJ", std::nullopt},
        {"QU-_", std::nullopt},
        {"QU JD", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::decode_base64(c.text), c.bytes) << c.text;
        if (c.bytes) EXPECT_EQ(platform::encode_base64(*c.bytes), c.text);
    }
}
