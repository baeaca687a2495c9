/*
 * Styles whole lines of a small text over a tiny parser's colouring and reads the result back from
 * Scintilla: style bytes, style attributes, indicators and, in one test, pixels. Each test
 * registers a look with AddStyle and passes the number it answers to Source.SetLineStyle, where 0
 * means no style. Line style n is drawn with Scintilla style FirstTextStyleSlot + n - 1 and with
 * indicator 8 + n - 1. DrawnInStyle and StyleIdAt are the two sides of the checks: the first tells
 * that the line style covers a line, the second which parser style shows where it does not.
 */
#include "MemoTestSupport.h"

#include "platform/graphics/QtGraphics.h"
#include "platform/memo/MemoFonts.h"

#include <QImage>

using namespace memo;
using memo_test::MemoFixture;
using memo_test::TTinyParser;

namespace {

using Sci = QsciScintillaBase;

// All four colours differ, so one comparison tells both whether a colour came from the view or
// from the text style and whether foreground and background were mixed up.
constexpr graphics::TColor MemoFore = graphics::RGB(10, 20, 30), MemoBack = graphics::RGB(250, 250, 230),
                           StyleFore = graphics::RGB(255, 255, 255), StyleBack = graphics::RGB(0, 0, 255);

// Lines drawn in the view's text styles, over the tiny parser's colours.
class MemoTextStyle : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        graphics::TFont font;
        // Face and size differ from the parser's base font, which is drawn at size 10, so a check
        // of the size alone shows which of the two fonts a style took.
        font.Name = "DejaVu Sans";
        font.SetSize(14);
        font.Color = MemoFore;
        View->SetFont(font);
        View->SetColor(MemoBack);
        Source.SetSyntaxParser(&Parser);
    }
    // Parser is a member of this class and is destroyed before the base class part that holds
    // Source. Detaching it here keeps the source from pointing to a parser that is gone.
    void TearDown() override
    {
        Source.SetSyntaxParser(nullptr);
        MemoFixture::TearDown();
    }
    long Send(unsigned message, unsigned long wParam = 0, long lParam = 0) const
    {
        return View->Editor()->SendScintilla(message, wParam, lParam);
    }
    // A style of its own with the look asked for; answers its line style index.
    int32_t AddStyle(graphics::TFontStyles fontStyle, bool useMemoFont, bool useMemoColor)
    {
        // The name is the same on every call, and SetTextStyle updates a style of a known name in
        // place. A second call within one test therefore gives the same style a new look and
        // answers the same number.
        const int32_t index =
            View->SetTextStyle({"Test", StyleFore, StyleBack, fontStyle, useMemoFont, useMemoColor});
        // The view counts its styles from 0, but a line style of 0 means none, so style index 0
        // becomes line style 1.
        return index + 1;
    }
    // The Scintilla style of every byte of the line, its line break included.
    std::vector<int> SlotsOfLine(int32_t line)
    {
        // Called for its effect, not its answer: it brings the styling up to this line, so that
        // the loop does not read bytes left from before the last edit.
        Source.LineState(line);
        std::vector<int> lineSlots;
        for (long p = Send(Sci::SCI_POSITIONFROMLINE, line); p < Send(Sci::SCI_POSITIONFROMLINE, line + 1); ++p)
            lineSlots.push_back(uint8_t(Send(Sci::SCI_GETSTYLEAT, p)));
        return lineSlots;
    }
    bool DrawnInStyle(int32_t line, int32_t style)
    {
        const std::vector<int> lineSlots = SlotsOfLine(line);
        // all_of is true for an empty range, so without the first test a line that has no bytes
        // would count as drawn in any style.
        return !lineSlots.empty()
            && std::all_of(lineSlots.begin(), lineSlots.end(),
                           [&](int slot) { return slot == TMemoSource::FirstTextStyleSlot + style - 1; });
    }
    std::string FontOf(int slot) const
    {
        // The message is given no buffer length, so the array must be longer than any face name
        // the tests use, with its terminator.
        char name[128] = {};
        View->Editor()->SendScintilla(Sci::SCI_STYLEGETFONT, uintptr_t(slot), name);
        return name;
    }

    TTinyParser Parser;
};

