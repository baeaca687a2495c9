// Tests of the scheme file: the bytes written for each kind of item, save-load round trips,
// upgrades and skipped lines on reading, identifier sets, and the messages of bad files.
#include "languages/dcSyntaxFile.h"
#include "platform/streaming/ObjectTree.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>


using namespace dcsyntax;

namespace {

// The exact text of a new scheme, with CRLF after each line. The closing ">" of a list shares the
// line of its last item's "end". The text serves as expected output, as a good old file for the
// failed save and, cut short, as a bad file.
const std::string TenLineFile =
    "object TPersHolder\r\n"
    "  P.Name = 'My Language'\r\n"
    "  P.SyntaxBlocks = <\r\n"
    "    item\r\n"
    "      ID = 0\r\n"
    "      BlockDelimiters = <>\r\n"
    "    end>\r\n"
    "  P.FontTable = <>\r\n"
    "  P.SyntaxVersion = 1\r\n"
    "end\r\n";

// A file of the scheme's members at level 1, around the given lines.
std::string SchemeText(const std::string& lines)
{
    // The caller gives each line its own indentation and CRLF, since nothing is added here.
    return "object TPersHolder\r\n" + lines + "end\r\n";
}

// The member lines that a block writes, at the item's member level.
std::string WrittenBlockLines(const TSyntaxBlock& block)
{
    TSyntaxScheme scheme;
    // The assignment replaces the block a new scheme starts with, so the text holds exactly one
    // block item.
    scheme.SyntaxBlocks = {block};
    const std::string text = SchemeToText(scheme);
    // The marker is 10 bytes long (4 spaces, "item", CR and LF), so begin lands on the first
    // member line. Items of nested lists also contain this marker, but they come later in the
    // text.
    const size_t begin = text.find("    item\r\n") + 10;
    // Nested lists also end in "end>", so the search includes the P.FontTable line that follows
    // the block list. This relies on the font table being written right after the blocks, even
    // when it is empty.
    const size_t end = text.find("    end>\r\n  P.FontTable");
    return text.substr(begin, end - begin);
}

std::string ReadFile(const QString& path)
{
    QFile file(path);
    // The check does not stop the helper. A file that can't be opened gives an empty string, and
    // the caller's comparison fails as well. Without the Text flag CRLF arrives unchanged, which
    // the byte comparisons need.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // ASSERT_TRUE needs a void function, and on failure it leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is passed explicitly so that content with zero bytes, such as the PNG sample, is
    // written whole. The file is closed when the QFile goes out of scope, before the caller loads
    // it.
    file.write(bytes.data(), qint64(bytes.size()));
}

// A fontId of -1 stands for no style: the writer then leaves out the FontID line. The same holds
// for Pair and Keywords.
TLineToken Line(int32_t fontId, std::string delimiter, bool use = true)
{
    TLineToken token;
    token.FontID = fontId;
    token.UseToken = use;
    token.LeftDelimiter = std::move(delimiter);
    return token;
}

TBlockToken Pair(int32_t fontId, std::string left, std::string right, bool use = true)
{
    TBlockToken token;
    token.FontID = fontId;
    token.UseToken = use;
    token.LeftDelimiter = std::move(left);
    token.RightDelimiter = std::move(right);
    return token;
}

TKeywordSet Keywords(int32_t fontId, std::string name, std::string keywords, bool use = true)
{
    TKeywordSet set;
    set.FontID = fontId;
    set.UseToken = use;
    set.Name = std::move(name);
    set.Keywords = std::move(keywords);
    return set;
}

// A scheme that uses every member with a value other than its initial one.
std::unique_ptr<TSyntaxScheme> RichScheme()
{
    auto scheme = std::make_unique<TSyntaxScheme>();
    scheme->Name = "Rich 'quoted' name";
    // Loading raises the version to 3, so a scheme with a lower number would not give the same
    // bytes after a round trip.
    scheme->SyntaxVersion = 3;
    TSyntaxBlock& root = scheme->SyntaxBlocks[0];
    root.CaseSensitive = true;
    root.UseMetaSymbol = true;
    root.UseMetaToWrapLines = false;
    root.MetaSymbol = '\\';
    root.FIText = 0;
    root.FIIntNum = 1;
    root.FIFloatNum = 2;
    root.FIHexNum = 3;
    root.FIDirective = 4;
    root.FISymbol = 5;
    root.FIIdentifier = 6;
    // The pointers to members turn on the switches that control the lists below. A list whose
    // switch is off is not written, so it would come back empty and the round trip would fail.
    for (bool TSyntaxBlock::*flag :
         {&TSyntaxBlock::UseSymbols, &TSyntaxBlock::UseLineDirectives, &TSyntaxBlock::UseComments,
          &TSyntaxBlock::UseSingleLineComments, &TSyntaxBlock::UseMultiLineComments,
          &TSyntaxBlock::UseFullLineComments, &TSyntaxBlock::UseStrings, &TSyntaxBlock::UseSingleLineStrings,
          &TSyntaxBlock::UseMultiLineStrings, &TSyntaxBlock::UseNumbers, &TSyntaxBlock::UsePrefixedNumbers,
          &TSyntaxBlock::UseSuffixedNumbers, &TSyntaxBlock::UseMultipleNumSuffixes,
          &TSyntaxBlock::UsePrefixedSuffixedNumbers, &TSyntaxBlock::UseIdentifiers,
          &TSyntaxBlock::UsePrefixedIdentifiers, &TSyntaxBlock::UseSuffixedIdentifiers,
          &TSyntaxBlock::UsePrefixedSuffixedIdentifiers, &TSyntaxBlock::UseKeywords})
        root.*flag = true;
    root.LineDirectivePrefix = "#";
    // The list's switch is on but this one token is off, so UseToken has to survive separately
    // from UseSingleLineComments.
    root.SingleLineCommentDelimiters = {Line(7, "//", false)};
    root.MultiLineCommentDelimiters = {Pair(7, "/*", "*/"), Pair(-1, "(*", "*)")};
    root.FullLineCommentDelimiters = {Line(7, "C")};
    root.SingleLineStringDelimiters = {Pair(8, "'", "'")};
    root.MultiLineStringDelimiters = {Pair(8, "\"\"\"", "\"\"\"")};
    root.NumPrefixes = {Line(1, "0x"), Line(1, "$")};
    root.NumSuffixes = {Line(1, "L")};
    root.NumPrefixesSuffixes = {Pair(3, "16#", "#")};
    root.IdentPrefixes = {Line(6, "@")};
    root.IdentSuffixes = {Line(6, "%")};
    root.IdentPrefixesSuffixes = {Pair(6, "[", "]")};
    // The first set mixes commas, double quotes, an apostrophe and a space in one string. The
    // second has no name and no keywords and is switched off, and it must still come back as an
    // item of its own.
    root.KeywordSets = {Keywords(9, "Keywords", "begin,end,\"it's\", x"), Keywords(10, "", "", false)};
    // The escapes \xC0 and \xFF are single bytes, so the range covers the upper quarter of the
    // byte values.
    root.FirstIdentChars = TextToIdentChars("A-Z_a-z\xC0-\xFF");
    // The backslash makes the hyphen a member of the set instead of a range sign.
    root.OtherIdentChars = TextToIdentChars("\\-0-9A-Z_a-z\xC0-\xFF");
    TSyntaxBlock child;
    child.Name = "Embedded";
    child.ID = 7;
    child.ParentID = 0;
    child.BlockDelimiters = {{"<%", "%>", true, true}, {"<?", "", false, false}};
    child.UseKeywords = true;
    // The 152 characters are past the 64 that fit in one piece, so this string is written over
    // several lines. The "#" and the control byte at its end check that neither is confused with
    // the character code notation.
    child.KeywordSets = {Keywords(11, "Long", std::string(150, 'k') + "#\x01")};
    scheme->SyntaxBlocks.push_back(child);
    for (int id = 0; id <= 11; ++id) {
        TAttrItem& style = scheme->FontTable.Add();
        // Add gives out the identifiers 0, 1, 2 and so on, and the style numbers used in the
        // blocks above rely on that.
        EXPECT_EQ(style.FontID, id);
        // Style 11 is the one the embedded block's keyword set uses, so it belongs to block 7.
        style.BlockID = id == 11 ? 7 : 0;
        style.Font.Color = graphics::TColor(0x00102030 + id);
        // For identifiers 0 to 11 the remainder is the identifier itself, so the twelve styles
        // carry twelve different combinations of style flags.
        style.Font.Style = graphics::TFontStyles(id % 16);
    }
    // The reference is taken after the last Add, so no later growth of the table can affect it.
    TAttrItem& odd = scheme->FontTable[3];
    odd.GlobalAttrID = "Number";
    odd.Font.Charset = 7;
    // The top bit is set, so this color is written as a negative number and must be read back to
    // the same 32 bits.
    odd.Font.Color = 0x80000020;
    odd.Font.Height = 16;
    odd.Font.Pitch = graphics::TFontPitch::fpFixed;
    odd.BackColor = graphics::clInfoBk;
    odd.UseDefFont = false;
    odd.UseDefBack = false;
    scheme->FontTable[4].Font.Pitch = graphics::TFontPitch::fpVariable;
    scheme->FontTable[4].Font.Charset = graphics::ANSI_CHARSET;
    scheme->FontTable[5].BackColor = 0x00ABCDEF;
    return scheme;
}

class SchemeMessages : public ::testing::Test {
protected:
    // The list is static because Record, a static member, has no fixture object to write to. It
    // therefore outlives each test and has to be cleared in SetUp.
    static inline std::vector<std::string> FMessages;
    static void Record(const std::string& message) { FMessages.push_back(message); }
    void SetUp() override
    {
        FMessages.clear();
        SetSchemeFileMessageHandler(Record);
    }
    // The handler is a setting of the module, not of the fixture, so without this reset later
    // tests would still report to Record.
    void TearDown() override { SetSchemeFileMessageHandler(nullptr); }
};

} // namespace

