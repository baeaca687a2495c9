// Tests of the text view, by concern: preferences and their settings, location marks,
// keys the host takes, and printing with its options dialog.
#include "tests/editor_window/WindowFixtures.h"
#include "tests/support/DialogDriving.h"

#include "platform/graphics/QtGraphics.h"
#include "platform/memo/Printers.h"

#include <QCheckBox>
#include <QPushButton>

#include <QCoreApplication>
#include <Qsci/qsciscintillabase.h>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <functional>
#include <vector>

using preferences::TTextEditorPreferences;
using window_test::WindowTest;

namespace {

using TextViewPreferences = WindowTest;
using TextViewMarks = WindowTest;
using TextViewKeys = WindowTest;

// One Boolean preference and the control setting it drives.
struct TPreferenceRow {
    // Shown through SCOPED_TRACE, so a failed expectation inside the shared loop names the row it
    // came from.
    const char* Name;
    // A pointer to member lets one loop write a different field per row, as
    // preferences.*row.Field.
    bool TTextEditorPreferences::*Field;
    // Reads the setting back from the view. It is a std::function rather than a bit because the
    // settings live behind different accessors, and WordWrap and InsertMode are not option bits at
    // all.
    std::function<bool(const TTextView&)> Setting;
    // Set where the control's bit means the opposite of the preference. It defaults to false, so
    // ordinary rows leave it out.
    bool Inverted = false;
};

// The three makers below differ in the option set they ask. Each returned lambda holds its bit by
// value, so it stays valid in the static table after the maker has returned.
std::function<bool(const TTextView&)> Option(memo::TMemoOption bit)
{
    return [bit](const TTextView& view) { return view.HasOption(bit); };
}
// Tests the bit in the whole editing mask; the comparison with 0 turns the masked value into a
// plain bool.
std::function<bool(const TTextView&)> Editing(memo::TStringsOption bit)
{
    return [bit](const TTextView& view) { return (view.StringsOptions() & bit) != 0; };
}
std::function<bool(const TTextView&)> Printing(memo::TPrintOption bit)
{
    return [bit](const TTextView& view) { return (view.PrintOptions() & bit) != 0; };
}

// A new Boolean preference needs a row here to be covered by the loop test. The InsertMode row
// ignores its view, because that state is read from a static member of TTextView and not from one
// view.
const TPreferenceRow PreferenceRows[] = {
    {"AutoIndentMode", &TTextEditorPreferences::AutoIndentMode, Editing(memo::soAutoIndent)},
    {"SmartTab", &TTextEditorPreferences::SmartTab, Editing(memo::soSmartTab)},
    {"BackspaceUnindents", &TTextEditorPreferences::BackspaceUnindents, Editing(memo::soBackUnindents)},
    {"ShowLineNumbers", &TTextEditorPreferences::ShowLineNumbers, Option(memo::moLineNumbers)},
    {"GroupUndo", &TTextEditorPreferences::GroupUndo, Editing(memo::soGroupUndo)},
    {"CursorBeyondEOF", &TTextEditorPreferences::CursorBeyondEOF, Editing(memo::soBeyondFileEnd)},
    {"CursorBeyondEOL is the inverted one", &TTextEditorPreferences::CursorBeyondEOL, Editing(memo::soLimitEOL), true},
    {"PersistentBlocks", &TTextEditorPreferences::PersistentBlocks, Editing(memo::soPersistentBlocks)},
    {"OverwriteBlocks", &TTextEditorPreferences::OverwriteBlocks, Editing(memo::soOverwriteBlocks)},
    {"DoubleClickLine", &TTextEditorPreferences::DoubleClickLine, Option(memo::moDblClickLine)},
    {"FindTextAtCursor", &TTextEditorPreferences::FindTextAtCursor, Editing(memo::soFindTextAtCursor)},
    {"UseSyntaxHighlighting", &TTextEditorPreferences::UseSyntaxHighlighting, Option(memo::moColorSyntax)},
    {"OverwriteCursorAsBlock", &TTextEditorPreferences::OverwriteCursorAsBlock, Option(memo::moOverwriteCaret)},
    {"UseTabCharacter", &TTextEditorPreferences::UseTabCharacter, Editing(memo::soUseTabCharacter)},
    {"CursorOnTabs", &TTextEditorPreferences::CursorOnTabs, Editing(memo::soCursorOnTabs)},
    {"OptimalFill", &TTextEditorPreferences::OptimalFill, Editing(memo::soOptimalFill)},
    {"DisableDragging", &TTextEditorPreferences::DisableDragging, Option(memo::moDisableDrag)},
    {"UseSpecialSymbols", &TTextEditorPreferences::UseSpecialSymbols, Option(memo::moDrawSpecialSymbols)},
    {"WordWrap", &TTextEditorPreferences::WordWrap, [](const TTextView& view) { return view.WordWrap(); }},
    {"WrapAtMargin", &TTextEditorPreferences::WrapAtMargin, Option(memo::moBreakWordAtMargin)},
    {"VisibleMargin", &TTextEditorPreferences::VisibleMargin, Option(memo::moDrawMargin)},
    {"InsertMode", &TTextEditorPreferences::InsertMode, [](const TTextView&) { return TTextView::InsertModeState(); }},
    {"PrintHeader", &TTextEditorPreferences::PrintHeader, Printing(memo::poPrintHeader)},
    {"PrintLineNumbers", &TTextEditorPreferences::PrintLineNumbers, Printing(memo::poLineNumbers)},
    {"PrintSyntax", &TTextEditorPreferences::PrintSyntax, Printing(memo::poPrintSyntax)},
    {"PrintInColour", &TTextEditorPreferences::PrintInColour, Printing(memo::poInColor)},
    {"ShowPrintProgress", &TTextEditorPreferences::ShowPrintProgress, Printing(memo::poShowProgress)},
    {"WrapLinesForPrinting", &TTextEditorPreferences::WrapLinesForPrinting, Printing(memo::poWrapLines)},
};

} // namespace

