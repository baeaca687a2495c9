// Folding and bracket matching with the shipped schemes and fold rules: the fold levels of
// small texts line by line, folded regions through edits and jumps, the bracket match,
// and the reader of rules files.
#include "tests/languages/FoldedText.h"
#include "tests/support/EditorClicks.h"
#include "tests/support/TestSupport.h"

#include "languages/FoldRulesFile.h"
#include "languages/dcSyntaxFile.h"
#include "platform/memo/DCMemo.h"

#include <Qsci/qsciscintillabase.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// One small text and the levels expected of it. Language picks both the scheme and the rules file,
// Pins is only the message of a failure, and Levels needs one entry per line, in the notation of
// TFoldedText::Levels. A text that ends in a newline has an empty last line, which needs its entry
// too.
struct TLevelsRow {
    const char* Pins;
    const char* Language;
    const char* Text;
    std::vector<std::string> Levels;
};

class FoldLevels : public testing::TestWithParam<TLevelsRow> {};

TEST_P(FoldLevels, FollowTheCodeAndIgnoreCommentsAndStrings)
{
    const TLevelsRow& row = GetParam();
    TFoldedText text(row.Language, row.Text);
    // The whole lists are compared, so a missing or extra line fails as well as a wrong depth, and
    // the failure prints both lists.
    EXPECT_EQ(text.Levels(), row.Levels) << row.Pins;
}

// A line that closes a region still belongs to it: in the first row the last "}" is at "1" and
// only the empty line behind it is back at "0.". A line that closes one region and opens the next,
// such as "#else" or "} else {", is shown at the outer depth as a header, "0+". For Python the
// number is the column of the indentation, so a body four spaces in is "4" and not "1".
INSTANTIATE_TEST_SUITE_P(
    ShippedLanguages, FoldLevels,
    testing::Values(
        TLevelsRow{"C braces; a brace in a comment, a string and a character is no code", "C",
                   "int f(int a) {\n  if (a) {\n    return 1; /* } */\n  }\n  puts(\"{\");\n  c = '}';\n}\n",
                   {"0+", "1+", "2", "2", "1", "1", "1", "0."}},
        TLevelsRow{"C preprocessor conditions, an else between, a block comment", "C",
                   "#if X\nint a;\n#else\nint b;\n#endif\n/* one\n   two { */\nx;",
                   {"0+", "1", "0+", "1", "1", "0+", "1", "0"}},
        TLevelsRow{"C } else { heads the next region; parentheses that span lines", "C",
                   "if (a) {\n  x;\n} else {\n  y(1,\n    2);\n}",
                   {"0+", "1", "0+", "1+", "2", "1"}},
        TLevelsRow{"VHDL units and statements, end <word> closes one, a keyword in a comment is none", "VHDL",
                   "entity e is\n  port (a : in bit);\nend entity;\narchitecture rtl of e is\nbegin\n"
                   "  p: process (a)\n  begin\n    if a = '1' then\n      null; -- end if\n    end if;\n"
                   "  end process;\nend architecture;",
                   {"0+", "1", "1", "0+", "1", "1+", "2", "2+", "3", "3", "2", "1"}},
        TLevelsRow{"VHDL: a labelled entity instance opens nothing, a labelled process does", "VHDL",
                   "architecture a of e is\nbegin\n  u: entity work.x\n    port map (a => b);\n"
                   "  p: process\n  begin\n  end process;\nend architecture;\nentity f is\nend;",
                   {"0+", "1", "1", "1", "1+", "2", "2", "1", "0+", "1"}},
        TLevelsRow{"Pascal classes fold to their end; one declared ahead and class members open nothing", "Pascal",
                   "type\n  TFoo = class(TBase)\n    procedure P;\n    class function F: Integer;\n  end;\n"
                   "  TBar = class;\n  TRef = class of TFoo;\nbegin\nend.",
                   {"0", "0+", "1", "1", "1", "0", "0", "0+", "1"}},
        TLevelsRow{"Shell parentheses that span lines fold; a case pattern's parenthesis closes nothing", "Shell",
                   "case $x in\n  a) echo a ;;\nesac\nf() {\n  (\n    cd x\n  )\n}",
                   {"0+", "1", "1", "0+", "1+", "2", "2", "1"}},
        TLevelsRow{"Python by indentation; a comment line is as blank", "Python",
                   "def f(x):\n    if x:\n        return 1\n    # note\n    return 2\n\ny = 1",
                   {"0+", "4+", "8", "8.", "4", "4.", "0"}},
        TLevelsRow{"Python: the lines of a string that spans lines are as blank", "Python",
                   "s = \"\"\"\nabc\n\"\"\"\ndef g():\n    pass",
                   {"0", "0.", "0.", "0+", "4"}},
        TLevelsRow{"Tcl proc bodies through their braces; braces in strings and comments are none", "Tcl",
                   "proc p {a} {\n    set s \"{\"\n    # {\n    return $a\n}\nputs x",
                   {"0+", "1", "1", "1", "1", "0"}},
        TLevelsRow{"XML elements, self-closing ones, and markup in strings and comments", "XML",
                   "<a>\n  <b x=\"<c>\"/>\n  <!-- <d> -->\n  <e>\n  </e>\n</a>",
                   {"0+", "1", "1", "1+", "2", "1"}},
        TLevelsRow{"XML comments that span lines fold", "XML",
                   "<!-- one\n two -->\n<a/>",
                   {"0+", "1", "0"}}));

