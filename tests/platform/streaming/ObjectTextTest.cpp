/*
 * Checks the text form of an object tree in both directions. Single values are wrapped in a
 * minimal object, read, and compared with the expected kind and content; trees built by hand are
 * written and compared with the exact text. Malformed, oversized or too deeply nested input must
 * end in EReadError, with the line of the fault. The last test joins both halves by reading back
 * what was written.
 */
#include "platform/streaming/ObjectTextReader.h"
#include "platform/streaming/ObjectTextWriter.h"

#include <gtest/gtest.h>

using namespace streaming;

namespace {

// The text becomes the only property of an object, so it passes through the complete reader. If no
// property results, an empty value is returned instead of indexing an empty list.
TValue ValueOf(const std::string& valueText)
{
    const TObject object = ReadObjectText("object T\n  V = " + valueText + "\nend\n");
    EXPECT_EQ(object.Properties.size(), 1u);
    return object.Properties.empty() ? TValue() : object.Properties[0].Value;
}

// The object has a class but no name, which gives the shortest header, "object T", around the
// value.
std::string TextOf(const TValue& value)
{
    TObject object;
    object.ClassName = "T";
    object.Properties.push_back({"V", value});
    return WriteObjectText(object);
}

} // namespace

TEST(ObjectText, ReadsStringPieces)
{
    // A string is a row of pieces: quoted text, where a doubled quote stands for one, and # with a
    // decimal or $ hexadecimal character code. "#$41#66" gives "AB". Pieces that touch are joined,
    // a plus sign carries the string on across lines, and a code beyond one byte, such as 300,
    // becomes "?".
    const struct {
        const char* text;
        std::string value;
    } cases[] = {
        {"''", ""},
        {"'abc'", "abc"},
        {"'it''s'", "it's"},
        {"''''", "'"},
        {"#39", "'"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"#$41#66", "AB"},
        {"#0'x'", std::string("\0x", 2)},
        {"#300", "?"},
        {"'ab' + 'cd'", "abcd"},
        {"'ab' +\r\n      'cd' +\n'ef'", "abcdef"},
        {"\r\n    'ab' +\r\n    #9'c'", "ab\tc"},
        {"'\xE9t\xE9'", "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        const TValue value = ValueOf(c.text);
        EXPECT_EQ(value.Kind, TValue::TKind::String) << c.text;
        EXPECT_EQ(value.Text, c.value) << c.text;
    }
}

TEST(ObjectText, ReadsNumbersIdentifiersAndSets)
{
    EXPECT_EQ(ValueOf("0"), TValue::OfInteger(0));
    EXPECT_EQ(ValueOf("-13"), TValue::OfInteger(-13));
    EXPECT_EQ(ValueOf("$FF"), TValue::OfInteger(255));
    // The value stays positive, 2147483653, and is not wrapped into a negative 32-bit number.
    EXPECT_EQ(ValueOf("$80000005"), TValue::OfInteger(0x80000005));
    EXPECT_EQ(ValueOf("-$10"), TValue::OfInteger(-16));
    EXPECT_EQ(ValueOf("9223372036854775807"), TValue::OfInteger(INT64_MAX));
    EXPECT_EQ(ValueOf("1.5"), TValue::OfFloat(1.5));
    EXPECT_EQ(ValueOf("-2.5E3"), TValue::OfFloat(-2500));
    // An exponent alone makes a float, even when the value is whole.
    EXPECT_EQ(ValueOf("1e2"), TValue::OfFloat(100));
    EXPECT_EQ(ValueOf("clWindowText"), TValue::OfIdentifier("clWindowText"));
    EXPECT_EQ(ValueOf("Form1.Button1"), TValue::OfIdentifier("Form1.Button1"));
    // True and False are recognised without regard to case; other identifiers are not booleans.
    EXPECT_TRUE(ValueOf("TRUE").IsBoolean());
    EXPECT_TRUE(ValueOf("true").AsBoolean());
    EXPECT_FALSE(ValueOf("False").AsBoolean());
    EXPECT_FALSE(ValueOf("clRed").IsBoolean());
    EXPECT_EQ(ValueOf("[]"), TValue::OfSet({}));
    EXPECT_EQ(ValueOf("[fsBold, fsItalic]"), TValue::OfSet({"fsBold", "fsItalic"}));
    EXPECT_EQ(ValueOf("[ fsBold ,\n fsItalic ]"), TValue::OfSet({"fsBold", "fsItalic"}));
    EXPECT_EQ(ValueOf("( 1 'a' (b) )"),
              TValue::OfList({TValue::OfInteger(1), TValue::OfString("a"),
                              TValue::OfList({TValue::OfIdentifier("b")})}));
    // Hexadecimal digits may be of either case, and a line break may stand between bytes. The
    // length of 3 fits the pairs 0a, FF and 10.
    EXPECT_EQ(ValueOf("{0aFF\n 10}"), TValue::OfBinary(std::string("\x0a\xff\x10", 3)));
}

TEST(ObjectText, ReadsObjectsWithCollections)
{
    // A number in brackets after a header or an item is its index. The last item shares its line
    // with the closing ">", and the final keyword may be in capitals with no line end after it.
    const TObject object = ReadObjectText(
        "object Form1: TForm1 [2]\r\n"
        "  Font.Color = clRed\r\n"
        "  Items = <\r\n"
        "    item\r\n"
        "      ID = 0\r\n"
        "      Sub = <>\r\n"
        "    end\r\n"
        "    item [4]\r\n"
        "    end>\r\n"
        "  inherited Child: TChild\r\n"
        "  end\r\n"
        "END");
    EXPECT_EQ(object.Name, "Form1");
    EXPECT_EQ(object.ClassName, "TForm1");
    EXPECT_EQ(object.Index, 2);
    // The counts are asserted before the elements are used, so a short result ends the test
    // instead of indexing past the end.
    ASSERT_EQ(object.Properties.size(), 2u);
    EXPECT_EQ(object.Properties[0].Name, "Font.Color");
    const TValue& items = object.Properties[1].Value;
    ASSERT_EQ(items.Kind, TValue::TKind::Collection);
    ASSERT_EQ(items.Items.size(), 2u);
    ASSERT_EQ(items.Items[0].Properties.size(), 2u);
    EXPECT_EQ(items.Items[0].Properties[0], (TProperty{"ID", TValue::OfInteger(0)}));
    EXPECT_EQ(items.Items[0].Properties[1].Value, TValue::OfCollection({}));
    EXPECT_EQ(items.Items[1].Index, 4);
    EXPECT_TRUE(items.Items[1].Properties.empty());
    ASSERT_EQ(object.Children.size(), 1u);
    // The word before a child's name is kept in Filing, as it is part of the tree.
    EXPECT_EQ(object.Children[0].Filing, TObject::TFiling::Inherited);
    EXPECT_EQ(object.Children[0].Name, "Child");
}

TEST(ObjectText, RejectsTextOutsideTheFormat)
{
    // The cases include numbers too large for their type, an odd count of hexadecimal digits, a
    // property after a child object, and text after the final end.
    const char* cases[] = {
        "",
        "   \r\n",
        "objekt T\nend",
        "object\n",
        "object T\n",
        "object T\n  A = 1\n",
        "object T\n  A = \nend",
        "object T\n  A 1\nend",
        "object T\n  A = 'open\nend",
        "object T\n  A = 'a' +\nend",
        "object T\n  A = 'a' + 1\nend",
        "object T\n  A = #\nend",
        "object T\n  A = $\nend",
        "object T\n  A = -x\nend",
        "object T\n  A = 99999999999999999999\nend",
        "object T\n  A = $1FFFFFFFFFFFFFFFF\nend",
        "object T\n  A = 1e999\nend",
        "object T\n  A = [a, ]\nend",
        "object T\n  A = [1]\nend",
        "object T\n  A = (1\nend",
        "object T\n  A = <item\nend",
        "object T\n  A = <x end>\nend",
        "object T\n  A = <item end\nend",
        "object T\n  A = {ABC}\nend",
        "object T\n  A = {AX}\nend",
        "object T\n  A = ?\nend",
        "object T\n  object C\n  end\n  A = 1\nend",
        "object T\nend\nobject U\nend",
    };
    for (const char* text : cases)
        EXPECT_THROW(ReadObjectText(text), EReadError) << text;
    // This text needs a std::string of its own, because an entry in the list of C strings would
    // end at the zero byte.
    EXPECT_THROW(ReadObjectText(std::string("object T\n  A = 1") + '\0' + "\nend"), EReadError);
}

TEST(ObjectText, ReportsTheLineOfAnError)
{
    try {
        ReadObjectText("object T\r\n  A = 1\r\n\r\n  B = =\r\nend\r\n");
        FAIL();
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Line(), 4);
    }
}

