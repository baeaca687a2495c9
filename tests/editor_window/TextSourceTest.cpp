// Tests of the window's text source, by concern: names at the cursor, line search and go
// to line, editing with the program's dialogs, and the language and scheme setups.
#include "tests/editor_window/WindowFixtures.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FileSizeLimit.h"

#include "dialogs/ReplaceForm.h"
#include "dialogs/SearchForm.h"
#include "languages/dcSyntaxFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>

using window_test::WindowTest;

namespace {

using TextSourceNames = WindowTest;
using TextSourceLines = WindowTest;
using TextSourceEditing = WindowTest;

} // namespace

// Points are column first, then line, both from 0. Column 14 of the first line is inside "dir":
// the name spans ":" and ".", though both are default delimiters. The selection from column 5 to
// 12 covers " second" with its leading space, which is trimmed.
TEST_F(TextSourceNames, NameAtTheCursorReadsPathsWholeAndTakesAOneLineSelection)
{
    SetText("#include C:\\dir\\file.h\nfirst second\nthird\nfourth\n");
    const struct {
        const char* Pins;
        memo::TPoint Anchor, Caret;
        const char* Name;
    } cases[] = {
        {"a path with the default delimiters", {14, 0}, {14, 0}, "C:\\dir\\file.h"},
        {"a word", {2, 1}, {2, 1}, "first"},
        {"a one-line selection, trimmed", {5, 1}, {12, 1}, "second"},
        {"a line and the start of the next", {0, 2}, {0, 3}, "third"},
        {"three lines: the word at the cursor", {0, 1}, {3, 3}, "fourth"},
    };
    const std::string delimiters = Source().Delimeters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pins);
        Source().SetSelection(c.Anchor, c.Caret);
        EXPECT_EQ(Source().NameAtCursor(), c.Name);
        // Reading a path must leave the source's delimiters as they were, or later word operations
        // would split text differently.
        EXPECT_EQ(Source().Delimeters(), delimiters);
    }
    // One word of 300 characters, to show that the name is cut at 255.
    SetText(std::string(300, 'w'));
    EXPECT_EQ(Source().NameAtCursor().size(), 255u) << "a short text";
}

TEST_F(TextSourceLines, TheLineSearchAnswersEachMatchingLineOnce)
{
    SetText("zero\none\nfoo two foo\nthree\nfour\n  five\nsix\nfoofoo\nFOO\n");
    const struct {
        const char* Pins;
        const char* Text;
        bool CaseSensitive, WholeWords, Regular;
        std::vector<int32_t> Lines;
    } cases[] = {
        {"two matches on line 3 count once", "foo", true, false, false, {3, 8}},
        {"ignoring case", "foo", false, false, false, {3, 8, 9}},
        {"whole words", "foo", false, true, false, {3, 9}},
        {"a regular expression", "^f", true, false, true, {3, 5, 8}},
        {"a match before the last one's column", "e", true, false, false, {1, 2, 4, 6}},
        {"nothing for an empty text", "", false, false, false, {}},
        {"none", "absent", false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pins);
        std::vector<int32_t> lines;
        // FindFirstLine starts the search with its options and FindNextLine goes on from there; -1
        // ends it.
        for (int32_t line = Source().FindFirstLine(c.Text, c.CaseSensitive, c.WholeWords, c.Regular); line != -1;
             line = Source().FindNextLine())
            lines.push_back(line);
        EXPECT_EQ(lines, c.Lines);
        // A finished search stays finished: asking once more does not start again from the top.
        EXPECT_EQ(Source().FindNextLine(), -1);
    }
}

TEST_F(TextSourceLines, GoToLineKeepsTheColumnAndIgnoresMissingLines)
{
    SetText("abcdef\nabcdef\nabcdef");
    Source().SetCaretPos({3, 0});
    EXPECT_TRUE(Source().GoToLine(2));
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{3, 2}));
    EXPECT_FALSE(Source().GoToLine(3));
    EXPECT_FALSE(Source().GoToLine(-1));
    // Both refused calls leave the caret where the successful one put it.
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{3, 2}));
}

namespace {

// Types the number into the open go-to-line dialog and presses the button; records the
// number the box showed when it opened.
void AnswerGoTo(const QString& typed, const char* button, QStringList& shown)
{
    // Has to be set up before the dialog opens, since the call that opens it returns only after it
    // is closed. The answer runs after this function has returned: the typed text and the button
    // name are copied, while the caller's list is taken by reference and must still exist then.
    WhenModal([=, &shown](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("LineNumberEdit");
        shown << edit->text();
        edit->setText(typed);
        dialog->findChild<QPushButton*>(button)->click();
    });
}

} // namespace