// ---- a view of a folded text ----------------------------------------------------------

const char* const FoldedC = "int a;\nint f(void) {\n  int b;\n  return b;\n}\nint c;\n";
constexpr int32_t Header = 1, Body = 2;

// Starts each test with the function of FoldedC already folded. FText is declared before FView, so
// the view is destroyed first and its source outlives it.
class FoldedView : public testing::Test {
protected:
    FoldedView() : FText("C", FoldedC)
    {
        FView.SetMemoSource(&FText.Source());
        FView.resize(400, 300);
        // FoldRegion takes no line and works on the region at the caret, so the caret has to be on
        // the header first. Points are column, then line.
        FText.Source().SetCaretPos({0, Header});
        FView.FoldRegion(true);
    }
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0)
    {
        return FView.Editor()->SendScintilla(message, wParam, lParam);
    }
    // Both questions are needed: a line can be hidden by a fold further out while its own header
    // is still expanded, and a header can be marked as folded while its lines show. The header
    // must have a line below it.
    bool Folded(int32_t header) { return !Send(Sci::SCI_GETFOLDEXPANDED, header) && !Send(Sci::SCI_GETLINEVISIBLE, header + 1); }

    TFoldedText FText;
    memo::TDCMemo FView;
};

// Text typed at the very start of FoldedC, above the folded function. Each newline in it pushes
// the function one line down.
struct TEditAbove {
    const char* Pins;
    const char* Typed;
};

// The fixture already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class FoldedAfterEdit : public FoldedView, public testing::WithParamInterface<TEditAbove> {};

TEST_P(FoldedAfterEdit, StaysFolded)
{
    ASSERT_TRUE(Folded(Header));
    memo::TMemoSource& source = FText.Source();
    source.SetCaretPos({0, 0});
    for (const char c : std::string(GetParam().Typed)) {
        // The text goes in one key at a time, as a user would type it, so the fold has to survive
        // each state in between and not just the final text.
        if (c == '\n')
            source.LineBreak();
        else
            source.InsertChar(std::string(1, c));
    }
    // A line's state depends on the lines before it, so asking for the last one brings the parse,
    // and with it the levels, up to date for the whole text before the fold is checked.
    source.LineState(source.LineCount() - 1);
    const int32_t header = Header + int32_t(std::count(GetParam().Typed, GetParam().Typed + std::strlen(GetParam().Typed), '\n'));
    EXPECT_TRUE(Folded(header)) << GetParam().Pins;
    // Confirms that the computed number still names the function's line, so the check above did
    // not look at some other region.
    EXPECT_EQ(source.GetLineText(header), "int f(void) {");
}

