/*
 * Drives a memo view through its own properties, its text source and key or mouse events, then
 * checks what came of it. Results are read from three sides: from the Scintilla editor inside the
 * view by messages, from the source as text, caret and selection, and from the view as bookmarks
 * and font. Most tests use the fixture's ready-made pair of View and Source; tests of ownership or
 * of a derived view build their own. Checks that depend on wrapping, scrolling or the remembered
 * caret x draw the view with grab() first.
 */
#include "MemoTestSupport.h"
#include "tests/support/EditorClicks.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>

#include <functional>

using namespace memo;
using memo_test::MemoFixture;
using Sci = QsciScintillaBase;

namespace {

class MemoView : public MemoFixture {
protected:
    // Asks the engine itself, not the view's getters, so a property that the view stored without
    // passing on makes the check fail. It takes integer arguments; messages that pass a string or
    // a buffer call SendScintilla directly.
    long Ask(unsigned message, unsigned long wParam = 0) const { return View->Editor()->SendScintilla(message, wParam); }
    // The event goes to the editor inside the view, and sendEvent returns after it was handled, so
    // the next line can check the outcome. Key and text are given apart because a key press may
    // carry text that must not be typed.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(View->Editor(), &event);
    }
};

TEST_F(MemoView, OptionsReachTheEditor)
{
    // An Expected of -1 means a width above zero, whose exact pixels are left open. Argument is
    // the margin number for the width rows: 0 holds the line numbers and 1 the gutter.
    const struct {
        TMemoOptions Options;
        unsigned Message;
        unsigned long Argument;
        long Expected;
    } cases[] = {
        {moLineNumbers, Sci::SCI_GETMARGINWIDTHN, 0, -1},
        {0, Sci::SCI_GETMARGINWIDTHN, 0, 0},
        {moDrawGutter, Sci::SCI_GETMARGINWIDTHN, 1, -1},
        {0, Sci::SCI_GETMARGINWIDTHN, 1, 0},
        {moDrawMargin, Sci::SCI_GETEDGEMODE, 0, Sci::EDGE_LINE},
        {0, Sci::SCI_GETEDGEMODE, 0, Sci::EDGE_NONE},
        {moDrawSpecialSymbols, Sci::SCI_GETVIEWWS, 0, Sci::SCWS_VISIBLEALWAYS},
        {moDrawSpecialSymbols, Sci::SCI_GETVIEWEOL, 0, 1},
        {0, Sci::SCI_GETVIEWWS, 0, Sci::SCWS_INVISIBLE},
    };
    for (const auto& c : cases) {
        // The options are a whole set, not flags added to the last one, so a row of 0 proves that
        // the flag of the row before it is switched off again.
        View->SetOptions(c.Options);
        const long value = Ask(c.Message, c.Argument);
        if (c.Expected < 0)
            EXPECT_GT(value, 0) << c.Message;
        else
            EXPECT_EQ(value, c.Expected) << c.Message;
    }
    // Tracking belongs to the Qt scroll bar, so it is read from the widget and not by a message.
    View->SetOptions(moThumbTracking);
    EXPECT_TRUE(View->Editor()->verticalScrollBar()->hasTracking());
    View->SetOptions(0);
    EXPECT_FALSE(View->Editor()->verticalScrollBar()->hasTracking());
}