TEST_F(TextSourceLines, TheGoToLineDialogGoesToTheLastLineForALineBeyondTheEnd)
{
    // The break after "4" makes an empty fifth line, Y 4. The dialog counts from 1 and the caret
    // from 0, so "5" goes to 4 and "3" to 2. "99" and "6" end at 4, and "0" goes to the first
    // line.
    SetText("1\n2\n3\n4\n");
    const struct {
        const char* Typed;
        int32_t Line;
    } rows[] = {{"99", 4}, {"6", 4}, {"5", 4}, {"3", 2}, {"0", 0}};
    for (const auto& row : rows) {
        // Set anew for each row, so the box opens with "2", the caret's line counted from 1.
        Source().SetCaretPos({0, 1});
        QStringList shown;
        AnswerGoTo(row.Typed, "OK", shown);
        Source().GoToLineDialog();
        EXPECT_EQ(shown, QStringList{"2"}) << row.Typed << ": asked once";
        EXPECT_EQ(Source().CaretPos().Y, row.Line) << row.Typed;
    }

    Source().SetCaretPos({0, 2});
    QStringList shown;
    AnswerGoTo("1", "Cancel", shown);
    Source().GoToLineDialog();
    EXPECT_EQ(shown, QStringList{"3"});
    EXPECT_EQ(Source().CaretPos().Y, 2) << "Cancel leaves the caret";

    // Emptied because the callback appends to the list.
    shown.clear();
    AnswerGoTo("1", "OK", shown);
    Window->GotoLineFromParams("");  // no "NewLineNumber": the dialog
    EXPECT_EQ(Source().CaretPos().Y, 0);
}

TEST_F(TextSourceEditing, LeftAtTheLineStartGoesUpOnlyWithTheLineEndLimit)
{
    SetText("one\ntwo\nthree\nfour\nfive\n");
    const struct {
        bool Limit;
        memo::TPoint From, To;
    } cases[] = {
        {true, {0, 4}, {4, 3}},
        {false, {0, 4}, {0, 4}},
        {true, {0, 0}, {0, 0}},
        {true, {2, 4}, {1, 4}},
        {false, {2, 4}, {1, 4}},
    };
    for (const auto& c : cases) {
        // Names the case by its start as line and column: {2, 4} shows as 42.
        SCOPED_TRACE(c.From.Y * 10 + c.From.X);
        Source().SetStringsOptions(c.Limit ? memo::TStringsOptions(memo::soLimitEOL) : 0);
        Source().SetCaretPos(c.From);
        Source().MoveCaret(memo::TMovement::Left);
        EXPECT_EQ(Source().CaretPos(), c.To);
    }
}

TEST_F(TextSourceEditing, BlockOperationsRunWithoutTheLineEndLimitAndEnterBeyondTheEnd)
{
    const std::function<void(TTextSource&)> limited[] = {
        [](TTextSource& s) { s.QuoteBlock(); },
        [](TTextSource& s) { s.IndentBlock(); },
        [](TTextSource& s) { s.UnindentBlock(); },
        [](TTextSource& s) { s.TabKey(); },
    };
    SetText("  a\n  b\n");
    for (const auto& operation : limited) {
        // Set again for each operation, with a second option beside the limit, so that a loss of
        // either one would show. The text is not reset between the rounds, as only the options are
        // compared here.
        Source().SetStringsOptions(memo::soLimitEOL | memo::soAutoIndent);
        Source().SetSelection({0, 0}, {3, 1});
        operation(Source());
        EXPECT_EQ(Source().StringsOptions(), memo::soLimitEOL | memo::soAutoIndent) << "the option comes back";
    }
    SetText("  a\n  b\n");
    // The selection ends inside the second line, and both lines get the quote sign.
    Source().SetSelection({0, 0}, {3, 1});
    Source().SetStringsOptions(memo::soLimitEOL);
    Source().QuoteBlock();
    EXPECT_EQ(Source().SaveToBytes(), ">  a\n>  b\n");

    SetText("x");
    Source().SetStringsOptions(0);
    // The insert mode is shared by the text views and does not belong to this source, so the test
    // puts it back at its end for the tests after it.
    TTextView::SetInsertModeState(false);
    Source().SetCaretPos({1, 0});
    Source().LineBreak();  // overwrite mode on the last line: a new line only beyond the end
    EXPECT_EQ(Source().SaveToBytes(), "x\n");
    EXPECT_EQ(Source().StringsOptions(), 0u);
    TTextView::SetInsertModeState(true);
}