// The edits differ in what they do to the levels below. "z() {}\n" opens and closes on its own
// line and leaves them alone, while "{\n" is never closed, so the function goes from depth 0 to
// depth 1 and must stay folded through that change.
INSTANTIATE_TEST_SUITE_P(Edits, FoldedAfterEdit,
                         testing::Values(TEditAbove{"a character", "x"}, TEditAbove{"a new line", "y;\n"},
                                         TEditAbove{"a closed region", "z() {}\n"},
                                         TEditAbove{"a region that takes in the folded one", "{\n"},
                                         TEditAbove{"a comment that closes on the line", "/* c */\n"}));

TEST_F(FoldedView, GoingIntoAFoldedRegionUnfoldsIt)
{
    ASSERT_TRUE(Folded(Header));
    // Only the caret of the source is moved, with no call on the view: the view has to notice by
    // itself that the caret's line is hidden.
    FText.Source().SetCaretPos({2, Body});
    EXPECT_TRUE(Send(Sci::SCI_GETLINEVISIBLE, Body));
    EXPECT_TRUE(Send(Sci::SCI_GETFOLDEXPANDED, Header));
}

TEST_F(FoldedView, ABookmarkInAFoldedRegionUnfoldsIt)
{
    FText.Source().SetBookmark(3, {0, Body});
    // Folds once more after the bookmark is set, so that the jump surely starts from a hidden
    // target line.
    FView.FoldAll(true);
    ASSERT_TRUE(Folded(Header));
    ASSERT_TRUE(FView.GotoBookmark(3));
    EXPECT_TRUE(Send(Sci::SCI_GETLINEVISIBLE, Body));
}

TEST_F(FoldedView, TheRulesSetAgainKeepTheRegionFoldedAndNoRulesShowIt)
{
    // The same rules handed over a second time: levels worked out anew must not lose the folded
    // state.
    FText.ApplyRules("C");
    FText.Source().LineState(FText.Source().LineCount() - 1);
    EXPECT_TRUE(Folded(Header));
    // Without rules there is no region left to unfold, so the hidden lines have to come back at
    // once; no line state is asked for in between.
    FText.Source().SetFoldRules(nullptr);
    EXPECT_TRUE(Send(Sci::SCI_GETLINEVISIBLE, Body));
}

TEST_F(FoldedView, FoldingTheRegionOfTheCaretKeepsTheCaretShown)
{
    // The fixture leaves the region folded, so it is opened first; the caret can then stand in the
    // body without the jump itself being what unfolds it.
    FView.FoldAll(false);
    FText.Source().SetCaretPos({2, Body});
    // Called from a body line, this folds the region around that line. The caret's own line gets
    // hidden, so the caret must end up on the header; only its line is checked, not its column.
    FView.FoldRegion(true);
    EXPECT_TRUE(Folded(Header));
    EXPECT_EQ(FText.Source().CaretPos().Y, Header);
    // Works because the caret is now on the header, which makes this the same region again.
    FView.FoldRegion(false);
    EXPECT_FALSE(Folded(Header));
}

TEST(FoldLevelCommand, FoldsTheRegionsOfOneDepthAndShowsThoseAround)
{
    TFoldedText text("C", "void f() {\n  if (a) {\n    b;\n  }\n  if (c) {\n    d;\n  }\n}\n");
    memo::TDCMemo view;
    view.SetMemoSource(&text.Source());
    view.FoldLevel(2);
    auto expanded = [&](int line) { return view.Editor()->SendScintilla(Sci::SCI_GETFOLDEXPANDED, line) != 0; };
    EXPECT_TRUE(expanded(0));
    EXPECT_FALSE(expanded(1));
    EXPECT_FALSE(expanded(4));
    view.FoldLevel(1);
    EXPECT_FALSE(expanded(0));
}

