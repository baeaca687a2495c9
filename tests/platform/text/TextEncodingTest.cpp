/*
 * Checks how text files are recognised, decoded to UTF-8 and encoded back. The round trip rows
 * send file bytes through DetectEncoding, Decode and Encode, each step taking the result of the
 * one before, and the last has to give back the bytes of the first. The refusal rows run Encode
 * alone, on text that the target encoding cannot hold. The remaining tests cover bytes that must
 * not decode, byte patterns that only resemble UTF-16 or UTF-8, and the names of the encodings.
 * The tests share no state, so their order does not matter.
 */
#include "platform/text/TextEncoding.h"

#include "tests/support/OddFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text::TEncoding;
using K = text::TEncodingKind;

// Takes int values so that bytes above 0x7F can stand in a braced list without a narrowing error.
// Zeros are kept, as they are appended one by one and not read as the end of a C string.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += char(value);
    return bytes;
}

// The ASCII text in UTF-16, without a mark.
std::string Utf16(std::string_view ascii, bool bigEndian)
{
    // Each ASCII character becomes one unit whose high byte is zero: 'a' gives 61 00 in little
    // endian and 00 61 in big endian.
    std::string bytes;
    for (const char c : ascii)
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

struct TRoundTrip {
    const char* Name;
    std::string File;
    // Handed to DetectEncoding for bytes that show no encoding of their own. The rows for marked,
    // UTF-8 and UTF-16 files expect another kind than this one, so they fail if detection merely
    // falls back.
    K Fallback;
    TEncoding Detected;
    std::string Shown;  // the UTF-8 text; empty: not checked
};

class RoundTripTest : public testing::TestWithParam<TRoundTrip> {};

TEST_P(RoundTripTest, DetectsDecodesAndEncodesBackToTheSameBytes)
{
    const TRoundTrip& row = GetParam();
    const TEncoding encoding = text::DetectEncoding(row.File, row.Fallback);
    EXPECT_EQ(text::EncodingName(encoding), text::EncodingName(row.Detected));
    // Decode gets the kind but not the mark, so it has to find the mark by itself. The check of
    // Mark below makes sure that it agrees with the detection.
    const auto decoded = text::Decode(row.File, encoding.Kind);
    // The lines below dereference decoded, so the test has to stop here when there is none.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Mark, encoding.Mark);
    EXPECT_TRUE(text::IsUtf8(decoded->Text));
    if (!row.Shown.empty()) {
        EXPECT_EQ(decoded->Text, row.Shown);
    }
    // The detected encoding carries the mark, so Encode writes it again; without that, marked
    // files would come back two to four bytes short.
    const text::TEncoded encoded = text::Encode(decoded->Text, encoding);
    EXPECT_EQ(encoded.UnencodableAt, -1);
    EXPECT_EQ(encoded.Bytes, row.File);
}

// The emoji is U+1F600: in UTF-16 the pair D83D DE00, as 0x10000 + (0x3D << 10) + 0x200, and in
// UTF-8 F0 9F 98 80. The UTF-32LE mark starts with the two bytes of the UTF-16LE mark, so the
// longer one has to be tried first. Byte 80 is the euro in Windows-1252 but U+0080 in Latin-1,
// while 81, 8D, 8F, 90 and 9D become the control of the same number in Windows-1252, or they could
// not be written back.
INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, testing::Values(
    TRoundTrip{"Utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n", K::Windows1252, {K::Utf8, false}, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"},
    TRoundTrip{"Utf8WithMark", "\xEF\xBB\xBFna\xC3\xAFve\r\n", K::Windows1252, {K::Utf8, true}, "na\xC3\xAFve\r\n"},
    TRoundTrip{"Utf16LE", Bytes({0xFF, 0xFE, 'h', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, '\r', 0, '\n', 0}), K::Windows1252,
               {K::Utf16LE, true}, "h\xC3\xA9\xF0\x9F\x98\x80\r\n"},
    TRoundTrip{"Utf16BE", Bytes({0xFE, 0xFF, 0, 'h', 0, 0xE9, 0x20, 0xAC, 0, 0, 0, '\n'}), K::Windows1252,
               {K::Utf16BE, true}, std::string("h\xC3\xA9\xE2\x82\xAC\0\n", 8)},
    TRoundTrip{"Utf32LE", Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 0x00, 0xF6, 0x01, 0}), K::Windows1252,
               {K::Utf32LE, true}, "a\xF0\x9F\x98\x80"},
    TRoundTrip{"Utf32BE", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0, 0, 0xE9}), K::Latin1, {K::Utf32BE, true}, "a\xC3\xA9"},
    TRoundTrip{"Windows1252AllBytes", EveryByteValue(), K::Windows1252, {K::Windows1252, false}, ""},
    TRoundTrip{"Latin1AllBytes", EveryByteValue(), K::Latin1, {K::Latin1, false}, ""},
    TRoundTrip{"Windows1252Letters", "caf\xE9 \x80 \x81\x8D\x8F\x90\x9D\r\n", K::Windows1252, {K::Windows1252, false},
               "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\r\n"},
    TRoundTrip{"Latin1Letters", "caf\xE9 \x80\r\n", K::Latin1, {K::Latin1, false}, "caf\xC3\xA9 \xC2\x80\r\n"},
    TRoundTrip{"LoneUtf16Mark", Bytes({0xFF, 0xFE}), K::Windows1252, {K::Utf16LE, true}, ""},
    TRoundTrip{"LoneUtf8Mark", "\xEF\xBB\xBF", K::Windows1252, {K::Utf8, true}, ""},
    TRoundTrip{"Utf16LEWithoutMark", Utf16("int x;\r\n", false), K::Windows1252, {K::Utf16LE, false}, "int x;\r\n"},
    TRoundTrip{"Utf16BEWithoutMark", Utf16("a\tb\n", true), K::Windows1252, {K::Utf16BE, false}, "a\tb\n"},
    TRoundTrip{"Utf16LEWithoutMarkAccentsAndEmoji", Bytes({'c', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0xAC, 0x20, ' ', 0, '\n', 0}),
               K::Latin1, {K::Utf16LE, false}, "c\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC \n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A high surrogate such as D83D counts only with a low one, DC00 to DFFF, right after it. Decode
// refuses the whole file otherwise, as it does for half a unit at the end.
TEST(TextEncodingTest, Utf16MarkWithoutItsPairDoesNotDecode)
{
    for (const std::string& bytes : {Bytes({0xFF, 0xFE, 0x3D, 0xD8}),            // high surrogate at the end
                                     Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}),    // high surrogate before a letter
                                     Bytes({0xFF, 0xFE, 0x00, 0xDE, 'a', 0}),    // low surrogate first
                                     Bytes({0xFF, 0xFE, 'a', 0, 'b'}),           // odd length
                                     Bytes({0xFE, 0xFF, 0xD8})}) {
        // The mark has to win over the fallback even though the units after it are broken, since
        // Windows-1252 would decode these bytes.
        const TEncoding encoding = text::DetectEncoding(bytes, K::Windows1252);
        EXPECT_FALSE(text::Decode(bytes, encoding.Kind)) << text::EncodingName(encoding);
    }
}