// Writes each field, assigns the whole preferences object to the view and reads the matching
// setting back through the row's accessor.
TEST_F(TextViewPreferences, EachBooleanPreferenceDrivesItsSetting)
{
    // One object serves the whole table and each row leaves its field true, so later rows are
    // assigned with the earlier preferences still switched on.
    TTextEditorPreferences preferences;
    for (const TPreferenceRow& row : PreferenceRows) {
        SCOPED_TRACE(row.Name);
        // Whatever the setting was at the start, these three values force a change both from on to
        // off and from off to on. Code that could set a bit but not clear it would fail at the
        // second value.
        for (const bool value : {true, false, true}) {
            preferences.*row.Field = value;
            View().AssignPreferences(preferences);
            // The inequality flips the expectation for inverted rows: CursorBeyondEOL set to true
            // gives true != true, so soLimitEOL must be off; set to false it must be on.
            EXPECT_EQ(row.Setting(View()), value != row.Inverted);
        }
    }
}

TEST_F(TextViewPreferences, ValuesAreTakenAndTheGutterCarriesTheLineNumbers)
{
    TTextEditorPreferences preferences;
    preferences.Font.Name = "DejaVu Sans Mono";
    preferences.Font.SetSize(13);
    preferences.BlockIndent = 3;
    preferences.MarginWidth = 72;
    preferences.TabStops = "2,6";
    preferences.WindowColor = graphics::RGB(1, 2, 3);
    preferences.PrintIndent = 1.5;
    // Switched on before the assignment, so the check below shows that AssignPreferences leaves
    // this bit alone while it sets the other print bits.
    View().SetPrintOptions(View().PrintOptions() | memo::poPrintSel);
    View().AssignPreferences(preferences);

    EXPECT_EQ(View().Font(), preferences.Font);
    EXPECT_EQ(View().BlockIndent(), 3);
    EXPECT_EQ(View().MarginPos(), 72);
    EXPECT_EQ(View().TabStops(), "2,6");
    EXPECT_EQ(View().Color(), graphics::RGB(1, 2, 3));
    // The preference is in inches and the view's value in pixels: at 96 dots per inch, 1.5 becomes
    // 144. Rounding here must match the view's own.
    EXPECT_EQ(View().PrintIndent(), int32_t(std::lround(1.5 * View().logicalDpiX())));
    EXPECT_TRUE(View().PrintOptions() & memo::poPrintSel) << "the selection flag is not a preference";
    // Neither gutter option has a row in the preference table, yet both must be on after an
    // assignment.
    EXPECT_TRUE(View().HasOption(memo::moDrawGutter));
    EXPECT_TRUE(View().HasOption(memo::moLineNumbersOnGutter));
    // The view keeps the whole set, not just the settings derived from it; the dialogs tested
    // further down edit this member.
    EXPECT_TRUE(View().Preferences == preferences);
}