// ---- levels that Scintilla is handed late ------------------------------------------------

// A long C text in a small view, of which only the top is ever drawn unless a test scrolls:
// functions of three body lines, the middle one inside "#if Y" .. "#endif", all inside
// "#if X" .. "#endif".
class LongFoldedText : public testing::Test {
protected:
    static constexpr int32_t Functions = 400, Inner = 300;
    static int32_t HeaderOf(int32_t function) { return 1 + 5 * function + (function > Inner ? 2 : function == Inner ? 1 : 0); }
    static std::string Text()
    {
        std::string text = "#if X\n";
        for (int32_t function = 0; function < Functions; ++function) {
            if (function == Inner)
                text += "#if Y\n";
            text += "void f" + std::to_string(function) + "(void) {\n  a();\n  b();\n  c();\n}\n";
            if (function == Inner)
                text += "#endif\n";
        }
        return text + "#endif\n";
    }
    LongFoldedText() : FText("C", Text())
    {
        FView.SetMemoSource(&FText.Source());
        FView.resize(400, 200);
        // Showing and grabbing draws the view once, so only the lines at the top have been asked
        // for when a test begins. No line state is requested here, since that would parse the
        // lines the tests need untouched.
        FView.show();
        FView.grab();
    }
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0)
    {
        return FView.Editor()->SendScintilla(message, wParam, lParam);
    }
    bool Shown(int32_t line) { return Send(Sci::SCI_GETLINEVISIBLE, line) != 0; }
    void ShowFrom(int32_t line)
    {
        // Scintilla scrolls by display lines, which leave out hidden ones, so the document line is
        // converted first. The grab then draws the new place, which is what makes the view ask for
        // its lines.
        Send(Sci::SCI_SETFIRSTVISIBLELINE, Send(Sci::SCI_VISIBLEFROMDOCLINE, line));
        FView.grab();
    }

    TFoldedText FText;
    memo::TDCMemo FView;
};

TEST_F(LongFoldedText, FoldAllAndFoldLevelReachLinesNeverShown)
{
    const int32_t last = HeaderOf(Functions - 1);
    // Guards the arithmetic of HeaderOf: function 399 must be at 1 + 5 * 399 + 2 = 1998, or the
    // checks below would look at the wrong lines.
    ASSERT_EQ(FText.Source().GetLineText(last), "void f399(void) {");
    FView.FoldAll(true);
    EXPECT_FALSE(Shown(last));
    EXPECT_FALSE(Shown(last + 5));  // the closing "#endif"
    FView.FoldAll(false);
    FView.FoldLevel(2);
    EXPECT_TRUE(Shown(last));
    EXPECT_FALSE(Shown(last + 1));
    EXPECT_TRUE(Shown(last + 5));
}

TEST(FoldMargin, AClickFoldsARegionLongerThanTheScreenWhole)
{
    std::string text = "void f(void) {\n";
    for (int line = 0; line < 200; ++line)
        text += "  x();\n";
    TFoldedText folded("C", text + "}\nint y;\n");
    memo::TDCMemo view;
    view.SetMemoSource(&folded.Source());
    view.resize(400, 200);
    view.show();
    view.grab();
    auto shown = [&](int line) { return view.Editor()->SendScintilla(Sci::SCI_GETLINEVISIBLE, line) != 0; };
    ClickMargin(view.Editor(), 2, 0);
    EXPECT_FALSE(shown(201));  // the closing brace
    EXPECT_TRUE(shown(202));
    // The same click again has to open the region to its very end.
    ClickMargin(view.Editor(), 2, 0);
    EXPECT_TRUE(shown(201));
}