// The rows run through one style that is redefined each time, so a row also proves that attributes
// of the row before are gone, such as the bold of the second in the third.
TEST_F(MemoTextStyle, TheStyleGivesTheLookOfTheWholeLine)
{
    using namespace graphics;
    struct TCase {
        TFontStyles FontStyle;
        bool UseMemoFont, UseMemoColor;
        std::string Face;
        int Size;
        TColor Fore, Back;
    };
    const std::string base = DrawnFontFamily(TFont().Name);  // the parser's base face, as drawn
    // The font style bits come from the text style in every row. UseMemoFont switches face and
    // size together, UseMemoColor switches foreground and background together, and neither affects
    // the other: the second row has the view's font in the style's own colours.
    const TCase cases[] = {
        {0, false, false, base, 10, StyleFore, StyleBack},
        {fsBold, true, false, "DejaVu Sans", 14, StyleFore, StyleBack},
        {fsItalic | fsUnderline, false, true, base, 10, MemoFore, MemoBack},
        {fsBold | fsItalic | fsUnderline | fsStrikeOut, true, true, "DejaVu Sans", 14, MemoFore, MemoBack},
        {fsStrikeOut, false, false, base, 10, StyleFore, StyleBack},
    };
    Load("int a;\r\nint b;\r\nint c;");
    for (const auto& c : cases) {
        const int32_t style = AddStyle(c.FontStyle, c.UseMemoFont, c.UseMemoColor);
        const int slot = TMemoSource::FirstTextStyleSlot + style - 1;
        const std::string what = "font style " + std::to_string(c.FontStyle) + (c.UseMemoFont ? " memo font" : "")
            + (c.UseMemoColor ? " memo colour" : "");
        EXPECT_EQ(FontOf(slot), c.Face) << what;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, slot), c.Size) << what;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETBOLD, slot) != 0, (c.FontStyle & fsBold) != 0) << what;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETITALIC, slot) != 0, (c.FontStyle & fsItalic) != 0) << what;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETUNDERLINE, slot) != 0, (c.FontStyle & fsUnderline) != 0) << what;
        EXPECT_EQ(TColor(Send(Sci::SCI_STYLEGETFORE, slot)), c.Fore) << what;
        EXPECT_EQ(TColor(Send(Sci::SCI_STYLEGETBACK, slot)), c.Back) << what;
        // Without this attribute the background would end with the line's last character instead
        // of running on to the right edge.
        EXPECT_TRUE(Send(Sci::SCI_STYLEGETEOLFILLED, slot)) << what;

        Source.SetLineStyle(1, style);
        EXPECT_TRUE(DrawnInStyle(1, style)) << what;
        // Scintilla styles have no strike-out attribute, so an indicator draws the line through
        // the text. Style 1 uses indicator 8, style 2 indicator 9; a style without strike-out
        // keeps its indicator but hidden.
        const int indicator = int(Send(Sci::SCI_INDICGETSTYLE, 8 + style - 1));
        EXPECT_EQ(indicator, c.FontStyle & fsStrikeOut ? Sci::INDIC_STRIKE : Sci::INDIC_HIDDEN) << what;
        const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, 1);
        // The indicator is expected on the line in every row, struck out or not, so turning
        // strike-out on for a style only changes how the indicator looks.
        EXPECT_TRUE(Send(Sci::SCI_INDICATORVALUEAT, 8 + style - 1, lineStart + 2)) << what;
        EXPECT_EQ(TColor(Send(Sci::SCI_INDICGETFORE, 8 + style - 1)), c.Fore) << what;
    }
    // The lines on both sides keep the parser's colours, while the styled line answers -1, as no
    // parser style is drawn there.
    EXPECT_EQ(Source.StyleIdAt(0, 0), TTinyParser::Keyword);
    EXPECT_EQ(Source.StyleIdAt(2, 0), TTinyParser::Keyword);
    EXPECT_EQ(Source.StyleIdAt(1, 0), -1);
}

TEST_F(MemoTextStyle, TheViewsFontAndColoursReachTheStylesThatUseThem)
{
    // Registered before the view's font and colours change, so the checks below pass only if
    // SetFont and SetColor rework styles that exist already.
    const int32_t style = AddStyle(graphics::fsItalic, true, true);
    const int slot = TMemoSource::FirstTextStyleSlot + style - 1;
    graphics::TFont font = View->Font();
    font.Name = "DejaVu Serif";
    font.SetSize(12);
    font.Color = graphics::RGB(1, 2, 3);
    View->SetFont(font);
    View->SetColor(graphics::RGB(4, 5, 6));
    EXPECT_EQ(FontOf(slot), "DejaVu Serif");
    EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, slot), 12);
    EXPECT_TRUE(Send(Sci::SCI_STYLEGETITALIC, slot));
    EXPECT_EQ(graphics::TColor(Send(Sci::SCI_STYLEGETFORE, slot)), graphics::RGB(1, 2, 3));
    EXPECT_EQ(graphics::TColor(Send(Sci::SCI_STYLEGETBACK, slot)), graphics::RGB(4, 5, 6));
    // without a parser the base face is the view's own
    const int32_t own = AddStyle(0, false, false);
    // The style was registered while the parser was attached and takes its base face from it.
    // Removing the parser has to work that face out again, with no further call to SetTextStyle.
    Source.SetSyntaxParser(nullptr);
    EXPECT_EQ(FontOf(TMemoSource::FirstTextStyleSlot + own - 1), "DejaVu Serif");
}