// Bytes with NULs that are no UTF-16 text keep the detection of before: UTF-8 when they are
// (NUL is a UTF-8 character), else the fallback.
TEST(TextEncodingTest, WithoutAMarkOnlyUtf16TextIsTakenForUtf16)
{
    // The UTF-8 rows hold only bytes below 0x80. In the Latin-1 rows a high byte lacks its
    // continuation, such as 200 (C8) before a zero. The length 10 of the second row counts the
    // literal's closing NUL, which makes the length even. "a\0b\0cdef" would be the valid little
    // endian units 0061 0062 6463 6665 and is still not taken for UTF-16.
    const struct {
        const char* Name;
        std::string File;
        TEncoding Detected;
    } rows[] = {
        {"Latin-1 text", "na\xEFve caf\xE9\r\n", {K::Latin1, false}},
        {"Latin-1 with a NUL", std::string("caf\xE9\0\xE9t\xE9\0", 10), {K::Latin1, false}},
        {"16-bit numbers", Bytes({1, 0, 2, 0, 3, 0, 4, 0, 200, 0, 'A', 0}), {K::Latin1, false}},
        {"an executable's start", Bytes({0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), {K::Utf8, false}},
        {"UTF-32 without its mark", Bytes({'a', 0, 0, 0, 'b', 0, 0, 0}), {K::Utf8, false}},
        {"UTF-16 with a NUL character", Utf16("ab", false) + std::string(2, '\0') + Utf16("cd", false), {K::Utf8, false}},
        {"UTF-16 with an unpaired surrogate", Utf16("abc", false) + Bytes({0x3D, 0xD8}), {K::Latin1, false}},
        {"UTF-16 of odd length", Utf16("abcd", false) + "e", {K::Utf8, false}},
        {"UTF-16 with a C1 control", Utf16("abc", true) + Bytes({0, 0x85}), {K::Latin1, false}},
        {"half NULs, half letters", std::string("a\0b\0cdef", 8), {K::Utf8, false}},
        {"a lone NUL", std::string(1, '\0'), {K::Utf8, false}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(text::EncodingName(text::DetectEncoding(row.File, K::Latin1)), text::EncodingName(row.Detected)) << row.Name;
}

TEST(TextEncodingTest, Utf32BeyondUnicodeOrOfOddLengthDoesNotDecode)
{
    // The first value is 0x110000, one past the last code point; the second is the surrogate D800,
    // which is no character; the third has three bytes where a unit needs four.
    EXPECT_FALSE(text::Decode(Bytes({0xFF, 0xFE, 0, 0, 0, 0, 0x11, 0}), K::Utf32LE));
    EXPECT_FALSE(text::Decode(Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0xD8, 0}), K::Utf32BE));
    EXPECT_FALSE(text::Decode(Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0}), K::Utf32LE));
}

