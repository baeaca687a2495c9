/*
 * Checks helpers that read numbers from text, write numbers as text, and compare or strip texts.
 * The checks are mostly tables whose rows are independent of each other. The two readers share one
 * convention: the output argument receives the number on success and the 1-based position of the
 * failure otherwise, so each row needs just one expected value.
 */
#include "host_runtime/TextUtils.h"

#include <gtest/gtest.h>

using namespace rt;

// Leading blanks are skipped but trailing ones fail, and empty text counts as 0. Text that ends
// too early fails one past its end: "-" gives 2. Hexadecimal digits fill all 32 bits, so
// "$FFFFFFFF" is -1, while a ninth digit fails. A decimal overflow is reported at the digit that
// causes it, position 10 in "2147483648".
TEST(TextUtils, TextToIntegerReadsLiteralsOrTellsWhereTheyFail)
{
    const struct {
        const char* text;
        bool ok;
        int32_t value; // the number, or the 1-based failure position
    } cases[] = {
        {"", true, 0},
        {"12", true, 12},
        {"  12", true, 12},
        {"-12", true, -12},
        {"+7", true, 7},
        {"$1F", true, 31},
        {"x1f", true, 31},
        {"0x1F", true, 31},
        {"0X10", true, 16},
        {"-$10", true, -16},
        {"007", true, 7},
        {"$FFFFFFFF", true, -1},
        {"$80000008", true, int32_t(0x80000008u)},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"12a", false, 3},
        {"a", false, 1},
        {"-", false, 2},
        {" ", false, 2},
        {"12 ", false, 3},
        {" 1 2", false, 3},
        {"$", false, 2},
        {"$G", false, 2},
        {"0x", false, 3},
        {"1e3", false, 2},
        {"1.5", false, 2},
        {"2147483648", false, 10},
        {"-2147483649", false, 11},
        {"$100000000", false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects this value, so a call that leaves the argument untouched is caught.
        int32_t value = 12345;
        EXPECT_EQ(TextToInteger(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

// A digit is needed on at least one side of the point, so "1." and ".5" pass while "." fails at 2.
// An exponent without digits fails past the end: "1e+" gives 4. A number too large for a double is
// reported at position 1, not where its digits end.
TEST(TextUtils, TextToFloatReadsLiteralsOrTellsWhereTheyFail)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"", true, 0},
        {"1.5", true, 1.5},
        {" -2.25", true, -2.25},
        {"+4", true, 4},
        {".5", true, 0.5},
        {"1.", true, 1},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {"2e+1", true, 20},
        {"1,5", false, 2},
        {"abc", false, 1},
        {".", false, 2},
        {"- 1", false, 2},
        {"1e", false, 3},
        {"1e+", false, 4},
        {"1.5x", false, 4},
        {"1.5 ", false, 4},
        {"1e999", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 12345;
        EXPECT_EQ(TextToFloat(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(TextUtils, NumbersAsText)
{
    EXPECT_EQ(IntegerToText(0), "0");
    EXPECT_EQ(IntegerToText(-2147483647 - 1), "-2147483648");
    const struct {
        double value;
        // Two decimals are written even for whole numbers, the rest is rounded, and large values
        // get neither an exponent nor separators.
        const char* text;
    } cases[] = {{0.5, "0.50"}, {0, "0.00"}, {3, "3.00"}, {-0.25, "-0.25"}, {1234.567, "1234.57"},
                 {0.004, "0.00"}, {1e6, "1000000.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text);
}

TEST(TextUtils, ComparesTexts)
{
    EXPECT_TRUE(SameTextTrimmed(" Word ", "WORD"));
    EXPECT_TRUE(SameTextTrimmed("\tword\r\n", "Word"));
    // Trimming removes control characters as well as blanks, so this text equals the empty one.
    // Blanks inside a text still count.
    EXPECT_TRUE(SameTextTrimmed(" \x01", ""));
    EXPECT_FALSE(SameTextTrimmed("a b", "ab"));

    std::string text = " a b\tc ";
    // Works in place and removes only the space character; the tab stays.
    RemoveSpaces(text);
    EXPECT_EQ(text, "ab\tc");
}

// Compares token by token, with digit runs taken as numbers, and falls back to byte order when the
// tokens are all equal. Only the last 8 digits of a run count: "x123456789" comes before
// "x23456790" because 23456789 is less than 23456790. Against "x023456789" those digits are equal,
// so the bytes decide.
TEST(TextUtils, CompareNaturalOrdersNumbersByValue)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"abc", "abc", 0},
        {"", "", 0},
        {"a2", "a10", -1},
        {"a10", "a2", 1},
        {"file9.txt", "file10.txt", -1},
        {"a 2", "a2", -1},    // equal tokens: the byte-wise order decides
        {"a01", "a1", -1},
        {"A", "a", -1},       // letter case counts
        {"a", "a1", -1},      // an exhausted text gives an empty token
        {"", "a", -1},
        {"b", "a10", 1},
        {"1", "a", -1},
        {"x123456789", "x023456789", 1}, // same last 8 digits
        {"x123456789", "x23456790", -1},
        {"\xE4", "z", 1},     // bytes are unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompareNatural(c.a, c.b), c.order);
        // Swapping the arguments must negate the result, which a sort relies on.
        EXPECT_EQ(CompareNatural(c.b, c.a), -c.order);
    }
}