TEST_F(MemoView, PropertiesReachTheEditor)
{
    View->SetWordWrap(true);
    EXPECT_EQ(Ask(Sci::SCI_GETWRAPMODE), Sci::SC_WRAP_WORD);
    View->SetOptions(moBreakWordAtMargin);
    View->SetMarginPos(20);
    EXPECT_GT(Ask(Sci::SCI_GETMARGINRIGHT), 0);  // the text ends at the margin
    // Without word wrap the right margin goes back to 0 although moBreakWordAtMargin is still set;
    // the edge column stays at 20.
    View->SetWordWrap(false);
    EXPECT_EQ(Ask(Sci::SCI_GETMARGINRIGHT), 0);
    EXPECT_EQ(Ask(Sci::SCI_GETEDGECOLUMN), 20);
    View->SetScrollBars(TScrollStyle::ssVertical);
    EXPECT_EQ(Ask(Sci::SCI_GETHSCROLLBAR), 0);
    EXPECT_EQ(Ask(Sci::SCI_GETVSCROLLBAR), 1);
    // These options are set on the source and must travel to the view. Rectangular selections may
    // use virtual space in both cases; soBeyondFileEnd adds it for the caret and lets the view
    // scroll past the last line, which is what 0 for SCI_GETENDATLASTLINE means.
    Source.SetStringsOptions(soLimitEOL);
    EXPECT_EQ(Ask(Sci::SCI_GETVIRTUALSPACEOPTIONS), Sci::SCVS_RECTANGULARSELECTION);
    EXPECT_EQ(Ask(Sci::SCI_GETENDATLASTLINE), 1);
    Source.SetStringsOptions(soBeyondFileEnd);
    EXPECT_EQ(Ask(Sci::SCI_GETVIRTUALSPACEOPTIONS), Sci::SCVS_RECTANGULARSELECTION | Sci::SCVS_USERACCESSIBLE);
    EXPECT_EQ(Ask(Sci::SCI_GETENDATLASTLINE), 0);
    graphics::TFont font;
    font.Name = "DejaVu Sans Mono";
    font.SetSize(14);
    font.Style = graphics::fsBold;
    View->SetFont(font);
    EXPECT_EQ(Ask(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 14);
    EXPECT_EQ(Ask(Sci::SCI_STYLEGETBOLD, Sci::STYLE_DEFAULT), 1);
    View->SetColor(graphics::RGB(1, 2, 3));
    // Scintilla keeps red in the lowest byte, so RGB(1, 2, 3) reads back as 0x030201. Style 0 is
    // asked, not STYLE_DEFAULT, to see that the colour got through to a style used for text.
    EXPECT_EQ(Ask(Sci::SCI_STYLEGETBACK, 0), 0x030201);
}

TEST_F(MemoView, AFontFamilyTheSystemLacksIsDrawnInItsFixedFont)
{
    // QFontInfo gives the family that is really used, where the system font may carry only an
    // alias.
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    // Whether the last two families are installed depends on the machine, so the expected name is
    // worked out for each one below.
    for (const std::string& family : {std::string("No Such Family 7"), std::string("DejaVu Sans"), graphics::TFont().Name}) {
        graphics::TFont font;
        font.Name = family;
        View->SetFont(font);
        char drawn[128] = {};
        View->Editor()->SendScintilla(Sci::SCI_STYLEGETFONT, Sci::STYLE_DEFAULT, drawn);
        const bool exists = QFontDatabase::hasFamily(QString::fromStdString(family));
        EXPECT_EQ(QString(drawn), exists ? QString::fromStdString(family) : fixed) << family;
        EXPECT_TRUE(QFontDatabase::hasFamily(QString(drawn))) << family;
        EXPECT_EQ(View->Font().Name, family);  // the chosen name is kept
    }
}

TEST_F(MemoView, NonUniformTabStopsLineUpWithSpaces)
{
    Source.SetTabStops("4,7");
    Load("a\tb\tc\td\r\na   b  c  d\r\n\t\t\t\tx\r\n             x");
    Source.LineState(3);  // styling lays out the lines' stops
    // Byte 5 is the place just after c, hence 7 + 1 = 8.
    EXPECT_EQ(Source.ColumnOf(0, 5), 8);  // "a\tb\tc": c sits at column 7
    auto x = [&](int32_t line, int32_t byteColumn) {
        const long position = Ask(Sci::SCI_POSITIONFROMLINE, line) + byteColumn;
        return View->Editor()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, position);
    };
    for (const auto& [tabbed, spaced] : {std::pair{2, 4}, {4, 7}, {6, 10}})
        EXPECT_NEAR(x(0, tabbed), x(1, spaced), 1) << spaced;  // b, c, d at columns 4, 7, 10
    EXPECT_NEAR(x(2, 4), x(3, 13), 1);  // x at column 13
}