// A mark's picture and its text style are two separate registrations joined by the same name, so
// both are looked up by that name.
TEST_F(TextViewMarks, EachKindHasItsPictureAndItsLook)
{
    const struct {
        const char* Name;
        graphics::TColor Font, Back;
    } kinds[] = {
        {"BreakPoint", graphics::clWindow, graphics::RGB(255, 0, 0)},
        {"ExecutionPoint", graphics::clWindow, graphics::RGB(0, 0, 255)},
        {"Error line", graphics::clWindow, graphics::RGB(128, 0, 0)},
        {"Disabled breakpoint", graphics::RGB(255, 0, 0), graphics::RGB(0, 255, 0)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const int32_t image = View().IndexOfGutterImage(kind.Name);
        // Asserted rather than expected, because a negative index would be passed on to
        // GutterImage on the next line; the style index below is guarded for the same reason.
        ASSERT_GE(image, 0);
        EXPECT_FALSE(View().GutterImage(image).Picture.isNull());
        EXPECT_EQ(View().GutterImage(image).BookmarkIndex, -1);
        const int32_t style = View().IndexOfTextStyle(kind.Name);
        ASSERT_GE(style, 0);
        const memo::TTextStyle& look = View().TextStyle(style);
        EXPECT_EQ(look.FontColor, kind.Font);
        EXPECT_EQ(look.BackColor, kind.Back);
        EXPECT_EQ(look.FontStyle, 0);
        EXPECT_FALSE(look.UseMemoFont);
        EXPECT_FALSE(look.UseMemoColor);
    }
}

namespace {

// The mark whose line style a line shows, or "" for none.
std::string LookOf(TTextView& view, int32_t line)
{
    // A line's style number is the style's index plus one, which leaves 0 free for no style:
    // number 1 is TextStyle(0).
    const int32_t style = view.MemoSource()->LineStyle(line);
    return style == 0 ? "" : view.TextStyle(style - 1).Name;
}

} // namespace

TEST_F(TextViewMarks, SetAndClearEachKindOnItsLine)
{
    SetText("a\nb\nc\nd\n");
    View().SetBreakpoint(0);
    View().SetExecutionPoint(1);
    View().SetErrorLine(2);
    View().SetMark("Disabled breakpoint", 3);
    EXPECT_TRUE(View().HasBreakpoint(0));
    EXPECT_TRUE(View().HasExecutionPoint(1));
    EXPECT_TRUE(View().HasErrorLine(2));
    EXPECT_EQ(LookOf(View(), 0), "BreakPoint");
    EXPECT_EQ(LookOf(View(), 1), "ExecutionPoint");
    EXPECT_EQ(LookOf(View(), 2), "Error line");
    EXPECT_EQ(LookOf(View(), 3), "Disabled breakpoint");

    View().ClearBreakpoint(0);
    // The execution point and the error line are cleared without a line number, since the view
    // holds at most one of each.
    View().ClearExecutionPoint();
    View().ClearErrorLine();
    View().ClearBreakpoint(3);  // takes the disabled breakpoint too
    for (int32_t line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        // Picture and colour are stored separately on a line, so both are checked: one could be
        // left behind when the other is cleared.
        EXPECT_EQ(Source().LineImages(line), 0);
        EXPECT_EQ(LookOf(View(), line), "");
    }
}

TEST_F(TextViewMarks, OutsideTheTextOrUnderAnUnknownNameNothingHappens)
{
    SetText("a\nb");
    for (const int32_t line : {-1, 2, 1000}) {
        View().SetBreakpoint(line);
        View().SetErrorLine(line);
        View().SetExecutionPoint(line);
        EXPECT_FALSE(View().HasBreakpoint(line));
    }
    View().SetMark("No such mark", 0);
    EXPECT_EQ(Source().LineImages(0), 0);
    EXPECT_EQ(Source().LineStyle(0), 0);
}

TEST_F(TextViewMarks, MarksMoveWithTheirLinesOnEdits)
{
    SetText("0\n1\n2\n3\n4\n5\n6\n");
    View().SetBreakpoint(3);
    View().SetErrorLine(5);
    Source().SetCaretPos({0, 0});
    Source().InsertText("new\nnew\n");
    EXPECT_TRUE(View().HasBreakpoint(5));
    EXPECT_TRUE(View().HasErrorLine(7));
    EXPECT_FALSE(View().HasBreakpoint(3));
    Source().SetCaretPos({1, 5});
    Source().InsertChar("x");  // typing on the line keeps its mark and its look
    EXPECT_TRUE(View().HasBreakpoint(5));
    EXPECT_EQ(LookOf(View(), 5), "BreakPoint");
    Source().SetCaretPos({0, 1});
    Source().DeleteLine();
    EXPECT_TRUE(View().HasBreakpoint(4));
    EXPECT_TRUE(View().HasErrorLine(6));
}

TEST_F(TextViewMarks, ClearingABreakpointBringsBackTheMarkThatStays)
{
    SetText("0\n1\n2\n3\n4\n");
    View().SetExecutionPoint(2);
    View().SetBreakpoint(2);
    EXPECT_EQ(LookOf(View(), 2), "BreakPoint");
    Source().SetCaretPos({0, 0});
    // The breakpoint is already set, so the three calls clear it, set it and clear it again. The
    // uncovered mark has to survive more than one round.
    View().ToggleBreakpoint(2);
    View().ToggleBreakpoint(2);
    View().ToggleBreakpoint(2);
    EXPECT_FALSE(View().HasBreakpoint(2));
    EXPECT_EQ(LookOf(View(), 2), "ExecutionPoint");
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{0, 2})) << "the execution point is set again";

    View().SetErrorLine(4);
    View().SetBreakpoint(4);
    View().ClearBreakpoint(4);
    EXPECT_EQ(LookOf(View(), 4), "Error line");
    EXPECT_TRUE(View().HasErrorLine(4));
}

