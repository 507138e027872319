/*
 * Checks the conversion between Windows-1251 and UTF-8 in both directions, including that text
 * with no Windows-1251 form is refused as a whole: tryFromUtf8 returns nothing and fromUtf8
 * throws.
 */
#include <gtest/gtest.h>

#include "core/cp1251.h"
#include "core/error.h"

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = cp1251::toUtf8(all);
    EXPECT_EQ(cp1251::fromUtf8(utf8), all);
    auto again = cp1251::tryFromUtf8(utf8);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, all);
}

TEST(Cp1251, KnownLetters) {
    EXPECT_EQ(cp1251::toUtf8("\xC0\xDF\xE0\xFF\xA8\xB8"), "АЯаяЁё");
    EXPECT_EQ(cp1251::fromUtf8("Ж З Ш Щ Ь Ю Я"), "\xC6 \xC7 \xD8 \xD9 \xDC \xDE \xDF");
    EXPECT_EQ(cp1251::fromUtf8("«№»€"), "\xAB\xB9\xBB\x88");
}

TEST(Cp1251, TextWithoutCp1251FormIsRefusedNotChanged) {
    for (const char* text : {"中", "Zoë ✓", "\xF0\x9F\x98\x80"}) {
        EXPECT_FALSE(cp1251::tryFromUtf8(text).has_value()) << text;
        EXPECT_THROW(cp1251::fromUtf8(text), core::Error) << text;
    }
    // These are malformed UTF-8: a lead byte alone, a lead byte followed by an ordinary character,
    // and a three-byte sequence cut after two.
    for (const char* broken : {"\xD0", "\xC3\x28", "\xE2\x82"}) {
        EXPECT_FALSE(cp1251::tryFromUtf8(broken).has_value());
        EXPECT_THROW(cp1251::fromUtf8(broken), core::Error);
    }
}