// The "#if Y" above a folded function comes into view after the function's lines were
// handed: it heads a region around the folded one, which stays folded.
TEST_F(LongFoldedText, ARegionFoldedBeforeTheLineAboveIsShownStaysFolded)
{
    const int32_t header = HeaderOf(Inner);
    ASSERT_EQ(FText.Source().GetLineText(header - 1), "#if Y");
    ShowFrom(header);
    FText.Source().SetCaretPos({0, header});
    FView.FoldRegion(true);
    ASSERT_FALSE(Shown(header + 1));
    // Scrolling up by one line draws "#if Y". The new region around the function must come up
    // expanded, so the header is visible, and the function's own fold must be kept, so the line
    // below it is not.
    ShowFrom(header - 1);
    EXPECT_TRUE(Shown(header));
    EXPECT_FALSE(Shown(header + 1));
    EXPECT_FALSE(Send(Sci::SCI_GETFOLDEXPANDED, header));
}

// ---- brackets -------------------------------------------------------------------------

struct TBracketRow {
    const char* Pins;
    memo::TPoint Caret;
    bool Matches;
    memo::TPoint Match;
};

class MatchingBracket : public testing::TestWithParam<TBracketRow> {};

TEST_P(MatchingBracket, IsOneOfCode)
{
    // Columns in the first line: the parenthesis of code opens at 3, the one in the string is at
    // 10, the closing one at 17 and the brace at 19. The caret at 20 stands just behind the brace,
    // which also counts as being at it.
    TFoldedText text("C", "if (s == \"(\" || t) {\n  x = ')';\n}\n");
    memo::TDCMemo view;
    view.SetMemoSource(&text.Source());
    text.Source().SetCaretPos(GetParam().Caret);
    EXPECT_EQ(view.GotoMatchingBracket(), GetParam().Matches) << GetParam().Pins;
    // Match means nothing in a row without a match, so the caret is compared only where one is
    // expected.
    if (GetParam().Matches) {
        EXPECT_EQ(text.Source().CaretPos(), GetParam().Match) << GetParam().Pins;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, MatchingBracket,
    testing::Values(TBracketRow{"the parenthesis of code passes the one in a string", {3, 0}, true, {17, 0}},
                    TBracketRow{"and back", {17, 0}, true, {3, 0}},
                    TBracketRow{"the brace across lines, a parenthesis in a character between", {20, 0}, true, {0, 2}},
                    TBracketRow{"a bracket in a string has no match", {10, 0}, false, {}},
                    TBracketRow{"no bracket at the caret", {6, 0}, false, {}}));

// The match of a bracket is looked for a bounded distance (a megabyte) away, either way.
class FarBracket : public testing::TestWithParam<std::pair<size_t, bool>> {};

TEST_P(FarBracket, MatchesWithinTheBoundOnly)
{
    const auto [lines, matches] = GetParam();
    std::string text = "void f(void) {\n";
    for (size_t line = 0; line < lines; ++line)
        text += "  x = 1;\n";
    TFoldedText folded("C", text + "}\n");
    memo::TDCMemo view;
    view.SetMemoSource(&folded.Source());
    const int32_t closing = folded.Source().LineCount() - 2;
    folded.Source().SetCaretPos({13, 0});
    EXPECT_EQ(view.GotoMatchingBracket(), matches) << lines;
    // The first jump may have moved the caret, so it is set anew, behind the closing brace, to
    // search backwards independently of the first result.
    folded.Source().SetCaretPos({1, closing});
    EXPECT_EQ(view.GotoMatchingBracket(), matches) << lines;
    if (matches) {
        // Column 13 is the opening brace itself: the jump lands before the bracket, although this
        // search began behind one.
        EXPECT_EQ(folded.Source().CaretPos(), (memo::TPoint{13, 0}));
    }
}

// A body line is 9 bytes with its newline. 100000 of them make 900000 bytes, within the megabyte,
// and 120000 make 1080000, beyond it.
INSTANTIATE_TEST_SUITE_P(Distances, FarBracket,
                         testing::Values(std::pair<size_t, bool>{100000, true}, std::pair<size_t, bool>{120000, false}));

// ---- rules files ----------------------------------------------------------------------

struct TRulesRow {
    const char* Line;
    const char* Error;  // part of the message; empty: the line reads
};

class RulesFileLine : public testing::TestWithParam<TRulesRow> {};

TEST_P(RulesFileLine, ReadsOrSaysWhy)
{
    const languages::TFoldRulesRead read = languages::ReadFoldRules(std::string("# rules\n") + GetParam().Line + "\n");
    if (std::string(GetParam().Error).empty()) {
        EXPECT_TRUE(read.Errors.empty()) << GetParam().Line << ": " << (read.Errors.empty() ? "" : read.Errors[0]);
    } else {
        // One bad line gives exactly one error. This has to be an ASSERT, as the next checks read
        // the first entry of the list.
        ASSERT_EQ(read.Errors.size(), 1u) << GetParam().Line;
        EXPECT_NE(read.Errors[0].find("line 2: "), std::string::npos) << read.Errors[0];
        EXPECT_NE(read.Errors[0].find(GetParam().Error), std::string::npos) << read.Errors[0];
    }
}

// The rows that read cover spaces around the line, a name in capitals, an empty line and a
// carriage return left by a file with Windows line ends. The last row feeds bytes that are no
// ASCII text, which must end in an ordinary message as well.
INSTANTIATE_TEST_SUITE_P(
    Lines, RulesFileLine,
    testing::Values(TRulesRow{"brackets = {} () []", ""}, TRulesRow{"  open = begin case  ", ""},
                    TRulesRow{"OPEN=begin", ""}, TRulesRow{"comments = (* *) { }", ""},
                    TRulesRow{"indentation = yes\r", ""}, TRulesRow{"case = blind", ""}, TRulesRow{"section = [", ""},
                    TRulesRow{"tags = no", ""}, TRulesRow{"quiet-before = ; of", ""},
                    TRulesRow{"quiet-after-label = entity", ""}, TRulesRow{"", ""}, TRulesRow{"brackets = {", "two different characters"},
                    TRulesRow{"brackets = ((", "two different characters"}, TRulesRow{"open begin", "expected name = values"},
                    TRulesRow{"colour = red", "unknown setting \"colour\""}, TRulesRow{"= x", "unknown setting"},
                    TRulesRow{"comments = /*", "in pairs"}, TRulesRow{"indentation = maybe", "yes or no"},
                    TRulesRow{"section = [[", "one character"}, TRulesRow{"case = upper", "blind or exact"},
                    TRulesRow{"\xff\xfe\x01 = \x80", "unknown setting"}));

TEST(RulesFile, TheGoodLinesMakeTheRules)
{
    // A setting given twice adds to the first instead of replacing it: the two "open" lines give
    // "begin" and "case", in the order of the file.
    const languages::TFoldRulesRead read = languages::ReadFoldRules("brackets = {}\nopen = begin\nopen = case\nclose = end\ncase = blind\n");
    ASSERT_TRUE(read.Errors.empty());
    EXPECT_EQ(read.Rules.Brackets, (std::vector<std::pair<char, char>>{{'{', '}'}}));
    EXPECT_EQ(read.Rules.Openers, (std::vector<std::string>{"begin", "case"}));
    EXPECT_EQ(read.Rules.Closers, (std::vector<std::string>{"end"}));
    EXPECT_TRUE(read.Rules.CaseBlind);
}

TEST(RulesFile, ABadFileIsNotUsedAndSaysSo)
{
    QTemporaryDir folder;
    const std::string bad = (folder.path() + "/Bad.fold").toStdString();
    const std::string huge = (folder.path() + "/Huge.fold").toStdString();
    QFile badFile(QString::fromStdString(bad));
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    // The first line is good and the second lacks its "=". Openers must still come out empty
    // below, since one bad line discards the whole file and the default rules take its place.
    badFile.write("open = begin\nclose end\n");
    // Closed before it is loaded, so that the buffered bytes are really in the file.
    badFile.close();
    QFile hugeFile(QString::fromStdString(huge));
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    hugeFile.write(QByteArray(100 * 1024, '{'));
    hugeFile.close();
    dcsyntax::TSyntaxScheme scheme;
    for (const std::string& file : {bad, huge}) {
        std::string error;
        const memo::TFoldRules rules = languages::LoadFoldRules(file, scheme, &error);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_EQ(rules.Brackets, languages::DefaultFoldRules().Brackets);
        EXPECT_TRUE(rules.Openers.empty());
    }
    std::string error;
    languages::LoadFoldRules(bad, scheme, &error);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // Emptied so that the next check shows that a missing file reports nothing: having no rules
    // file is no error and gives the default brackets.
    error.clear();
    const memo::TFoldRules none = languages::LoadFoldRules((folder.path() + "/None.fold").toStdString(), scheme, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(none.Brackets, languages::DefaultFoldRules().Brackets);
}

TEST(RulesFile, EveryShippedSchemeHasRulesThatRead)
{
    const QDir folder(sourceDir() + "/data/System/Languages");
    const QStringList schemes = folder.entryList({"*.syn"}, QDir::Files);
    ASSERT_FALSE(schemes.isEmpty());
    for (const QString& scheme : schemes) {
        QFile file(folder.filePath(QString::fromStdString(languages::FoldRulesFileOf(scheme.toStdString()))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << scheme.toStdString();
        const QByteArray bytes = file.readAll();
        const languages::TFoldRulesRead read = languages::ReadFoldRules(std::string_view(bytes.constData(), size_t(bytes.size())));
        EXPECT_TRUE(read.Errors.empty()) << scheme.toStdString() << ": " << (read.Errors.empty() ? "" : read.Errors[0]);
        // An empty file would read without errors too, so the rules must also fold something.
        EXPECT_TRUE(read.Rules.FoldsAnything()) << scheme.toStdString();
    }
}

} // namespace

// Without fold rules, lines are parsed a block at a time; with them, one at a time. Both
// give every byte the same style and every line the same state: over hundreds of lines,
// a line longer than a block, tabs and web addresses.
TEST(FoldRules, LeaveTheStylesAsTheyAre)
{
    const struct {
        const char* Language;
        const char* Sample;
    } rows[] = {{"C", "sample.c"}, {"C++", "sample.cpp"}, {"Python", "sample.py"}, {"VHDL", "sample.vhd"},
                {"HTML", "sample.html"}, {"Tcl", "sample.tcl"}, {"Pascal", "sample.pas"}};
    for (const auto& row : rows) {
        QFile file(sourceDir() + "/tests/languages/samples/" + row.Sample);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.Sample;
        const std::string sample = file.readAll().toStdString();
        std::string text;
        for (int copy = 0; copy < 12; ++copy)
            text += sample + (copy == 6 ? std::string(100 << 10, 'x') + " \"a\" \t/* b */ www.c.d\n" : "\tx\n");
        TFoldedText folded(row.Language, text);
        TFoldedText plain(row.Language, text);
        // The constructor has already set the rules, so they are taken away here, before any line
        // state is asked for.
        plain.Source().SetFoldRules(nullptr);
        memo::TMemoSource& withRules = folded.Source();
        memo::TMemoSource& without = plain.Source();
        ASSERT_EQ(withRules.LineCount(), without.LineCount());
        const int32_t last = without.LineCount() - 1;
        // Asking for the last line first makes each source parse its whole text in its own way
        // before the results are compared line by line.
        withRules.LineState(last);
        without.LineState(last);
        for (int32_t line = 0; line <= last; ++line) {
            ASSERT_EQ(without.LineState(line), withRules.LineState(line)) << row.Language << " line " << line;
            const int32_t length = int32_t(without.GetLineText(line).size());
            // Stops at the first byte that differs, as one wrong style tends to run on and would
            // otherwise flood the output.
            for (int32_t column = 0; column < length; ++column)
                ASSERT_EQ(without.StyleIdAt(line, column), withRules.StyleIdAt(line, column))
                    << row.Language << " line " << line << " column " << column;
        }
    }
}