TEST(ObjectText, DeepNestingIsAnErrorNotACrash)
{
    // Lists nested this deep would exhaust the stack of a reader that calls itself without a
    // bound, so the depth has to end in an ordinary read error.
    const std::string deep = "object T\n A = " + std::string(100000, '(') + "\nend";
    EXPECT_THROW(ReadObjectText(deep), EReadError);
    std::string objects;
    // No object is closed, so each one lies inside the one before, which tests the depth of
    // objects as well as that of lists.
    for (int i = 0; i < 100000; ++i)
        objects += "object T\n";
    EXPECT_THROW(ReadObjectText(objects), EReadError);
}

TEST(ObjectText, WritesStringsAsQuotedPieces)
{
    // Control characters and the quote itself are written as codes, and the rest goes between
    // quotes. The quote becomes #39 although the reader also takes it doubled, and \x7F and \xE9
    // are written as they are.
    const struct {
        std::string value;
        const char* text;
    } cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {"it's", "'it'#39's'"},
        {"'", "#39"},
        {"a\r\nb", "'a'#13#10'b'"},
        {std::string("\0", 1), "#0"},
        {"\x7F\xE9", "'\x7F\xE9'"},
        {"\t", "#9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedString(c.value), c.text);
}

TEST(ObjectText, CutsLongStringsAfterEverySixtyFourCharacters)
{
    const std::string s64(64, 'a');
    EXPECT_EQ(TextOf(TValue::OfString(s64)), "object T\r\n  V = '" + s64 + "'\r\nend\r\n");
    // Exactly 64 characters stay on the line of the property. One more moves the whole string
    // below it, a piece to a line, each but the last followed by a plus sign.
    EXPECT_EQ(TextOf(TValue::OfString(s64 + "b")),
              "object T\r\n  V = \r\n    '" + s64 + "' +\r\n    'b'\r\nend\r\n");
    // The cut counts characters of the value, not of the written text. Each quote takes three
    // characters as #39, yet 130 of them still split into 64, 64 and 2.
    const std::string quotes(130, '\'');
    std::string pieces;
    for (int i = 0; i < 64; ++i)
        pieces += "#39";
    EXPECT_EQ(TextOf(TValue::OfString(quotes)),
              "object T\r\n  V = \r\n    " + pieces + " +\r\n    " + pieces + " +\r\n    #39#39\r\nend\r\n");
}

TEST(ObjectText, WritesTheExactLayout)
{
    TObject root;
    root.ClassName = "THolder";
    TCollectionItem inner;
    inner.Properties.push_back({"Left", TValue::OfString("<")});
    TCollectionItem block;
    block.Properties.push_back({"ID", TValue::OfInteger(-1)});
    block.Properties.push_back({"Delimiters", TValue::OfCollection({inner})});
    block.Properties.push_back({"Empty", TValue::OfCollection({})});
    root.Properties.push_back({"P.Blocks", TValue::OfCollection({block, TCollectionItem()})});
    root.Properties.push_back({"Font.Style", TValue::OfSet({"fsBold", "fsItalic"})});
    root.Properties.push_back({"NoStyle", TValue::OfSet({})});
    root.Properties.push_back({"On", TValue::OfBoolean(true)});
    // The whole number 2 is written as 2.0, because a plain 2 would read back as an integer.
    root.Properties.push_back({"Lines", TValue::OfList({TValue::OfString("a"), TValue::OfFloat(2)})});
    root.Properties.push_back({"Data", TValue::OfBinary("\x01\xAB")});
    TObject child;
    child.Name = "C";
    child.ClassName = "TChild";
    // Children are written after all properties, the only order the reader accepts.
    root.Children.push_back(child);
    EXPECT_EQ(WriteObjectText(root),
              "object THolder\r\n"
              "  P.Blocks = <\r\n"
              "    item\r\n"
              "      ID = -1\r\n"
              "      Delimiters = <\r\n"
              "        item\r\n"
              "          Left = '<'\r\n"
              "        end>\r\n"
              "      Empty = <>\r\n"
              "    end\r\n"
              "    item\r\n"
              "    end>\r\n"
              "  Font.Style = [fsBold, fsItalic]\r\n"
              "  NoStyle = []\r\n"
              "  On = True\r\n"
              "  Lines = (\r\n"
              "    'a'\r\n"
              "    2.0)\r\n"
              "  Data = {\r\n"
              "    01AB}\r\n"
              "  object C: TChild\r\n"
              "  end\r\n"
              "end\r\n");
}

TEST(ObjectText, WrittenTextReadsBackToTheSameTree)
{
    TObject root;
    root.ClassName = "T";
    std::string allBytes;
    // An int counter can reach 256 and end the loop. The string holds each byte once, including
    // zero, the quote and the line ends, and is long enough to be cut into four pieces.
    for (int c = 0; c < 256; ++c)
        allBytes += char(c);
    TCollectionItem item;
    item.Index = 3;
    item.Properties.push_back({"S", TValue::OfString(allBytes)});
    root.Properties.push_back({"Items", TValue::OfCollection({item})});
    // The smallest integer has a magnitude one above the largest positive one, so its digits
    // cannot be read as a positive number first and negated afterwards.
    root.Properties.push_back({"Min", TValue::OfInteger(INT64_MIN)});
    // Equality is exact, so the written digits must determine this same double again.
    root.Properties.push_back({"F", TValue::OfFloat(-1.25e-7)});
    root.Properties.push_back({"L", TValue::OfList({TValue::OfString(std::string(200, 'x'))})});
    EXPECT_EQ(ReadObjectText(WriteObjectText(root)), root);
}
