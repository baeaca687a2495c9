/*
 * Pins down the character tests, the trimming and the comparisons of the text helpers with tables
 * of inputs and results. The variants look alike but differ at the edges: NUL, carriage return,
 * bytes above 127 and letters outside ASCII. Each row runs through all variants of its table, so a
 * change that makes two of them agree fails here.
 */
#include "platform/text/TextHelpers.h"

#include <gtest/gtest.h>

using namespace text;

TEST(TextHelpers, EachBlankTestHasItsOwnSet)
{
    const struct {
        char c;
        bool spaceOrTab, lineWhiteSpace, controlOrSpace, controlOrSpaceExceptNul;
    } rows[] = {
        {' ', true, true, true, true},
        {'\t', true, true, true, true},
        {'\v', false, true, true, true},
        {'\f', false, true, true, true},
        {'\r', false, false, true, true},
        {'\n', false, false, true, true},
        {'\x01', false, false, true, true},
        {'\0', false, false, true, false},
        {'!', false, false, false, false},
        {'\x7f', false, false, false, false},
        {'\xa0', false, false, false, false}, // a byte above 127 is no blank, whatever its sign
    };
    for (const auto& row : rows) {
        // The cast shows the byte as 0 to 255 in the trace: '\xa0' appears as 160 even where char
        // is signed.
        SCOPED_TRACE(int(static_cast<unsigned char>(row.c)));
        EXPECT_EQ(IsSpaceOrTab(row.c), row.spaceOrTab);
        EXPECT_EQ(IsLineWhiteSpace(row.c), row.lineWhiteSpace);
        EXPECT_EQ(IsControlOrSpace(row.c), row.controlOrSpace);
        EXPECT_EQ(IsControlOrSpaceExceptNul(row.c), row.controlOrSpaceExceptNul);
    }
}

TEST(TextHelpers, TrimRemovesTheBlanksOfTheGivenTestAtBothEndsOnly)
{
    EXPECT_EQ(Trim(" \t a b \v", IsLineWhiteSpace), "a b");
    // A carriage return is not in this set, so trimming stops at it at once and the blanks behind
    // it stay.
    EXPECT_EQ(Trim("\r a \r", IsLineWhiteSpace), "\r a \r");
    // The length is given because the text starts with a NUL, where a view made from the plain
    // literal would end.
    EXPECT_EQ(TrimControlOrSpace(std::string_view("\0 a b\x1f", 6)), "a b");
    EXPECT_EQ(Trim(" \t ", IsSpaceOrTab), "");
    EXPECT_EQ(Trim("", IsSpaceOrTab), "");
}

TEST(TextHelpers, EachCaseBlindComparisonHasItsOwnMeaning)
{
    const struct {
        const char *a, *b;
        bool ascii, unicode;
    } rows[] = {
        {"Color", "cOLOR", true, true},
        {"Color", "Colour", false, false},
        {"abc", "abcd", false, false},
        {"", "", true, true},
        {"\xC3\xA4", "\xC3\x84", false, true}, // ä and Ä in UTF-8
        {"[", "{", false, false},               // '[' and '{' differ by the case bit only
        {"\xE4", "\xC4", false, true},          // not UTF-8: both read as the replacement character
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(SameIgnoringAsciiCase(row.a, row.b), row.ascii);
        EXPECT_EQ(SameIgnoringUnicodeCase(row.a, row.b), row.unicode);
        // The tests run in the "C" or a UTF-8 locale: no single byte above 127 is a letter.
        EXPECT_EQ(SameIgnoringCLocaleCase(row.a, row.b), row.ascii);
    }
    // The views differ only behind the NUL, so a comparison that stops there would wrongly call
    // them the same.
    EXPECT_FALSE(SameIgnoringCLocaleCase(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
}

TEST(TextHelpers, AsciiOrderIgnoresTheCaseOfLettersOnly)
{
    // The '_' row fixes the direction of the folding: '_' is 95, above 'A' at 65 but below 'a' at
    // 97, so folding to lower case would turn its sign around.
    const struct {
        const char *a, *b;
        int sign;
    } rows[] = {
        {"abc", "ABC", 0},   {"abc", "ABD", -1}, {"b", "A", 1},
        {"ab", "ABC", -1},   {"", "a", -1},      {"_", "a", 1}, // '_' sorts after 'A'..'Z'
        {"\xE4", "a", 1},                                        // bytes compare unsigned
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        const int order = CompareIgnoringAsciiCase(row.a, row.b);
        // Reduces the result to -1, 0 or 1, since only its sign is compared.
        EXPECT_EQ((order > 0) - (order < 0), row.sign);
        const int reverse = CompareIgnoringAsciiCase(row.b, row.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -row.sign);
    }
}