TEST_F(TextViewMarks, OneExecutionPointAndOneErrorLine)
{
    SetText("0\n1\n2\n3\n4\n");
    View().SetBreakpoint(1);
    View().SetExecutionPoint(1);
    View().SetExecutionPoint(3);
    EXPECT_FALSE(View().HasExecutionPoint(1));
    EXPECT_TRUE(View().HasExecutionPoint(3));
    EXPECT_EQ(LookOf(View(), 1), "BreakPoint") << "the breakpoint's colour comes back";

    View().SetErrorLine(1);
    View().SetErrorLine(2);
    EXPECT_FALSE(View().HasErrorLine(1));
    EXPECT_EQ(LookOf(View(), 1), "BreakPoint");
    View().SetErrorLine(3);
    View().ClearErrorLine();
    EXPECT_EQ(LookOf(View(), 3), "ExecutionPoint") << "the execution point is set again";
}

TEST_F(TextViewMarks, ClearAllBreakpointsKeepsTheOtherMarks)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line\n";
    SetText(text);
    for (const int32_t line : {0, 7, 20, 49})
        View().SetBreakpoint(line);
    View().SetMark("Disabled breakpoint", 30);
    View().SetExecutionPoint(10);
    View().SetErrorLine(40);
    // Puts a breakpoint over the error line, so clearing them all must also restore the look
    // underneath.
    View().SetBreakpoint(40);
    View().ClearAllBreakpoints();
    for (int32_t line = 0; line < 50; ++line)
        EXPECT_FALSE(View().HasBreakpoint(line) || View().HasMark("Disabled breakpoint", line)) << line;
    EXPECT_EQ(LookOf(View(), 10), "ExecutionPoint");
    EXPECT_EQ(LookOf(View(), 40), "Error line");
}

TEST_F(TextViewMarks, TheExecutionPointScrollsOnlyWhenItsLineIsOutOfView)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + "\n";
    SetText(text);
    Window->resize(400, 300);
    Window->show();
    // Read after the window has its size and is shown, since the expected top lines are worked out
    // from the page height.
    const int32_t page = Source().PageLines();
    ASSERT_GT(page, 3);
    View().SetExecutionPoint(2);
    EXPECT_EQ(Source().WindowTopLine(), 0);
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{0, 2}));
    View().SetExecutionPoint(300);
    // Half a page of lines stays above the mark, by integer division: with a page of 15 lines the
    // top line is 300 - 7 = 293.
    EXPECT_EQ(Source().WindowTopLine(), 300 - page / 2);
    View().SetErrorLine(301);  // the error line is centred always
    EXPECT_EQ(Source().WindowTopLine(), 301 - page / 2);
}

