// Outside text made fit for JSON and the screen: the two repairs differ only in how many marks a
// broken sequence leaves.

#include <gtest/gtest.h>

#include "platform/utf8.hpp"

namespace {

const std::string mark = "\xEF\xBF\xBD";

TEST(Utf8, ChecksAndRepairsEveryKindOfIllFormedInput) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        std::string well_formed;  // one mark for each maximal ill-formed part
        std::string lossy;        // one mark for each byte that starts no sequence
    } cases[] = {
        {"empty", "", true, "", ""},
        {"ASCII and a NUL", std::string("a\0b", 3), true, std::string("a\0b", 3), std::string("a\0b", 3)},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"stray continuation byte", "a\x80z", false, "a" + mark + "z", "a" + mark + "z"},
        {"overlong two bytes", "\xC0\xAF", false, mark + mark, mark + mark},
        {"overlong three bytes", "\xE0\x80\xAF", false, mark + mark + mark, mark + mark + mark},
        {"surrogate", "\xED\xA0\x80", false, mark + mark + mark, mark + mark + mark},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, mark + mark + mark + mark, mark + mark + mark + mark},
        {"cut short at the end", "a\xF0\x9F\x98", false, "a" + mark, "a" + mark + mark + mark},
        {"cut short by ASCII", "\xE2\x82z", false, mark + "z", mark + mark + "z"},
        {"lead bytes that never start one", "\xF5\xFF", false, mark + mark, mark + mark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::is_valid_utf8(c.bytes), c.valid);
        EXPECT_EQ(platform::to_well_formed_utf8(c.bytes), c.well_formed);
        EXPECT_EQ(platform::to_utf8_lossy(c.bytes), c.lossy);
    }
}

}  // namespace