TEST(SyntaxFile, NewLanguageIsTheTenLineFile)
{
    const std::unique_ptr<TSyntaxScheme> scheme = CreateEmptyScheme();
    scheme->Name = "My Language";
    EXPECT_EQ(SchemeToText(*scheme), TenLineFile);

    QTemporaryDir dir;
    const QString path = dir.filePath("My Language.syn");
    SaveSchemeFile(*scheme, path.toStdString());
    EXPECT_EQ(ReadFile(path), TenLineFile);

    TSyntaxScheme loaded;
    // The style added here must be gone after loading: the file's empty P.FontTable replaces the
    // table and is not merged into it.
    loaded.FontTable.Add();
    LoadSchemeFile(loaded, path.toStdString());
    EXPECT_EQ(loaded.Name, "My Language");
    ASSERT_EQ(loaded.SyntaxBlocks.size(), 1u);
    // The upgrade leaves a single block that already has an identifier as it was.
    EXPECT_EQ(loaded.SyntaxBlocks[0], scheme->SyntaxBlocks[0]);
    EXPECT_TRUE(loaded.FontTable.Empty());
    EXPECT_EQ(loaded.SyntaxVersion, 3);  // upgraded when copied in
}

TEST(SyntaxFile, SaveLoadSaveGivesTheSameBytes)
{
    const std::unique_ptr<TSyntaxScheme> scheme = RichScheme();
    const std::string text = SchemeToText(*scheme);
    TSyntaxScheme loaded;
    // This first half goes through text in memory only, so a failure here points to the text form
    // and not to the handling of files.
    SchemeFromText(loaded, text);
    EXPECT_EQ(loaded.Name, scheme->Name);
    EXPECT_EQ(loaded.SyntaxVersion, 3);
    EXPECT_EQ(loaded.SyntaxBlocks, scheme->SyntaxBlocks);
    EXPECT_EQ(loaded.FontTable, scheme->FontTable);
    EXPECT_EQ(SchemeToText(loaded), text);

    QTemporaryDir dir;
    const QString path = dir.filePath("Rich.syn");
    SaveSchemeFile(*scheme, path.toStdString());
    TSyntaxScheme fromFile;
    LoadSchemeFile(fromFile, path.toStdString());
    const QString again = dir.filePath("Again.syn");
    SaveSchemeFile(fromFile, again.toStdString());
    EXPECT_EQ(ReadFile(again), text);
    // The first file is compared too, which shows that saving to disk writes the same bytes as
    // SchemeToText.
    EXPECT_EQ(ReadFile(path), text);
}