TEST_F(MemoTextStyle, ParsingGoesOnThroughAStyledLineAndSyntaxReturnsWithoutTheStyle)
{
    Load("int a;\r\n/* b\r\nint c;\r\nint d */\r\nint e;");
    const int32_t style = AddStyle(graphics::fsBold, false, false);
    Source.SetLineStyle(1, style);
    Source.SetLineStyle(2, style);
    EXPECT_TRUE(DrawnInStyle(1, style));
    EXPECT_TRUE(DrawnInStyle(2, style));
    EXPECT_EQ(Source.StyleIdAt(3, 0), TTinyParser::Comment);  // the comment runs through them
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword);
    Source.SetLineStyle(2, 0);
    EXPECT_EQ(Source.StyleIdAt(2, 0), TTinyParser::Comment);
    // Column 6 is just past the six characters of "int c;", at the break, which belongs to the
    // open comment as well.
    EXPECT_EQ(Source.StyleIdAt(2, 6), TTinyParser::Comment);
    EXPECT_TRUE(DrawnInStyle(1, style));
}

TEST_F(MemoTextStyle, AStyledLineKeepsItsLookThroughEdits)
{
    Load("int a;\r\nint b;\r\nint c;\r\n");
    const int32_t style = AddStyle(graphics::fsUnderline, false, false);
    Source.SetLineStyle(1, style);
    Source.SetCaretPos({0, 0});
    Source.InsertText("x\r\ny\r\n");  // lines above: the style moves down with its line
    EXPECT_TRUE(DrawnInStyle(3, style));
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword);
    Source.SetCaretPos({3, 3});
    Source.InsertText("/* typed");  // in the line: still the style; the comment goes on below
    EXPECT_TRUE(DrawnInStyle(3, style));
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Comment);
    Source.SetCaretPos({0, 3});
    Source.InsertText("\r\n");  // a break at its start moves the style with the text
    EXPECT_EQ(Source.LineStyle(4), style);
    EXPECT_TRUE(DrawnInStyle(4, style));
    EXPECT_EQ(Source.LineStyle(3), 0);  // the new empty line has none
    // The first undo takes back the break, the second the typed comment opening. The two lines put
    // in at the top stay, so the styled line is number 3 again and the line below it is code.
    Source.Undo();
    Source.Undo();
    EXPECT_TRUE(DrawnInStyle(3, style));
    EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword);
}

// In a long text the styled lines near an edit are read one by one, in a short one they are
// searched for: both draw the line styles alike after a key typed at the top, and after one
// typed at the start of a struck-out line, whose indicator then covers what was typed.
TEST_F(MemoTextStyle, LineStylesNearAnEditAreDrawnInShortAndLongTexts)
{
    const int32_t style = AddStyle(graphics::fsStrikeOut, false, false);
    const int indicator = 8 + style - 1;
    for (const int32_t lines : {6, 3000}) {
        std::string text;
        for (int32_t i = 0; i < lines; ++i)
            text += "int a;\r\n";
        Load(text);
        Source.SetLineStyle(3, style);
        // The last line that has text, as the final break leaves an empty line after it. In the
        // long text it is far from both edits and must keep its style all the same.
        Source.SetLineStyle(lines - 1, style);
        Source.SetCaretPos({0, 0});
        Source.InsertText("x");
        EXPECT_TRUE(DrawnInStyle(3, style)) << lines;
        EXPECT_EQ(Source.StyleIdAt(2, 0), TTinyParser::Keyword) << lines;
        EXPECT_EQ(Source.StyleIdAt(4, 0), TTinyParser::Keyword) << lines;
        Source.SetCaretPos({0, 3});
        Source.InsertText("zz");
        EXPECT_TRUE(DrawnInStyle(3, style)) << lines;
        // The line's first position now holds the first typed z, so this reads the indicator on
        // new text and not on what was there before.
        EXPECT_TRUE(Send(Sci::SCI_INDICATORVALUEAT, indicator, Send(Sci::SCI_POSITIONFROMLINE, 3))) << lines;
        EXPECT_TRUE(DrawnInStyle(lines - 1, style)) << lines;
    }
}