TEST_F(MemoView, WrapAtTheMarginBreaksAfterItsColumn)
{
    View->resize(1000, 400);
    std::string line;
    for (int i = 0; i < 60; ++i)
        line += "x ";
    // The line is 120 columns long with an x at each even column, so it has to wrap at 80.
    Load(line);
    View->SetOptions(View->Options() | moBreakWordAtMargin | moDrawMargin);
    View->SetMarginPos(80);
    View->SetWordWrap(true);
    QCoreApplication::sendPostedEvents();  // the layout gives the editor its width
    View->grab();                          // drawing wraps the lines
    auto y = [&](long position) { return View->Editor()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, position); };
    // The x at 76 ends at column 77 and stays on the first row; the x at 80 would start on the
    // margin itself and goes to the next row.
    EXPECT_EQ(y(76), y(0));  // words that end before the margin stay on the line
    EXPECT_GT(y(80), y(0));
    // The margin line stands 80 space widths to the right of the first character. It must fall
    // left of the engine's right margin, or it would be drawn outside the text.
    const long marginLine = View->Editor()->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0ul, 0l)
        + View->Editor()->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, std::string(80, ' ').c_str());
    EXPECT_LT(marginLine, View->Editor()->viewport()->width() - Ask(Sci::SCI_GETMARGINRIGHT));  // in the text area
}