TEST(SyntaxFile, WritesAStyleLineByLine)
{
    TSyntaxScheme scheme;
    scheme.SyntaxBlocks.clear();
    TAttrItem& plain = scheme.FontTable.Add();
    // A fresh font replaces whatever Add set up. The expected text shows that character set,
    // color, height and style are written even at their initial values, while an ordinary pitch is
    // left out.
    plain.Font = TFont();
    TAttrItem& full = scheme.FontTable.Add();
    // Add has already given this style an identifier. Setting -1 takes it away, and the item is
    // then written without a FontID line.
    full.FontID = -1;
    full.GlobalAttrID = "Url";
    full.BlockID = 2;
    // An empty font name gives no Font.Name line, unlike the first style, whose name is written.
    full.Font.Name = "";
    full.Font.Charset = 204;
    full.Font.Color = graphics::clRed;
    full.Font.Height = -16;
    full.Font.Pitch = graphics::TFontPitch::fpFixed;
    full.Font.Style = graphics::fsBold | graphics::fsStrikeOut;
    // Colors without a name are written as signed 32-bit decimals: 0x80000020 is 2147483680, and
    // minus 4294967296 that gives -2147483616.
    full.BackColor = 0x80000020;
    full.UseDefFont = false;
    full.UseDefBack = false;
    EXPECT_EQ(SchemeToText(scheme),
              SchemeText("  P.SyntaxBlocks = <>\r\n"
                         "  P.FontTable = <\r\n"
                         "    item\r\n"
                         "      FontID = 0\r\n"
                         "      Font.Charset = DEFAULT_CHARSET\r\n"
                         "      Font.Color = clWindowText\r\n"
                         "      Font.Height = -13\r\n"
                         "      Font.Name = 'Courier New'\r\n"
                         "      Font.Style = []\r\n"
                         "    end\r\n"
                         "    item\r\n"
                         "      GlobalAttrID = 'Url'\r\n"
                         "      BlockID = 2\r\n"
                         "      Font.Charset = RUSSIAN_CHARSET\r\n"
                         "      Font.Color = clRed\r\n"
                         "      Font.Height = -16\r\n"
                         "      Font.Pitch = fpFixed\r\n"
                         "      Font.Style = [fsBold, fsStrikeOut]\r\n"
                         "      BackColor = -2147483616\r\n"
                         "      UseDefFont = False\r\n"
                         "      UseDefBack = False\r\n"
                         "    end>\r\n"
                         "  P.SyntaxVersion = 1\r\n"));
}