TEST_F(MemoTextStyle, AStyleSetBehindAnEditNotYetRestyledIsDrawn)
{
    Load("int a;\r\nint b;\r\nint c;\r\nint d;\r\nint e;\r\nint f;");
    // Everything is styled once, so that only the edits in the loop leave styling to be done.
    Source.LineState(5);
    const int32_t style = AddStyle(graphics::fsBold, false, false);
    for (const int32_t line : {3, 2}) {  // within the lines behind the edit, and their first
        Source.SetCaretPos({0, 1});
        Source.InsertText("x");  // the lines behind keep their styles unless the state changes
        // No LineState comes between the edit and this call: the style is set while the lines
        // behind the edit still wait for restyling. The second half of the loop does the same for
        // taking it away.
        Source.SetLineStyle(line, style);
        EXPECT_TRUE(DrawnInStyle(line, style)) << line;
        Source.SetCaretPos({0, 1});
        Source.InsertText("y");
        Source.SetLineStyle(line, 0);
        Source.LineState(5);
        EXPECT_EQ(Source.StyleIdAt(line, 0), TTinyParser::Keyword) << line;
    }
}

// Also a line without characters: the empty last line, an empty line between others.
TEST_F(MemoTextStyle, AStyledLineIsDrawnInItsBackgroundToTheRightEdge)
{
    const struct {
        const char* Text;
        int32_t Styled, Plain;
    } rows[] = {
        {"int a;\r\nint b;\r\nint c;\r\n", 1, 2},
        {"int a;\r\nint b;\r\nint c;\r\n", 3, 2},
        {"int a;\r\n\r\nint c;", 1, 2},
        {"int a;\r\nint b;\r\nint c;", 2, 1},
    };
    const int32_t style = AddStyle(0, false, false);
    QsciScintillaBase* editor = View->Editor();
    // Samples a pixel near the right edge, beyond these short texts, at half the line's height.
    // The editor's y is scaled to the picture, which may have more pixels than the widget has
    // units: with a viewport 300 high and a picture 600 high, y 30 is read at 60.
    auto colourAtLineEnd = [&](int32_t line) {
        const QImage image = editor->viewport()->grab().toImage();
        const long position = Send(Sci::SCI_POSITIONFROMLINE, line);
        const int y = int(Send(Sci::SCI_POINTYFROMPOSITION, 0, position) + Send(Sci::SCI_TEXTHEIGHT, line) / 2);
        return image.pixelColor(image.width() - 10, y * image.height() / editor->viewport()->height());
    };
    for (const auto& row : rows) {
        Load(row.Text);
        Source.SetLineStyle(row.Styled, style);
        EXPECT_EQ(colourAtLineEnd(row.Styled), graphics::ToQColor(StyleBack)) << row.Text << row.Styled;
        EXPECT_EQ(colourAtLineEnd(row.Plain), graphics::ToQColor(MemoBack)) << row.Text << row.Styled;
        // Taking the style away must clear the background too, also on a line with no characters
        // whose style byte could show it.
        Source.SetLineStyle(row.Styled, 0);
        EXPECT_EQ(colourAtLineEnd(row.Styled), graphics::ToQColor(MemoBack)) << row.Text << row.Styled;
    }
}

} // namespace

TEST_F(MemoTextStyle, SettingTheStyleALineHasAlreadyParsesNothing)
{
    Load("int a;\r\nint b;\r\nint c;");
    const int32_t style = AddStyle(graphics::fsBold, false, false);
    Source.SetLineStyle(1, style);
    // Styling is finished through the last line before the parser's record is cleared, so whatever
    // is recorded afterwards comes from the two calls that follow.
    Source.LineState(2);
    Parser.Parsed.clear();
    Source.SetLineStyle(1, style);
    Source.SetLineStyle(2, 0);
    EXPECT_TRUE(Parser.Parsed.empty());
    EXPECT_TRUE(DrawnInStyle(1, style));
    Source.SetLineStyle(1, 0);  // a change restyles its line
    EXPECT_EQ(Parser.Parsed[1], 1);
}

// The search includes the line it starts from, takes a picture or a style as a mark, and answers
// -1 when none follows. A negative start counts as the top of the text.
TEST_F(MemoTextStyle, NextMarkedLineFindsPicturesAndStyles)
{
    Load("0\r\n1\r\n2\r\n3\r\n4\r\n5");
    Source.SetLineImages(1, 0x0400);
    Source.SetLineStyle(4, AddStyle(0, false, false));
    EXPECT_EQ(Source.NextMarkedLine(0), 1);
    EXPECT_EQ(Source.NextMarkedLine(1), 1);
    EXPECT_EQ(Source.NextMarkedLine(2), 4);
    EXPECT_EQ(Source.NextMarkedLine(5), -1);
    EXPECT_EQ(Source.NextMarkedLine(-3), 1);
}
