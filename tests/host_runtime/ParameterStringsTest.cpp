/*
 * Tests text of the form "Name=value|Name=value" held in plain character buffers: reading one
 * value, writing one pair in place, and building or parsing whole lists. Most tests run a table of
 * cases through one function. Writes go to a TGuardedBuffer, which shows both the resulting text
 * and whether bytes after the stated size were touched. A write either succeeds completely or
 * leaves the old text as it was, and the refusal cases check that text as well as the return
 * value.
 */
#include "host_runtime/ParameterStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rt;

namespace {

// Has no Path pair, so tests can expect Path to be missing or add it at the end.
const char* const DialogRequest = "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File";

// A caller's buffer of `size` bytes with guard bytes after it that must never change.
class TGuardedBuffer {
public:
    // A text as long as the buffer or longer is cut to size and gets no terminator, which lets a
    // test pass in an unterminated buffer. Otherwise the zero follows the text and the remaining
    // bytes keep the guard value.
    TGuardedBuffer(std::string_view text, std::size_t size) : FSize(size), FBytes(size + Guard, GuardByte)
    {
        std::memcpy(FBytes.data(), text.data(), std::min(text.size(), size));
        if (text.size() < size)
            FBytes[text.size()] = '\0';
    }
    char* Data() { return FBytes.data(); }
    std::size_t Size() const { return FSize; }
    // strnlen stops at the stated size, so an unterminated buffer is not read into its guard
    // bytes.
    std::string Text() const { return std::string(FBytes.data(), strnlen(FBytes.data(), FSize)); }
    bool GuardIntact() const
    {
        return std::all_of(FBytes.begin() + FSize, FBytes.end(), [](char c) { return c == GuardByte; });
    }

private:
    // Only a stray write within these 16 bytes after the buffer is noticed.
    static constexpr std::size_t Guard = 16;
    static constexpr char GuardByte = 0x5A;
    std::size_t FSize;
    std::vector<char> FBytes;
};

} // namespace