namespace {

// sendEvent delivers straight to the inner editor and returns once it is handled, so a caller can
// check the result at once, without focus or an event loop.
void PressKey(TTextView& view, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(view.Editor(), &press);
}

} // namespace

TEST_F(TextViewKeys, AKeyTheHostTakesIsNotTyped)
{
    window_test::Host().UIServices().AddShortCut({Qt::Key_Q}, "Client:NoSuchProcess");
    SetText("");
    PressKey(View(), Qt::Key_Q, "q");
    // KeyHandled reports on the latest key press: true after Q, which has a shortcut, and false
    // again after B, which has none.
    EXPECT_TRUE(View().KeyHandled);
    EXPECT_EQ(Source().SaveToBytes(), "");
    PressKey(View(), Qt::Key_B, "b");
    EXPECT_FALSE(View().KeyHandled);
    EXPECT_EQ(Source().SaveToBytes(), "b");
}

// An input method's commit right after a key the host took is that key's character: only
// that one commit of that key's text is dropped.
TEST_F(TextViewKeys, AnInputMethodCommitOfTheKeyTheHostTookIsNotTyped)
{
    window_test::Host().UIServices().AddShortCut({Qt::Key_Q}, "Client:NoSuchProcess");
    struct TStep {
        int Key;            // 0: an input method's commit of Text
        const char* Text;
    };
    // In the third row the commit of "x" is typed and also ends the wait for the claimed key, so
    // the "q" after it is typed too, giving "xq". In the fourth, the ordinary B ends that wait.
    const struct {
        const char* Case;
        std::vector<TStep> Steps;
        const char* Typed;
    } rows[] = {
        {"the commit of the claimed key", {{Qt::Key_Q, "q"}, {0, "q"}}, ""},
        {"only the first commit after it", {{Qt::Key_Q, "q"}, {0, "q"}, {0, "q"}}, "q"},
        {"a commit of other text", {{Qt::Key_Q, "q"}, {0, "x"}, {0, "q"}}, "xq"},
        {"a commit after an ordinary key", {{Qt::Key_Q, "q"}, {Qt::Key_B, "b"}, {0, "q"}}, "bq"},
        {"a commit with no key before", {{0, "q"}}, "q"},
    };
    for (const auto& row : rows) {
        SetText("");
        for (const TStep& step : row.Steps) {
            if (step.Key) {
                PressKey(View(), step.Key, step.Text);
                continue;
            }
            QInputMethodEvent commit;
            commit.setCommitString(step.Text);
            QCoreApplication::sendEvent(View().Editor(), &commit);
        }
        EXPECT_EQ(Source().SaveToBytes(), row.Typed) << row.Case;
    }
}

using TextViewPrinting = WindowTest;

TEST_F(TextViewPrinting, PrintingTheWholeTextRestoresTheSelectionFlagAndTheTitle)
{
    memo::SetCurrentPrinterName(memo::PdfPrinterName);
    const std::string pdf = Path("out.pdf");
    memo::SetPdfFileName(pdf);
    SetText("int main(void) { return 0; }\n");
    Source().SetDocumentName("doc.c");
    // Asks for the selection while nothing is selected. The print must still cover the whole text,
    // and the flag must be back afterwards.
    View().SetPrintOptions(View().PrintOptions() | memo::poPrintSel);
    View().PrintDocument("Title");
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty output.
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0) << "printed without a selection";
    EXPECT_TRUE(View().PrintOptions() & memo::poPrintSel);
    EXPECT_EQ(Source().DocumentName(), "doc.c");
}