TEST(SyntaxFile, WriteConditionsOfABlock)
{
    // Each case changes one initial block and lists the lines it must produce. BlockDelimiters is
    // always written, even empty. Other lists depend on their switch, and with the switch on an
    // empty list still appears as "<>". UseMultipleNumSuffixes needs UseSuffixedNumbers and is
    // then written even when False. An identifier set appears only if it differs from its default.
    const struct {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*change)(TSyntaxBlock&);
        const char* lines;
    } cases[] = {
        {"initial block", [](TSyntaxBlock&) {}, "      BlockDelimiters = <>\r\n"},
        {"name, identifiers and style slots", [](TSyntaxBlock& b) { b.Name = "B"; b.ID = 3; b.ParentID = 0; b.FIText = 0; b.FIIdentifier = 255; },
         "      Name = 'B'\r\n      ID = 3\r\n      ParentID = 0\r\n      FIText = 0\r\n      FIIdentifier = 255\r\n      BlockDelimiters = <>\r\n"},
        {"meta symbol off: its switch and symbol are not written",
         [](TSyntaxBlock& b) { b.MetaSymbol = '\\'; b.UseMetaToWrapLines = false; }, "      BlockDelimiters = <>\r\n"},
        {"meta symbol on", [](TSyntaxBlock& b) { b.UseMetaSymbol = true; },
         "      UseMetaSymbol = True\r\n      UseMetaToWrapLines = True\r\n      MetaSymbol = #0\r\n      BlockDelimiters = <>\r\n"},
        {"meta symbol without wrapping", [](TSyntaxBlock& b) { b.UseMetaSymbol = true; b.UseMetaToWrapLines = false; b.MetaSymbol = '\''; },
         "      UseMetaSymbol = True\r\n      UseMetaToWrapLines = False\r\n      MetaSymbol = #39\r\n      BlockDelimiters = <>\r\n"},
        {"directive prefix without its switch", [](TSyntaxBlock& b) { b.LineDirectivePrefix = "#"; }, "      BlockDelimiters = <>\r\n"},
        {"directives", [](TSyntaxBlock& b) { b.UseLineDirectives = true; b.LineDirectivePrefix = "#"; },
         "      UseLineDirectives = True\r\n      BlockDelimiters = <>\r\n      LineDirectivePrefix = '#'\r\n"},
        {"directives without a prefix", [](TSyntaxBlock& b) { b.UseLineDirectives = true; },
         "      UseLineDirectives = True\r\n      BlockDelimiters = <>\r\n"},
        {"multiple suffixes without suffixes", [](TSyntaxBlock& b) { b.UseMultipleNumSuffixes = true; b.NumSuffixes = {Line(-1, "L")}; },
         "      BlockDelimiters = <>\r\n"},
        {"suffixes", [](TSyntaxBlock& b) { b.UseSuffixedNumbers = true; b.NumSuffixes = {Line(-1, "L")}; },
         "      UseSuffixedNumbers = True\r\n      UseMultipleNumSuffixes = False\r\n      BlockDelimiters = <>\r\n"
         "      NumSuffixes = <\r\n        item\r\n          LeftDelimiter = 'L'\r\n        end>\r\n"},
        {"composition without pairs", [](TSyntaxBlock& b) { b.UsePrefixedSuffixedNumbers = true; b.UsePSNumComposition = true; },
         "      UsePrefixedSuffixedNumbers = True\r\n      UsePSNumComposition = True\r\n      BlockDelimiters = <>\r\n      NumPrefixesSuffixes = <>\r\n"},
        {"master switches write no list", [](TSyntaxBlock& b) { b.UseComments = true; b.UseStrings = true; b.SingleLineCommentDelimiters = {Line(-1, "//")}; },
         "      UseComments = True\r\n      UseStrings = True\r\n      BlockDelimiters = <>\r\n"},
        {"rules", [](TSyntaxBlock& b) {
             b.UseMultiLineComments = true;
             // The second pair has no delimiters and is off. Empty delimiters get no lines, so
             // only FontID and UseToken remain in its item.
             b.MultiLineCommentDelimiters = {Pair(-1, "/*", "*/"), Pair(4, "", "", false)};
             b.UseKeywords = true;
             // The apostrophe can't stand as it is inside a quoted piece, so the writer closes the
             // quote, adds the character code #39 and opens a new one: 'don'#39't'.
             b.KeywordSets = {Keywords(2, "K", "don't")};
         },
         "      UseMultiLineComments = True\r\n      UseKeywords = True\r\n      BlockDelimiters = <>\r\n"
         "      MultiLineCommentDelimiters = <\r\n"
         "        item\r\n          LeftDelimiter = '/*'\r\n          RightDelimiter = '*/'\r\n        end\r\n"
         "        item\r\n          FontID = 4\r\n          UseToken = False\r\n        end>\r\n"
         "      KeywordSets = <\r\n"
         "        item\r\n          FontID = 2\r\n          Name = 'K'\r\n          Keywords = 'don'#39't'\r\n        end>\r\n"},
        {"block delimiters", [](TSyntaxBlock& b) { b.BlockDelimiters = {{"<", ">", true, false}, {}}; },
         "      BlockDelimiters = <\r\n"
         "        item\r\n          LeftDelimiter = '<'\r\n          RightDelimiter = '>'\r\n"
         "          DelimitersArePartOfBlock = True\r\n          UseToken = False\r\n        end\r\n"
         "        item\r\n        end>\r\n"},
        {"identifier sets", [](TSyntaxBlock& b) { b.OtherIdentChars = TextToIdentChars("\\-0-9_"); },
         "      BlockDelimiters = <>\r\n      OtherIdentChars = '\\-0-9_'\r\n"},
        {"both identifier sets", [](TSyntaxBlock& b) { b.FirstIdentChars.reset(); b.OtherIdentChars.set('$'); },
         "      BlockDelimiters = <>\r\n      FirstIdentChars = ''\r\n      OtherIdentChars = '$0-9A-Z_a-z'\r\n"},
    };
    for (const auto& c : cases) {
        // A fresh block for each case keeps one change from showing up in the next case's lines.
        TSyntaxBlock block;
        c.change(block);
        EXPECT_EQ(WrittenBlockLines(block), c.lines) << c.what;
    }
}