// Names match without regard to case or surrounding blanks, but only ASCII letters fold: \xC4 does
// not match \xE4. A pair splits at its first equals sign, so "Expr=a=b" reads as "a=b". The first
// of two equal names wins, and a piece without an equals sign or without a name is never found.
TEST(ParameterStrings, ReadsValues)
{
    const struct {
        const char* text;
        std::string name;
        bool found;
        std::string value;
    } cases[] = {
        {DialogRequest, "Mode", true, "0"},
        {DialogRequest, "mode", true, "0"},
        {DialogRequest, "  MODE \t", true, "0"},
        {DialogRequest, "Prompt", true, "Load Keyword Text File"},
        {DialogRequest, "Path", false, ""},
        {"Dialog = Color | Color = ", "Color", true, ""},
        {"Dialog = Color | Color = ", "Dialog", true, "Color"},
        {"Expr=a=b", "Expr", true, "a=b"},
        {"A=1|A=2", "a", true, "1"},
        {"Loose|A=1", "Loose", false, ""},
        {"Loose|A=1", "A", true, "1"},
        {"A=|B=2", "A", true, ""},
        {"A=|B=2", "B", true, "2"},
        {"B=2|A=", "A", true, ""},
        {"  =orphan|A=1", "", false, ""},
        {"|||A=1||", "A", true, "1"},
        {"\tTab\x1f=1", "tab", true, "1"},
        {"\xC4=1", "\xE4", false, ""},
        {"", "A", false, ""},
        {nullptr, "A", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(none)") + " / " + c.name);
        // Starts non-empty to show that a failed read clears the value instead of leaving the old
        // one.
        std::string value = "stale";
        EXPECT_EQ(GetParameterValue(c.text, c.name, value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ParameterStrings, LongNamesAndValuesAreCut)
{
    // Three blanks and 300 letters: the cut at 255 leaves 255 - 3 = 252 letters, which is the name
    // the lookup below has to use.
    const std::string longName = std::string(3, ' ') + std::string(300, 'N');
    // The first 255 characters of the value are 254 letters and one blank; trimming takes the
    // blank, so 254 remain.
    const std::string text = longName + "=v|V=" + std::string(254, 'x') + " yyy";
    std::string value;
    // The name keeps its first 255 characters, the blanks before it counted.
    EXPECT_TRUE(GetParameterValue(text.c_str(), std::string(252, 'N'), value));
    EXPECT_EQ(value, "v");
    EXPECT_FALSE(GetParameterValue(text.c_str(), std::string(300, 'N'), value));
    // A value reads as its first 255 characters, trimmed.
    EXPECT_TRUE(GetParameterValue(text.c_str(), "V", value));
    EXPECT_EQ(value, std::string(254, 'x'));
    // The whole value, trimmed.
    EXPECT_TRUE(GetWholeParameterValue(text.c_str(), "V", value));
    EXPECT_EQ(value, std::string(254, 'x') + " yyy");
}

TEST(ParameterStrings, ReadingSeesABufferChangedInPlace)
{
    char buffer[32] = "Result=0|Path=/a";
    std::string value;
    ASSERT_TRUE(GetParameterValue(buffer, "Result", value));
    EXPECT_EQ(value, "0");
    // The new text has the same address and length as the old one, so an answer remembered by
    // either would be out of date.
    std::strcpy(buffer, "Result=1|Path=/b");
    ASSERT_TRUE(GetParameterValue(buffer, "Result", value));
    EXPECT_EQ(value, "1");
    ASSERT_TRUE(GetParameterValue(buffer, "Path", value));
    EXPECT_EQ(value, "/b");
    const std::string sameContent = buffer;
    ASSERT_TRUE(GetParameterValue(sameContent.c_str(), "Path", value));
    EXPECT_EQ(value, "/b");
}

// A write replaces the first pair of that name, keeping its place and spelling, or appends a new
// pair. Pieces without an equals sign are dropped and names trimmed, while the values of other
// pairs keep their blanks, as in "Dialog= Color ". The new value is trimmed before its length is
// judged: 259 characters with four outer blanks pass as 255.
TEST(ParameterStrings, WritesOnePairAndNormalisesTheText)
{
    const struct {
        const char* text;
        const char* name;
        std::string value;
        const char* expected;
    } cases[] = {
        {"", "Path", "  /tmp/a b  ", "Path=/tmp/a b"},
        {"Dialog=FileOpenSave|Mode=0", "Result", "1", "Dialog=FileOpenSave|Mode=0|Result=1"},
        {"A=1|A=2", " a ", "3", "A=3|A=2"},
        {"Loose|A=1", "B", "2", "A=1|B=2"},
        {"Dialog = Color | Color = ", "color", "$00FF00", "Dialog= Color |Color=$00FF00"},
        {"Command=| Action= Stop ", "Action", "Go", "Command=|Action=Go"},
        {"A=1", "Expr", "a=b", "A=1|Expr=a=b"},
        {"A=1", "B", "", "A=1|B="},
        {"A=1", "B", "  " + std::string(255, 'v') + "  ", nullptr}, // checked below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.name);
        TGuardedBuffer buffer(c.text, 512);
        EXPECT_TRUE(SetParameterValue(buffer.Data(), buffer.Size(), c.name, c.value));
        EXPECT_EQ(buffer.Text(), c.expected ? std::string(c.expected) : "A=1|B=" + std::string(255, 'v'));
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(ParameterStrings, RefusesPairsThatWouldSplitTheText)
{
    const struct {
        std::string name;
        std::string value;
    } cases[] = {
        {"B", "x|Evil=1"},
        {"B", "|"},
        {"B", std::string("a\0|Evil=1", 9)},
        {"B=C", "1"},
        {"B|Evil", "1"},
        {"   ", "1"},
        {"", "1"},
        {std::string(256, 'N'), "1"},
        {"B", std::string(256, 'v')}, // longer than a value may be: refused, not cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.value);
        // A successful write would drop "Loose", so finding it afterwards proves that the text was
        // not even normalised.
        TGuardedBuffer buffer("A=1|Loose", 64);
        EXPECT_FALSE(SetParameterValue(buffer.Data(), buffer.Size(), c.name, c.value));
        EXPECT_EQ(buffer.Text(), "A=1|Loose");
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(ParameterStrings, ExactValuesArriveAsTheyStandOrNotAtAll)
{
    // The path has 4019 characters, far beyond the 255 that SetParameterValue accepts. With the 56
    // of the request, "|Path=" and the zero it needs 4082 bytes, which fit in 4200 but not in the
    // 300 of the small buffer.
    const std::string longPath = "/" + std::string(4000, 'p') + "/name with end.txt";
    const struct {
        std::string value;
        bool written;
    } cases[] = {
        {longPath, true},
        {"/a/name with end ", false}, // a read would trim the blank: another file
        {" /a/b", false},
        {"/a/b\t", false},
        {"/a|Result=True", false},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TGuardedBuffer buffer(DialogRequest, 4200);
        EXPECT_EQ(SetExactParameterValue(buffer.Data(), buffer.Size(), "Path", c.value), c.written);
        std::string value;
        EXPECT_EQ(GetWholeParameterValue(buffer.Data(), "Path", value), c.written);
        EXPECT_EQ(value, c.written ? c.value : "");
        EXPECT_EQ(buffer.Text().starts_with(DialogRequest), true);
        EXPECT_TRUE(buffer.GuardIntact());
    }
    TGuardedBuffer small(DialogRequest, 300);
    EXPECT_FALSE(SetExactParameterValue(small.Data(), small.Size(), "Path", longPath));
    EXPECT_EQ(small.Text(), DialogRequest);
}

TEST(ParameterStrings, NeverWritesPastTheCallersBuffer)
{
    const std::string result = "A=1|Path=/long/path"; // 19 characters and the zero
    const struct {
        std::size_t size;
        bool fits;
    } cases[] = {{0, false}, {4, false}, {19, false}, {20, true}, {21, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TGuardedBuffer buffer("A=1", c.size);
        // Taken from the buffer, not from the literal, because at size 0 nothing of "A=1" is
        // stored.
        const std::string before = buffer.Text();
        EXPECT_EQ(SetParameterValue(buffer.Data(), buffer.Size(), "Path", "/long/path"), c.fits);
        EXPECT_EQ(buffer.Text(), c.fits ? result : before);
        EXPECT_TRUE(buffer.GuardIntact());
    }
    EXPECT_FALSE(SetParameterValue(nullptr, 64, "A", "1"));
}

TEST(ParameterStrings, ReadsABufferWithoutTerminatorOnlyWithinItsSize)
{
    // The piece has no equals sign within the five bytes and is dropped, which leaves room for
    // "A=1" and its zero.
    TGuardedBuffer buffer("Loose=xxx", 5); // "Loose" fills every byte, no zero
    EXPECT_TRUE(SetParameterValue(buffer.Data(), buffer.Size(), "A", "1"));
    EXPECT_EQ(buffer.Text(), "A=1");
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(ParameterStrings, BuildsAndParsesLists)
{
    TParameterList list;
    // The name is trimmed but the value keeps its blanks. A missing value is built as a single
    // blank, and an entry with a blank name is not added.
    AddParameter(list, "  Name ", "value ");
    AddParameter(list, "Empty", std::nullopt);
    AddParameter(list, " \t ", "dropped");
    EXPECT_EQ(BuildParameters(list), "Name=value |Empty= ");
    ASSERT_NE(FindParameter(list, "NAME"), nullptr);
    EXPECT_EQ(FindParameter(list, "NAME")->Value, "value ");
    EXPECT_EQ(FindParameter(list, "Other"), nullptr);

    TParameterList parsed;
    ParseParameters(parsed, " A = 1 |Loose|=x|B==| C=");
    const TParameterList expected = {{"A", " 1 "}, {"B", "="}, {"C", ""}};
    EXPECT_EQ(parsed, expected);
    TParameterList reparsed;
    ParseParameters(reparsed, BuildParameters(parsed));
    EXPECT_EQ(reparsed, parsed);

    // The built text "A= 1 |B==|C=" needs 12 characters and a zero, so four bytes are refused and
    // left alone.
    char small[4] = "xyz";
    EXPECT_FALSE(BuildParameters(parsed, small, sizeof small));
    EXPECT_STREQ(small, "xyz");
}