TEST_F(MemoView, KeysRunTheMappingAndTypeText)
{
    Load("abc");
    Source.SetCaretPos({3, 0});
    Press(Qt::Key_Home);
    // Home took the caret from column 3 to 0, so this selects "a", and the x typed next replaces
    // it.
    Press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Source.SelectedText(), "a");
    Press(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_EQ(Text(), "xbc");
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(), "x\nbc");
    // The press carries a control character as its text. It must undo the line break alone and
    // type nothing. The caret is then back after x, so the q typed in overwrite mode below takes
    // the place of b.
    Press(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    EXPECT_EQ(Text(), "xbc");
    Press(Qt::Key_Insert);
    EXPECT_FALSE(InsertMode());
    Press(Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(Text(), "xqc");
    Press(Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier, "#");
    TPoint at;
    EXPECT_TRUE(View->BookmarkPos(3, at));
    EXPECT_EQ(Text(), "xqc");
}

TEST_F(MemoView, CtrlShiftDigitTogglesItsBookmarkAsQtReportsTheShiftedKey)
{
    // Qt names the shifted symbol of the digit key, and may give its text
    const std::pair<int, int> rows[] = {{Qt::Key_Exclam, 1}, {Qt::Key_At, 2},        {Qt::Key_NumberSign, 3},
                                        {Qt::Key_Dollar, 4}, {Qt::Key_Percent, 5},   {Qt::Key_AsciiCircum, 6},
                                        {Qt::Key_Ampersand, 7}, {Qt::Key_Asterisk, 8}, {Qt::Key_ParenLeft, 9},
                                        {Qt::Key_ParenRight, 10}, {Qt::Key_5, 5}};
    Load("abc\r\ndef");
    Source.SetSelection({0, 1}, {2, 1});
    for (const auto& [key, number] : rows) {
        TPoint at;
        // Qt's key codes for these symbols equal their character codes, so the key also gives its
        // text. The second press has none, and must clear the bookmark just the same.
        Press(key, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(key)));
        EXPECT_TRUE(View->BookmarkPos(number, at)) << number;
        EXPECT_EQ(at.Y, 1) << number;
        Press(key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(View->BookmarkPos(number, at)) << number;
    }
    EXPECT_EQ(Text(), "abc\r\ndef");
}

TEST_F(MemoView, KeysThatNoTableMapsAndThatDoNotTypeDoNothing)
{
    struct TRow {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
    } const rows[] = {
        {Qt::Key_X, Qt::AltModifier, "x"},                            // Alt+letter is a command key
        {Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, "X"},
        {Qt::Key_Q, Qt::MetaModifier, "q"},
        {Qt::Key_Exclam, Qt::ControlModifier, "!"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {Qt::Key_F7, Qt::NoModifier, ""},
        {Qt::Key_Tab, Qt::ControlModifier, "\t"},
        {Qt::Key_Return, Qt::ControlModifier, "\r"},
    };
    Load("abc");
    for (const TRow& row : rows) {
        // Selected anew for each row: a typed character would replace the "a", and a caret move
        // would drop the selection.
        Source.SetSelection({0, 0}, {1, 0});
        Press(row.Key, row.Modifiers, row.Text);
        EXPECT_EQ(Text(), "abc") << row.Key;
        EXPECT_EQ(Source.SelectedText(), "a") << row.Key;
    }
    Press(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, "e");  // AltGr on some systems types
    EXPECT_EQ(Text(), "ebc");
}

// A view that takes Ctrl+B for itself, as a host short-cut would.
class TClaimingView : public TDCMemo {
protected:
    // Returning true claims the key: it then neither runs a command nor types.
    bool PreviewKey(QKeyEvent* event) override
    {
        return event->key() == Qt::Key_B && (event->modifiers() & Qt::ControlModifier);
    }
};

TEST(MemoViewKeys, APreviewedKeyReachesNothingElse)
{
    TClaimingView view;
    view.MemoSource()->LoadFromBytes("text");
    QKeyEvent claimed(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, "\x02");
    QCoreApplication::sendEvent(view.Editor(), &claimed);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(view.Editor(), &typed);
    // Only the press with Ctrl was claimed. The plain b is typed at the caret, which a load leaves
    // at the start of the text.
    EXPECT_EQ(view.MemoSource()->SaveToBytes(), "btext");
}

// A click in either margin of the gutter names the line clicked, and nothing else happens;
// without a handler a click there selects the line, as the editor does.
TEST_F(MemoView, AClickInTheGutterNamesItsLine)
{
    std::string text;
    for (int line = 0; line < 20; ++line)
        text += "line " + std::to_string(line) + "\n";
    Load(text);
    View->resize(600, 600);  // room below the text
    // Margin 0 has no width without line numbers, so there would be nothing to click.
    View->SetOptions(View->Options() | moLineNumbers);
    std::vector<int32_t> clicked;
    View->SetOnGutterClick([&](TDCMemo* sender, int32_t line) {
        EXPECT_EQ(sender, View.get());
        clicked.push_back(line);
    });
    ClickMargin(View->Editor(), 1, 3);
    ClickMargin(View->Editor(), 0, 7);
    ClickMargin(View->Editor(), 1, 20);  // the empty line after the last break
    QWidget* area = View->Editor()->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(25, area->height() - 4));  // below the text
    EXPECT_EQ(clicked, (std::vector<int32_t>{3, 7, 20}));
    EXPECT_FALSE(Source.HasSelection());

    // With the handler gone the click reaches the editor, which selects the line together with its
    // break; the list must not grow.
    View->SetOnGutterClick(nullptr);
    ClickMargin(View->Editor(), 1, 5);
    EXPECT_EQ(clicked, (std::vector<int32_t>{3, 7, 20}));
    EXPECT_EQ(Source.SelectedText(), "line 5\n");
}

TEST_F(MemoView, TwoViewsShowOneText)
{
    TDCMemo second;
    second.SetMemoSource(&Source);
    Load("shared");
    // The second view was attached before the load and still shows its 6 bytes; the 5 inserted
    // ones make 11.
    EXPECT_EQ(second.Editor()->SendScintilla(Sci::SCI_GETLENGTH), 6);
    Source.InsertText("more ");
    EXPECT_EQ(second.Editor()->SendScintilla(Sci::SCI_GETLENGTH), 11);
    // The source names the view attached last. When that one leaves, it names the earlier view
    // again, and the leaving view falls back to an empty source of its own.
    EXPECT_EQ(Source.View(), &second);
    second.SetMemoSource(nullptr);
    EXPECT_EQ(Source.View(), View.get());
    EXPECT_EQ(second.MemoSource()->SaveToBytes(), "");
}

// The engine's own line moves go to the x it remembers of the caret: after typing and after
// a load, that is the caret's x once the view has drawn.
TEST_F(MemoView, TheEngineRemembersTheCaretsXOnceTheViewHasDrawn)
{
    Load("abcdef\nabcdef\nabcdef");
    Source.SetCaretPos({4, 0});
    // The load sends the caret from column 4 to the start. If the engine still remembered the old
    // x, the line move below would land in column 4 and not 0.
    Load("abcdef\nabcdef\nabcdef");
    View->grab();
    View->Editor()->SendScintilla(Sci::SCI_LINEDOWN);
    EXPECT_EQ(Source.CaretPos(), (TPoint{0, 1})) << "after the load";
    Source.InsertChar("a");
    Source.InsertChar("b");
    View->grab();
    View->Editor()->SendScintilla(Sci::SCI_LINEDOWN);
    EXPECT_EQ(Source.CaretPos(), (TPoint{2, 2})) << "after typing";
}

// A load, or a replacement of the whole text, shows the text's start from the top left.
TEST_F(MemoView, ANewTextShowsItsStart)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(size_t(i), 'x') + "\n";
    // Line i holds i characters, so the caret at {150, 150} stands at the end of its line, far
    // enough down and right to scroll both ways.
    const struct {
        const char* Name;
        std::function<void()> Replace;
    } rows[] = {
        {"a load", [&] { Load(text); }},
        {"the whole text replaced", [&] { Source.ReplaceText(text); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Load(text);
        Source.SetCaretPos({150, 150});
        View->grab();
        // Both offsets must be above zero first, or finding them at 0 after the replacement would
        // prove nothing.
        ASSERT_GT(Ask(Sci::SCI_GETFIRSTVISIBLELINE), 0);
        ASSERT_GT(Ask(Sci::SCI_GETXOFFSET), 0);
        row.Replace();
        EXPECT_EQ(Source.CaretPos(), (TPoint{0, 0}));
        EXPECT_EQ(Ask(Sci::SCI_GETFIRSTVISIBLELINE), 0);
        EXPECT_EQ(Ask(Sci::SCI_GETXOFFSET), 0);
    }
}

// A text with a very long line of short runs gets a position cache of about its runs,
// in every view of it; another text gives the default back.
TEST_F(MemoView, AVeryLongLineGetsAPositionCacheOfItsRuns)
{
    std::string longLine;
    while (longLine.size() < (4u << 20))
        longLine += "int a=b+c;";
    // Read before the long text is loaded, as the value to come back to at the end.
    const long defaultEntries = Ask(Sci::SCI_GETPOSITIONCACHE);
    // Ten bytes at a time, the line ends at 4194310 bytes, so each view must have at least 262144
    // cache entries.
    Load("short\n" + longLine + "\nshort");
    TDCMemo second;
    second.SetMemoSource(&Source);
    for (QsciScintillaBase* editor : {View->Editor(), second.Editor()})
        EXPECT_GE(editor->SendScintilla(Sci::SCI_GETPOSITIONCACHE), long(longLine.size() / 16));
    Load("short\nlines");
    EXPECT_EQ(Ask(Sci::SCI_GETPOSITIONCACHE), defaultEntries);
}

TEST(MemoViewLifetime, ASourceDestroyedFirstLeavesTheViewWorking)
{
    TDCMemo view;
    auto source = std::make_unique<TMemoSource>();
    view.SetMemoSource(source.get());
    source->LoadFromBytes("gone");
    // The source dies while the view is still attached to it. The view must then have a usable
    // source of its own, with nothing of the old text in it.
    source.reset();
    ASSERT_NE(view.MemoSource(), nullptr);
    view.MemoSource()->InsertText("own");
    EXPECT_EQ(view.MemoSource()->SaveToBytes(), "own");
}

} // namespace