TEST(TextEncodingTest, IllFormedUtf8IsNotUtf8)
{
    // Among these are truncated sequences, the overlong forms C0 AF and E0 80 AF of '/', the
    // surrogate ED A0 80, F4 90 80 80 for 0x110000, a five-byte form, and a stray continuation
    // byte after eight ASCII characters.
    for (const char* bytes : {"\xC3", "a\xE2\x82", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                              "\xF8\x88\x80\x80\x80", "abcdefgh\x80", "\xFF"}) {
        EXPECT_FALSE(text::IsUtf8(bytes)) << bytes;
        EXPECT_EQ(text::DetectEncoding(bytes, K::Latin1), (TEncoding{K::Latin1, false}));
    }
    // The length is given because the NUL would end the literal early: 16 digits, the NUL and two
    // bytes for the accented letter make 19.
    EXPECT_TRUE(text::IsUtf8(std::string("0123456789abcdef\0\xC3\xA9", 19)));
}

struct TRefusal {
    const char* Name;
    std::string Text;
    TEncoding Encoding;
    // A byte offset into the UTF-8 Text, not a count of characters: the euro after "caf\xC3\xA9\n"
    // is at 6, though five characters precede it.
    int64_t At;
};

class RefusalTest : public testing::TestWithParam<TRefusal> {};

TEST_P(RefusalTest, NamesTheFirstCharacterTheEncodingCannotHold)
{
    const text::TEncoded encoded = text::Encode(GetParam().Text, GetParam().Encoding);
    EXPECT_EQ(encoded.UnencodableAt, GetParam().At);
    // A refusal yields no bytes at all, neither the mark nor the characters before the refused
    // one.
    EXPECT_TRUE(encoded.Bytes.empty());
}

// U+0080 has no byte in Windows-1252 because 80 is the euro there. The last two rows are refused
// for ill-formed UTF-8, since UTF-16 and UTF-32 could hold any real character.
INSTANTIATE_TEST_SUITE_P(Texts, RefusalTest, testing::Values(
    TRefusal{"EuroInLatin1", "caf\xC3\xA9\n\xE2\x82\xAC", {K::Latin1, false}, 6},
    TRefusal{"EmojiInWindows1252", "ab\xF0\x9F\x98\x80", {K::Windows1252, false}, 2},
    TRefusal{"ControlWithoutByteIn1252", "a\xC2\x80", {K::Windows1252, false}, 1},
    TRefusal{"BytesNotUtf8InUtf16", "ab\xE9", {K::Utf16LE, true}, 2},
    TRefusal{"TruncatedInUtf32", "x\xE2\x82", {K::Utf32BE, true}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextEncodingTest, EveryChoosableNameNamesItsEncoding)
{
    for (const TEncoding encoding : text::ChoosableEncodings())
        EXPECT_EQ(text::EncodingNamed(text::EncodingName(encoding)), encoding) << text::EncodingName(encoding);
    // Names are matched without regard to case, but a mark on Latin-1 or an unknown name gives no
    // encoding.
    EXPECT_EQ(text::EncodingNamed("latin-1"), (TEncoding{K::Latin1, false}));
    EXPECT_FALSE(text::EncodingNamed("Latin-1 with BOM"));
    EXPECT_FALSE(text::EncodingNamed("EBCDIC"));
}

TEST(TextEncodingTest, Utf8GoesOutAsItsBytesAfterItsMark)
{
    // FF never occurs in UTF-8. Encode passes it through all the same, so UTF-8 output is not
    // validated the way the UTF-16 and UTF-32 output is.
    const std::string bytes = "not \xFF UTF-8";
    EXPECT_EQ(text::Encode(bytes, {K::Utf8, false}).Bytes, bytes);
    EXPECT_EQ(text::Encode(bytes, {K::Utf8, true}).Bytes, "\xEF\xBB\xBF" + bytes);
}

} // namespace