TEST(SyntaxFile, SwitchedOffListsAreNotWrittenAndReadBackEmpty)
{
    TSyntaxScheme scheme;
    TSyntaxBlock& block = scheme.SyntaxBlocks[0];
    // Both lists are filled while their switches stay off. Saving drops such content for good, so
    // the loaded scheme has nothing left to restore when a switch is turned on later.
    block.SingleLineStringDelimiters = {Pair(1, "\"", "\"")};
    block.IdentPrefixes = {Line(1, "@")};
    const std::string text = SchemeToText(scheme);
    EXPECT_EQ(text.find("SingleLineStringDelimiters"), std::string::npos);
    TSyntaxScheme loaded;
    SchemeFromText(loaded, text);
    EXPECT_TRUE(loaded.SyntaxBlocks[0].SingleLineStringDelimiters.empty());
    EXPECT_TRUE(loaded.SyntaxBlocks[0].IdentPrefixes.empty());
}

TEST(SyntaxFile, LongStringsMoveToTheirOwnLines)
{
    TSyntaxBlock block;
    // Exactly 64 characters is the longest string that still stays on the line of its property.
    block.Name = std::string(64, 'n');
    block.UseKeywords = true;
    // One character more moves the value below its property name and splits it: the first piece
    // holds 64 characters and the second only the "b".
    block.KeywordSets = {Keywords(-1, "", std::string(64, 'a') + "b")};
    const std::string lines = WrittenBlockLines(block);
    EXPECT_NE(lines.find("      Name = '" + std::string(64, 'n') + "'\r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("          Keywords = \r\n            '" + std::string(64, 'a') + "' +\r\n            'b'\r\n"),
              std::string::npos)
        << lines;
}

TEST(SyntaxFile, StyleWithoutIdentifierGetsTheLowestFreeOne)
{
    std::string styles;
    // The value -1 stands for an item written without a FontID line.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 14, -1})
        styles += "    item\r\n" + (id >= 0 ? "      FontID = " + std::to_string(id) + "\r\n" : std::string()) + "    end\r\n";
    // The last item's CRLF is replaced by ">" and CRLF, which turns its "end" into the "end>" that
    // closes the list.
    styles.replace(styles.size() - 2, 2, ">\r\n");
    TSyntaxScheme scheme;
    SchemeFromText(scheme, SchemeText("  P.FontTable = <\r\n" + styles + "  P.SyntaxVersion = 3\r\n"));
    ASSERT_EQ(scheme.FontTable.Count(), 15u);
    EXPECT_EQ(scheme.FontTable[12].FontID, 13);
    EXPECT_EQ(scheme.FontTable[14].FontID, 15);
}

TEST(SyntaxFile, FileWithoutVersionIsUpgradedOnReading)
{
    // The text has no P.SyntaxVersion line, and the reader treats that as an old version. The
    // first two blocks have no identifier, and the third takes 0 explicitly.
    const std::string text = SchemeText(
        "  P.SyntaxBlocks = <\r\n"
        "    item\r\n      Name = 'Root'\r\n      ParentID = 5\r\n      FIText = 1\r\n      BlockDelimiters = <>\r\n    end\r\n"
        "    item\r\n      Name = 'Child'\r\n      FIText = 2\r\n      UseKeywords = True\r\n"
        "      KeywordSets = <\r\n        item\r\n          FontID = 3\r\n        end>\r\n    end\r\n"
        "    item\r\n      ID = 0\r\n    end>\r\n"
        "  P.FontTable = <\r\n"
        "    item\r\n      FontID = 1\r\n    end\r\n    item\r\n      FontID = 2\r\n    end\r\n"
        "    item\r\n      FontID = 3\r\n    end>\r\n");
    TSyntaxScheme scheme;
    SchemeFromText(scheme, text);
    EXPECT_EQ(scheme.SyntaxVersion, 3);
    ASSERT_EQ(scheme.SyntaxBlocks.size(), 3u);
    // Since 0 belongs to the third block, the blocks without an identifier get 1 and 2 in file
    // order.
    EXPECT_EQ(scheme.SyntaxBlocks[0].ID, 1);
    EXPECT_EQ(scheme.SyntaxBlocks[1].ID, 2);
    // The first block is the root, so the parent 5 given in the file is dropped.
    EXPECT_EQ(scheme.SyntaxBlocks[0].ParentID, -1);
    // The other blocks had no parent and are placed under the first one, whose new identifier is
    // 1. Identifiers must therefore be settled before parents.
    EXPECT_EQ(scheme.SyntaxBlocks[1].ParentID, 1);
    EXPECT_EQ(scheme.SyntaxBlocks[2].ParentID, 1);
    // Each style gets the block that refers to it: style 1 through the root's FIText, style 2
    // through the child's FIText and style 3 through the child's keyword set.
    EXPECT_EQ(scheme.FontTable[0].BlockID, 1);
    EXPECT_EQ(scheme.FontTable[1].BlockID, 2);
    EXPECT_EQ(scheme.FontTable[2].BlockID, 2);
    EXPECT_NE(SchemeToText(scheme).find("  P.SyntaxVersion = 3\r\n"), std::string::npos);
}

TEST(SyntaxFile, LinesWithUnknownPropertiesOrWrongValuesAreSkipped)
{
    // Wrong lines are mixed with good ones at each level, so the good lines after a skipped one
    // show that reading goes on. Version 3 keeps the upgrade from changing the results.
    const std::string text = SchemeText(
        "  Unknown = 1\r\n"
        "  P.Name = 7\r\n"
        "  P.Bogus = 'x'\r\n"
        "  P.SyntaxBlocks = <\r\n"
        "    item\r\n"
        "      name = 'lower case'\r\n"
        "      ID = 'one'\r\n"
        "      ParentID = 4294967296\r\n"
        "      CaseSensitive = 1\r\n"
        "      UseMetaSymbol = true\r\n"
        "      MetaSymbol = 'ab'\r\n"
        "      FIText = $10\r\n"
        "      Colour = clRed\r\n"
        "      UseSymbols = Yes\r\n"
        "      UseKeywords = True\r\n"
        "      KeywordSets = 3\r\n"
        "      SingleLineCommentDelimiters = <\r\n"
        "        item\r\n          LeftDelimiter = '--'\r\n          RightDelimiter = 'x'\r\n        end>\r\n"
        "      FirstIdentChars = [a]\r\n"
        "      OtherIdentChars = 'a-' + 'c'\r\n"
        "    end>\r\n"
        "  P.FontTable = <\r\n"
        "    item\r\n"
        "      FontID = 5\r\n"
        "      Font.Color = clUnknown\r\n"
        "      Font.Charset = 256\r\n"
        "      Font.Style = [fsBold, fsWide]\r\n"
        "      Font.Pitch = fpWide\r\n"
        "      Font.Height = 1.5\r\n"
        "      Font.Name = ''\r\n"
        "      BackColor = $00FF00\r\n"
        "      UseDefBack = False\r\n"
        "    end\r\n"
        "    item\r\n"
        "      Font.Size = 12\r\n"
        "      Font.Color = 255\r\n"
        "      Font.Charset = 3\r\n"
        "      font.style = [FSITALIC]\r\n"
        "      BackColor = -2147483643\r\n"
        "    end>\r\n"
        "  P.SyntaxVersion = 3\r\n");
    TSyntaxScheme scheme;
    SchemeFromText(scheme, text);
    // The number 7 is no string, so the name stays empty.
    EXPECT_EQ(scheme.Name, "");
    ASSERT_EQ(scheme.SyntaxBlocks.size(), 1u);
    const TSyntaxBlock& block = scheme.SyntaxBlocks[0];
    // Property names match whatever their case, so "name" sets Name.
    EXPECT_EQ(block.Name, "lower case");
    EXPECT_EQ(block.ID, -1);
    // The value 4294967296 is 2 to the power of 32. It is skipped as too large for 32 bits and not
    // cut down to 0.
    EXPECT_EQ(block.ParentID, -1);
    EXPECT_FALSE(block.CaseSensitive);
    // The lower-case "true" is accepted, while 1 for CaseSensitive and Yes for UseSymbols are not
    // Boolean values and are skipped.
    EXPECT_TRUE(block.UseMetaSymbol);
    EXPECT_EQ(block.MetaSymbol, '\0');
    // The "$" marks a hexadecimal number, so $10 is 16.
    EXPECT_EQ(block.FIText, 16);
    EXPECT_FALSE(block.UseSymbols);
    EXPECT_TRUE(block.UseKeywords);
    EXPECT_TRUE(block.KeywordSets.empty());
    // A single-line comment item has no RightDelimiter. Only that line is skipped, and the item
    // keeps its left delimiter.
    ASSERT_EQ(block.SingleLineCommentDelimiters.size(), 1u);
    EXPECT_EQ(block.SingleLineCommentDelimiters[0].LeftDelimiter, "--");
    EXPECT_EQ(block.FirstIdentChars, DefaultFirstIdentChars());
    // The pieces 'a-' and 'c' are joined before the set is read, so the range a-c spans both of
    // them.
    EXPECT_EQ(block.OtherIdentChars, CharRange('a', 'c'));
    ASSERT_EQ(scheme.FontTable.Count(), 2u);
    const TAttrItem& first = scheme.FontTable[0];
    const TAttrItem initial;
    EXPECT_EQ(first.FontID, 5);
    // Not one of the font lines of the first style may take effect. One unknown name discards the
    // whole style set, so fsBold is not applied either, 256 is too large for a character set, and
    // an empty font name leaves the initial one in place.
    EXPECT_EQ(first.Font, initial.Font);
    EXPECT_EQ(first.BackColor, graphics::clLime);
    EXPECT_FALSE(first.UseDefBack);
    const TAttrItem& second = scheme.FontTable[1];
    EXPECT_EQ(second.FontID, 0);
    EXPECT_EQ(second.Font.Size(), 12);
    // The red part is in the lowest byte of a color, so 255 is pure red.
    EXPECT_EQ(second.Font.Color, graphics::clRed);
    EXPECT_EQ(second.Font.Charset, 3);
    EXPECT_EQ(second.Font.Style, graphics::fsItalic);
    // Read as 32 bits, -2147483643 is 0x80000005, the system color clWindow.
    EXPECT_EQ(second.BackColor, graphics::clWindow);
}

TEST(SyntaxFile, ReaderAcceptsTheWholeTextForm)
{
    // The text uses forms that the writer doesn't produce: an object name before the class, bare
    // LF, a tab, a whole item on one line, a doubled quote inside a string, and no line break
    // after the last "end".
    const std::string text =
        "object Holder: TPersHolder\n"
        "P.Name =\n  'Pas' + 'cal'#39's'\n"
        "\tP.SyntaxBlocks = < item ID = $0 Name = 'it''s' end >\n"
        "P.SyntaxVersion = 3 end";
    TSyntaxScheme scheme;
    SchemeFromText(scheme, text);
    // The value starts on the line after "=", and 'Pas', 'cal', #39 and 's' join into one string.
    EXPECT_EQ(scheme.Name, "Pascal's");
    ASSERT_EQ(scheme.SyntaxBlocks.size(), 1u);
    EXPECT_EQ(scheme.SyntaxBlocks[0].Name, "it's");
    EXPECT_EQ(scheme.SyntaxBlocks[0].ID, 0);
}

TEST(SyntaxFile, IdentifierSetText)
{
    const struct {
        std::string text;
        TCharSet chars;
        // The text the writer makes from the set can differ from the text read: "ab" becomes
        // "a-b". Reversed "z-a" keeps only z, "a-" keeps only a, and a lone hyphen or backslash
        // gives the set with byte 0. Texts containing that byte are built with an explicit length,
        // as a plain literal would end there.
        std::string written;
    } cases[] = {
        {"A-Z_a-z", DefaultFirstIdentChars(), "A-Z_a-z"},
        {"0-9A-Z_a-z", DefaultOtherIdentChars(), "0-9A-Z_a-z"},
        {"\\-0-9_", CharRange('-', '-') | CharRange('0', '9') | CharRange('_', '_'), "\\-0-9_"},
        {"", TCharSet(), ""},
        {"ab", CharRange('a', 'b'), "a-b"},
        {"z-a", CharRange('z', 'z'), "z"},
        {"\\\\", CharRange('\\', '\\'), "\\\\"},
        {"[-\\", CharRange('[', '\\'), "[-\\"},
        {"\\--.", CharRange('-', '.'), "\\--."},
        {",--", CharRange(',', '-'), ",--"},
        {"-", CharRange(0, 0), std::string(1, '\0')},
        {"\\", CharRange(0, 0), std::string(1, '\0')},
        {"a-", CharRange('a', 'a'), "a"},
        {"x\\y-", CharRange('x', 'y'), "x-y"},
        {"\x80-\xFF", CharRange(0x80, 0xFF), "\x80-\xFF"},
        {std::string("\0-\xFF", 3), TCharSet().set(), std::string("\0-\xFF", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToIdentChars(c.text), c.chars) << c.text;
        EXPECT_EQ(IdentCharsToText(c.chars), c.written) << c.text;
        // The written form has to give the same set again, also where it differs from the text
        // that was read.
        EXPECT_EQ(TextToIdentChars(IdentCharsToText(c.chars)), c.chars) << c.text;
    }
}

TEST_F(SchemeMessages, FileOutsideTheFormatIsReportedAndLeavesTheSchemeUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Bad.syn");
    const std::unique_ptr<TSyntaxScheme> scheme = RichScheme();
    const std::string before = SchemeToText(*scheme);
    // The samples are an empty file, an object without its "end", plain words, the ten-line file
    // without its last 5 bytes ("end" and CRLF), and binary data whose length of 10 is given
    // because it contains zero bytes.
    for (const std::string& bad : {std::string(), std::string("object TPersHolder\r\n  P.Name = 'x'\r\n"),
                                  std::string("not a scheme at all"), TenLineFile.substr(0, TenLineFile.size() - 5),
                                  std::string("\x89PNG\r\n\x1A\n\0\0", 10)}) {
        WriteFile(path, bad);
        // Clearing inside the loop makes the count below apply to one file: each bad file gives
        // exactly one message.
        FMessages.clear();
        EXPECT_THROW(LoadSchemeFile(*scheme, path.toStdString()), streaming::EReadError);
        ASSERT_EQ(FMessages.size(), 1u);
        EXPECT_EQ(FMessages[0], "Can't read syntax scheme from file \"" + path.toStdString() + "\".");
        // Some samples hold a valid name or even valid blocks before they break off. The scheme
        // must therefore be changed only after the whole text has been read.
        EXPECT_EQ(SchemeToText(*scheme), before);
    }
}

TEST_F(SchemeMessages, MissingFileGoesToTheCallerWithoutAMessage)
{
    QTemporaryDir dir;
    const std::unique_ptr<TSyntaxScheme> scheme = RichScheme();
    const std::string before = SchemeToText(*scheme);
    EXPECT_THROW(LoadSchemeFile(*scheme, dir.filePath("Missing.syn").toStdString()), ESchemeFileError);
    // A folder path exists but can't be read as a file, and it fails in the same way as a missing
    // one.
    EXPECT_THROW(LoadSchemeFile(*scheme, dir.path().toStdString()), ESchemeFileError);
    // A file that can't be opened is reported only by the exception. The message handler is for
    // files that were read but are not in the format.
    EXPECT_TRUE(FMessages.empty());
    EXPECT_EQ(SchemeToText(*scheme), before);
}

TEST(SyntaxFile, FailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("C.syn");
    // The old file is 178 bytes long and is written before the limit applies.
    WriteFile(path, TenLineFile);
    const std::unique_ptr<TSyntaxScheme> scheme = RichScheme();

    {
        // Files may grow to 200 bytes only: the write of the new scheme fails half-way.
        const TFileSizeLimit limit(200);
        EXPECT_THROW(SaveSchemeFile(*scheme, path.toStdString()), ESchemeFileError);
    }

    EXPECT_EQ(ReadFile(path), TenLineFile);
    // No partly written or temporary file may stay beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"C.syn"});
    // Saving does not create missing folders.
    EXPECT_THROW(SaveSchemeFile(*scheme, dir.filePath("no/such/folder/C.syn").toStdString()), ESchemeFileError);

    // The limit ended with its scope, so the same save now succeeds and replaces the old content.
    SaveSchemeFile(*scheme, path.toStdString());
    EXPECT_EQ(ReadFile(path), SchemeToText(*scheme));
}

TEST_F(SchemeMessages, TheModuleShowsThemInItsMessageBox)
{
    QTemporaryDir dir;
    // The "&" in the file name checks how the message box treats it, since a label can take a
    // single one as a shortcut mark.
    const QString path = dir.filePath("Bad & odd.syn");
    WriteFile(path, "object TPersHolder\r\n");
    // This replaces the handler set by the fixture, so FMessages must still be empty at the end.
    StartUpSchemeFileMessages();
    QString caption, shown;
    // The timer has to be set before loading, because the message box blocks inside
    // LoadSchemeFile. The box's own event loop then runs this code, which reads the texts and
    // clicks OK so that the load can return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // On failure this leaves only the lambda. The test itself goes on, and the checks of
        // caption and text then fail on empty strings.
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        shown = box->findChild<QLabel*>("Message")->text();
        box->findChild<QPushButton*>("OK")->click();
    });
    TSyntaxScheme scheme;
    // The exception still reaches the caller once the box is closed, so the message does not
    // replace the error.
    EXPECT_THROW(LoadSchemeFile(scheme, path.toStdString()), streaming::EReadError);
    ShutDownSchemeFileMessages();
    EXPECT_EQ(caption, "Orvanta Error");
    // The box doubles the "&" so that the label shows one, and the expected path is doubled in the
    // same way.
    EXPECT_EQ(shown, "Can't read syntax scheme from file \"" + QString(path).replace("&", "&&") + "\".");
    EXPECT_TRUE(FMessages.empty());
}