TEST_F(TextSourceEditing, FindAndReplaceUseTheProgramsDialogs)
{
    // The cast checks the class of the dialog; the dialog itself lives only to the end of this
    // statement.
    EXPECT_NE(dynamic_cast<TSearchDialog*>(Source().CreateSearchDialog().get()), nullptr);
    EXPECT_NE(dynamic_cast<TReplaceDialog*>(Source().CreateReplaceDialog().get()), nullptr);
    Source().SetReadOnly(true);
    // A text that cannot be changed offers no replace dialog, but it can still be searched.
    EXPECT_EQ(Source().CreateReplaceDialog(), nullptr);
    EXPECT_NE(Source().CreateSearchDialog(), nullptr);
}

TEST_F(TextSourceEditing, EachTextSearchesWithSettingsOfItsOwn)
{
    SetText("alpha beta\nbeta\n");
    TTextSource other;
    // Three different texts are in play: this source's, the window source's and the shared one. A
    // setting that leaked from one to another would overwrite a value checked below.
    other.SearchOptions().TextToFind = "other";
    memo::SharedSearchOptions().TextToFind = "shared";
    // Prepared before Find, which does not return until its dialog is closed.
    WhenModal([](QWidget* dialog) {
        Control<QLineEdit>(dialog, "SearText")->setText("beta");
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    Source().Find();
    EXPECT_EQ(Source().SelectedText(), "beta");
    EXPECT_EQ(Source().SearchOptions().TextToFind, "beta");
    EXPECT_EQ(other.SearchOptions().TextToFind, "other");
    EXPECT_EQ(memo::SharedSearchOptions().TextToFind, "shared");
    // Find stopped at "beta" on the first line. The next match is the one on the second line, and
    // the caret ends behind it at column 4.
    Source().SearchAgain();
    EXPECT_EQ(Source().CaretPos(), (memo::TPoint{4, 1})) << "search again goes on with the text's settings";
}

TEST_F(TextSourceEditing, NewSourceDefaults)
{
    // Made directly, without a window, so it shows the plain defaults.
    TTextSource source;
    EXPECT_EQ(source.Delimeters(), "{}+-/*():=,;><$.#[]^@&~|%'\"");
    // The backslash is left out of the delimiters, so it does not split a path into words.
    EXPECT_EQ(source.Delimeters().find('\\'), std::string::npos);
    EXPECT_EQ(source.BlockOption(), memo::TBlockOption::bkBoth);
    EXPECT_EQ(source.UndoLimit(), 1000);
    EXPECT_EQ(source.TabStops(), "4,7");
    EXPECT_EQ(source.SpacesInTab(), 4);
    EXPECT_EQ(source.TemplatesType(), "Custom");
    EXPECT_EQ(source.Extension(), "");
    const memo::TSearchOptions& options = source.SearchOptions();
    EXPECT_FALSE(options.ShowNotFound);
    EXPECT_FALSE(options.InReplace);
    EXPECT_EQ(options.Direction, memo::TSearchDirection::sdForward);
    EXPECT_EQ(options.Scope, memo::TSearchScope::ssGlobal);
    EXPECT_EQ(options.Origin, memo::TSearchOrigin::soEntireScope);
    // The same property on the fixture's source, which the window has raised from 1000 to 10000.
    EXPECT_EQ(Window->Source().UndoLimit(), 10000) << "the window's set-up overrides some";
}

namespace {

// A language table of its own in the scratch folder, holding the shipped C language; the
// manager reaches it from the program folder by a relative path.
class TextSourceLanguages : public WindowTest {
protected:
    // Copies the language files, so that tests may change and save them without touching the
    // shipped ones. The folder must exist before the copying, and the manager is pointed at it
    // last, when the table is complete.
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString shipped = QCoreApplication::applicationDirPath() + "/System/Languages/";
        ASSERT_TRUE(QDir().mkpath(Folder.filePath("Languages")));
        for (const char* name : {"C.syn", "C.tpl"})
            ASSERT_TRUE(QFile::copy(shipped + name, Folder.filePath(QString("Languages/") + name)));
        // The spaces around "=" matter to the tests below: a saved table has "c=C", so the text
        // shows whether the file was written again.
        WriteFile("Languages/Languages.ini", "[FileAssociations]\nc = C\n");
        // relativeFilePath answers without a slash at the end, so one is added to make it a folder
        // prefix.
        const std::string relative =
            QDir(QCoreApplication::applicationDirPath()).relativeFilePath(Folder.filePath("Languages")).toStdString() + "/";
        Source().LanguageManager().SetSyntaxDirectory(relative);
        Source().LanguageManager().SetTemplateDirectory(relative);
    }
};

// The texts of the labels of a dialog.
QStringList LabelTexts(QWidget* dialog)
{
    QStringList texts;
    // findChildren also reaches labels nested in panels and group boxes, so the texts can be read
    // without knowing the dialog's layout.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST_F(TextSourceLanguages, EditingTheSchemeOfAnExtensionWithoutALanguageSaysSo)
{
    Source().SetExtension("zzz");
    QStringList shown;
    // The texts are collected before the dialog is closed, because the test has no dialog to read
    // from once the call returns.
    WhenModal([&](QWidget* dialog) {
        shown = LabelTexts(dialog);
        dialog->close();
    });
    Source().EditSyntaxScheme(graphics::clBlack, graphics::clWhite);
    EXPECT_TRUE(shown.contains("No language is associated with zzz files.")) << shown.join("|").toStdString();
}

TEST_F(TextSourceLanguages, TheSchemeEditorSavesTheSchemeOnlyWhenConfirmed)
{
    // Blank lines after the scheme: a save writes the file anew without them.
    const std::string original = ReadFile("Languages/C.syn") + "\n\n\n";
    // The blank lines are the marker: a cancelled dialog must leave the file exactly the same,
    // while a confirmed one loses them.
    WriteFile("Languages/C.syn", original);
    Source().SetExtension("c");
    WhenModal([](QWidget* dialog) { Control<QPushButton>(dialog, "CancelButton")->click(); });
    Source().EditSyntaxScheme(graphics::clBlack, graphics::clWhite);
    EXPECT_EQ(ReadFile("Languages/C.syn"), original);
    EXPECT_EQ(ReadFile("Languages/Languages.ini").find("c = C"), std::string::npos) << "the table is saved either way";

    WhenModal([](QWidget* dialog) { Control<QPushButton>(dialog, "OkButton")->click(); });
    Source().EditSyntaxScheme(graphics::clBlack, graphics::clWhite);
    const std::string saved = ReadFile("Languages/C.syn");
    EXPECT_NE(saved, original);
    dcsyntax::TSyntaxScheme reread;
    dcsyntax::SchemeFromText(reread, saved);
    // Reading the saved text and writing it out again gives the same text, so the file holds a
    // scheme that can be read back in full.
    EXPECT_EQ(dcsyntax::SchemeToText(reread), saved);
}

TEST_F(TextSourceLanguages, ATableThatCannotBeSavedIsTold)
{
    const std::string table = ReadFile("Languages/Languages.ini");
    Source().SetExtension("c");
    QStringList told;
    // One callback inside the other. The inner one is set up before the setup dialog closes,
    // because the save that follows the closing is what brings up the failure message.
    WhenModal([&](QWidget* dialog) {
        WhenModal([&](QWidget* box) {
            // The callback may get null when no box appears. The list then stays empty and the
            // count of failures below reports it.
            if (box) {
                told = LabelTexts(box);
                box->close();
            }
        });
        dialog->close();
    });
    {
        // The limit covers just the setup call and ends with this block, so the reads after it are
        // not affected. The table is longer than 8 bytes, its first line alone has 18, so writing
        // it must fail.
        const TFileSizeLimit limit(8);  // as a full disk
        Source().RunLanguageSetup(graphics::clBlack, graphics::clWhite);
    }
    // Matches the whole message, with any folder before the file name, and picks it out of the
    // other labels of the box.
    const QStringList failures = told.filter(QRegularExpression(
        "^Cannot write file \".*/Languages/Languages\\.ini\": File too large\\. The file on disk is unchanged\\.$"));
    EXPECT_EQ(failures.size(), 1) << told.join("|").toStdString();
    // The failed save must not have damaged the old table: it is the same as before the setup.
    EXPECT_EQ(ReadFile("Languages/Languages.ini"), table);
}

TEST_F(TextSourceLanguages, TheLanguageSetupSavesTheTableWhateverItsAnswer)
{
    Source().SetExtension("c");
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
        shown = dialog != nullptr;
        // Closes the dialog without confirming anything; the table is saved nevertheless.
        dialog->close();
    });
    Source().RunLanguageSetup(graphics::clBlack, graphics::clWhite);
    EXPECT_TRUE(shown);
    const std::string table = ReadFile("Languages/Languages.ini");
    // The fixture wrote "c = C" with spaces, so finding it without them proves that the file was
    // written anew and kept the association.
    EXPECT_NE(table.find("c=C"), std::string::npos) << table;
}