namespace {

// The output of a poppler tool; empty when it cannot run.
QByteArray PopplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished is false both when the tool could not start and when it runs past 20
    // seconds; a nonzero exit code counts as failure too.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

TEST_F(TextViewPrinting, PageIsWhiteBehindTheColouredTextAndItsHeaderNamesTheFile)
{
    WriteFile("page.c", "int main(void)\n{\n    return 0; /* done */\n}\n");
    ASSERT_TRUE(Window->LoadFile(Path("page.c")));
    // If the window were white, the pixel count below would take blank paper for printed
    // background.
    ASSERT_NE(View().Color(), graphics::clWhite) << "the screen's colour differs from the paper's";
    memo::SetCurrentPrinterName(memo::PdfPrinterName);
    const QString pdf = QString::fromStdString(Path("page.pdf"));
    memo::SetPdfFileName(pdf.toStdString());
    View().SetPrintOptions(View().PrintOptions() | memo::poPrintHeader | memo::poPrintSyntax | memo::poInColor);
    View().PrintDocument("");

    const QByteArray text = PopplerOutput("pdftotext", {"-layout", pdf, "-"});
    if (text.isEmpty())
        GTEST_SKIP() << "poppler's tools are not installed";
    const QString header = QString::fromUtf8(text).section('\n', 0, 0);
    EXPECT_TRUE(header.startsWith("page.c ")) << header.toStdString();
    EXPECT_TRUE(text.contains("return 0;"));

    const QString image = QString::fromStdString(Path("page"));
    // The tool writes its picture to a file, so the returned output is not used. With -singlefile
    // the name gets ".png" and no page number, which is the name opened next. The low resolution
    // keeps the pixel loop short.
    PopplerOutput("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, image});
    const QImage page(image + ".png");
    ASSERT_FALSE(page.isNull());
    const QColor screen = graphics::ToQColor(View().Color());
    int64_t screenColoured = 0, inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // The comparison adds 1 for an exact match with the window's colour; the next line
            // counts pixels in the darker half of the 0 to 255 lightness range as ink.
            screenColoured += pixel.rgb() == screen.rgb();
            inked += pixel.lightness() < 128;
        }
    EXPECT_EQ(screenColoured, 0) << "the window's background was printed";
    EXPECT_GT(inked, 0) << "the text was printed";
}

TEST_F(TextViewPrinting, TheOptionsDialogChangesNothingWhenCancelledAndPrintsFromItsPrintButton)
{
    memo::SetCurrentPrinterName(memo::PdfPrinterName);
    const std::string pdf = Path("dialog.pdf");
    memo::SetPdfFileName(pdf);
    SetText("a\nb\n");
    const memo::TPrintOptions before = View().PrintOptions();
    // Set up before PrintWithOptions, which does not return until its dialog is closed. The box is
    // ticked before Cancel, so a dialog that applied changes at once would be caught.
    WhenModal([](QWidget* dialog) {
        Control<QCheckBox>(dialog, "LineNumbersCheck")->setChecked(true);
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_FALSE(View().PrintWithOptions(""));
    EXPECT_EQ(View().PrintOptions(), before);
    EXPECT_FALSE(View().Preferences.PrintLineNumbers);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));

    WhenModal([](QWidget* dialog) {
        Control<QCheckBox>(dialog, "LineNumbersCheck")->setChecked(true);
        Control<QPushButton>(dialog, "PrintButton")->click();
    });
    EXPECT_TRUE(View().PrintWithOptions(""));
    // Printing from the dialog stores the choice in the view's preferences and puts it into effect
    // in the print options, unlike the preferences dialog in the next test.
    EXPECT_TRUE(View().Preferences.PrintLineNumbers);
    EXPECT_TRUE(View().PrintOptions() & memo::poLineNumbers);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(TextViewPreferences, ThePreferencesDialogEditsTheViewsCopyOnly)
{
    // Starts the view from the shared set, so that afterwards a difference in SmartTab between the
    // two comes from the dialog.
    View().AssignPreferences(preferences::SharedPreferences());
    const memo::TStringsOptions before = View().StringsOptions();
    WhenModal([](QWidget* dialog) {
        Control<QCheckBox>(dialog, "SmartTabCheck")->setChecked(true);
        Control<QPushButton>(dialog, "Cancel")->click();
    });
    EXPECT_FALSE(View().EditPreferences());
    EXPECT_FALSE(View().Preferences.SmartTab);

    WhenModal([](QWidget* dialog) {
        Control<QCheckBox>(dialog, "SmartTabCheck")->setChecked(true);
        Control<QPushButton>(dialog, "OK")->click();
    });
    EXPECT_TRUE(View().EditPreferences());
    EXPECT_TRUE(View().Preferences.SmartTab);
    EXPECT_FALSE(preferences::SharedPreferences().SmartTab);
    // OK changes the view's Preferences member but not the control: the editing options stay as
    // they were until AssignPreferences is called.
    EXPECT_EQ(View().StringsOptions(), before) << "the caller applies them";
}
