// Tests of the scheme editor dialog: styles and their identifiers, the rule grids and rule
// dialogs, keywords and keyword sets and files, the style dialog, cancel, and a round trip.
#include "LanguageDialogFixtures.h"
#include "languages/CommentDialog.h"
#include "languages/DualLineDialog.h"
#include "languages/NumbersDialog.h"
#include "languages/StringDialog.h"
#include "languages/SyntaxEditorDialog.h"
#include "languages/SyntaxStyleDialog.h"
#include "languages/dcSyntaxFile.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace languages;
using namespace dialogfixtures;
using dcsyntax::TSyntaxScheme;

namespace {

// Drives the scheme editor form and its rule, style and line dialogs through named controls, then
// compares the grids, the lists and the form's working scheme with what each step should leave.
// Most tests open the form without a modal loop and read its working scheme straight after a
// click. Answers to a modal dialog are registered before the click that opens it, because that
// click does not return until the dialog closes. Tests of OK and Cancel on the whole editor go
// through RunSchemeEditor and look at the caller's scheme instead.
class SchemeEditor : public TLanguageFolder {
protected:
    // Loads a scheme by its bare name, such as C++ or Pascal, from System/Languages beside the
    // test executable, so that folder has to be deployed with the tests. Expected rows elsewhere
    // in these tests depend on the contents of those files.
    std::unique_ptr<TSyntaxScheme> Shipped(const char* name)
    {
        std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
        dcsyntax::LoadSchemeFile(*scheme, (QCoreApplication::applicationDirPath() + "/System/Languages/" + name + ".syn").toStdString());
        return scheme;
    }
    // A form on a copy of the scheme, shown.
    std::unique_ptr<TSyntaxSchemeEditForm> Open(const TSyntaxScheme& scheme)
    {
        // Black on white are the default colours here; the grid test counts on the white when a
        // style uses the default background.
        auto form = std::make_unique<TSyntaxSchemeEditForm>(nullptr, graphics::clBlack, graphics::clWhite);
        form->LoadScheme(scheme);
        form->show();
        return form;
    }
    // Returns one string per grid row, the two cells joined by a bar, as in "//|Single line". A
    // row whose first cell is missing or blank becomes an empty string, which is how the
    // placeholder row of an empty grid shows up. A row with text in its first cell must also have
    // a second cell, since that one is read unchecked.
    static QStringList Rows(QWidget* form, const char* grid)
    {
        QStringList rows;
        auto* table = Control<QTableWidget>(form, grid);
        for (int r = 0; r < table->rowCount(); ++r)
            rows << (table->item(r, 0) && !table->item(r, 0)->text().isEmpty()
                         ? table->item(r, 0)->text() + "|" + table->item(r, 1)->text()
                         : "");
        return rows;
    }
    static QStringList Items(QWidget* form, const char* list)
    {
        QStringList items;
        for (int i = 0; i < Control<QListWidget>(form, list)->count(); ++i)
            items << Control<QListWidget>(form, list)->item(i)->text();
        return items;
    }
    static void Press(QWidget* widget, int key)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the result can be checked on the next line. The key goes straight to the
        // widget, whether or not it has the focus.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Reads the form's working scheme, not the scheme passed to Open, so an edit can be checked
    // before OK is pressed. Just the first block is looked at.
    static const dcsyntax::TSyntaxBlock& Block(const TSyntaxSchemeEditForm& form)
    {
        return form.WorkingScheme().SyntaxBlocks.front();
    }
    // Presses OK on a dialog that should close; one that stays open fails the test and is
    // cancelled, so that the test goes on.
    static void PressOk(QWidget* dialog)
    {
        Control<QPushButton>(dialog, "OkButton")->click();
        // The click runs the dialog's OK handler before it returns, so a dialog still visible here
        // has refused its input. Without the cancel, the modal loop that opened it would keep
        // waiting.
        if (dialog->isVisible()) {
            ADD_FAILURE() << dialog->windowTitle().toStdString() << " refused OK";
            Control<QPushButton>(dialog, "CancelButton")->click();
        }
    }
    // The next rule dialog: fills the two edits, picks the radio button and presses OK.
    static void AnswerRule(const QString& left, const QString& right, const char* radio)
    {
        // The lambda runs after AnswerRule has returned, so it captures by copy. For the radio
        // name that copies just the pointer, so callers must pass text that lives long enough,
        // such as a literal.
        WhenNextModal([=](QWidget* dialog) {
            Control<QLineEdit>(dialog, "LeftEdit")->setText(left);
            Control<QLineEdit>(dialog, "RightEdit")->setText(right);
            Control<QRadioButton>(dialog, radio)->click();
            PressOk(dialog);
        });
    }
};

} // namespace

// Identifiers are handed out from 0 and 12 is skipped, so twelve calls give 0 to 11 and the
// thirteenth gives 13. A deleted identifier is free again and is taken before any higher one.
TEST_F(SchemeEditor, NewEditorStyleTakesTheLowestFreeIdentifierPast12)
{
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(NewEditorStyle(*scheme, graphics::clRed, graphics::clYellow), i);
    EXPECT_EQ(NewEditorStyle(*scheme, graphics::clRed, graphics::clYellow), 13);
    // The index is a position, not an identifier: the thirteenth entry sits at 12 and carries
    // identifier 13.
    const dcsyntax::TAttrItem& style = scheme->FontTable[12];
    EXPECT_EQ(style.Font.Color, graphics::clRed);
    EXPECT_EQ(style.BackColor, graphics::clYellow);
    // The colours passed in are stored, yet the style starts out using the defaults; the stored
    // ones matter once these flags are cleared.
    EXPECT_TRUE(style.UseDefFont && style.UseDefBack);
    scheme->FontTable.Delete(3);
    // With 3 deleted, the lowest gap wins over 14, the next number at the end.
    EXPECT_EQ(NewEditorStyle(*scheme, graphics::clRed, graphics::clYellow), 3);
}

TEST_F(SchemeEditor, OpeningGivesEveryFeatureAStyleAndOkDropsTheUnusedOnes)
{
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    scheme->Name = "Plain";
    // No style 5 exists in the empty table, but opening creates six styles, 0 to 5. If the text
    // kept this stale number, it would end up sharing the style made last, which is the one for
    // numbers; hence the -1 expected below.
    scheme->SyntaxBlocks.front().FIText = 5;
    {
        // The scope destroys this form before RunSchemeEditor opens its own. LoadScheme takes the
        // scheme as const, so the second half starts from the same scheme as the first.
        auto form = Open(*scheme);
        const auto& b = Block(*form);
        EXPECT_EQ(b.FIText, -1);
        // symbol, directive, identifier, then comments, strings and numbers
        EXPECT_EQ(form->WorkingScheme().FontTable.Count(), 6u);
        // Integers, floats and hexadecimal numbers share a single style, the last of the six.
        EXPECT_EQ(b.FIIntNum, 5);
        EXPECT_EQ(b.FIFloatNum, 5);
        EXPECT_EQ(b.FIHexNum, 5);
        // The working block has these switched on even though it holds no rules. After OK the
        // caller's block has the single-line comment flag off again, as checked at the end.
        EXPECT_TRUE(b.UseSingleLineComments && b.UsePrefixedSuffixedNumbers && b.UseMultiLineStrings);
        EXPECT_EQ(Rows(form.get(), "CommentStringGrid"), QStringList({""}));  // one empty row
        EXPECT_FALSE(Control<QTableWidget>(form.get(), "CommentStringGrid")->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(form.get(), "SyntaxNameEdit")->text(), "Plain");
    }
    WhenNextModal([](QWidget* form) { Control<QPushButton>(form, "OkButton")->click(); });
    ASSERT_TRUE(RunSchemeEditor(nullptr, graphics::clBlack, graphics::clWhite, *scheme));
    // Nothing in the scheme refers to the six styles made on opening, so OK removes them and an
    // untouched scheme does not grow by being opened and accepted.
    EXPECT_TRUE(scheme->FontTable.Empty());
    EXPECT_EQ(scheme->SyntaxBlocks.front().FIText, -1);
    EXPECT_FALSE(scheme->SyntaxBlocks.front().UseSingleLineComments);
}

// Zero is a valid style identifier and -1 stands for none, so a test for "greater than zero" would
// lose this style. Only the hexadecimal number names it here, and opening must spread it to
// integers and floats instead of making a new one.
TEST_F(SchemeEditor, ANumberStyleOfIdentifierZeroIsTheNumberStyle)
{
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    dcsyntax::TAttrItem& zero = scheme->FontTable.Add();
    zero.Font.Style = graphics::fsBold;
    scheme->SyntaxBlocks.front().FIHexNum = 0;
    scheme->SyntaxBlocks.front().UseNumbers = true;
    // The prefix carries 7 as its own style, while the number style is 0. A bold cell therefore
    // shows that the preview is drawn in the number style and not in the one the rule names.
    scheme->SyntaxBlocks.front().NumPrefixes.push_back({{7, true}, "0x"});
    auto form = Open(*scheme);
    EXPECT_EQ(Block(*form).FIIntNum, 0);
    EXPECT_EQ(Block(*form).FIFloatNum, 0);
    auto* grid = Control<QTableWidget>(form.get(), "NumberStringGrid");
    EXPECT_TRUE(grid->item(0, 0)->font().bold());  // previewed in the number style
}

TEST_F(SchemeEditor, GridsListTheRulesInKindOrderDrawnInTheirStyle)
{
    auto form = Open(*Shipped("C++"));
    auto* pages = Control<QTabWidget>(form.get(), "SyntaxPageControl");
    // The page is made current first so that the column widths below are measured on a grid that
    // is on display.
    pages->setCurrentIndex(1);
    EXPECT_EQ(Rows(form.get(), "CommentStringGrid"), QStringList({"//|Single line", "/* and */|Multi line"}));
    auto* grid = Control<QTableWidget>(form.get(), "CommentStringGrid");
    EXPECT_EQ(grid->horizontalHeader()->objectName(), "CommentHeader");
    // Integer arithmetic: a viewport 300 wide gives 300 * 7 / 10 - 1 = 209 for the first column.
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() * 7 / 10 - 1);
    EXPECT_EQ(grid->rowHeight(0), 16);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    // The style is found through the single-line rule but compared with row 1, the multi-line one,
    // so this also checks that both kinds are drawn in the same comment style.
    const dcsyntax::TAttrItem* style = dcsyntax::FindStyle(form->WorkingScheme().FontTable,
                                                           Block(*form).SingleLineCommentDelimiters[0].FontID);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(grid->item(1, 0)->foreground().color(), graphics::ToQColor(style->Font.Color));
    EXPECT_EQ(grid->item(1, 0)->font().italic(), (style->Font.Style & graphics::fsItalic) != 0);
    EXPECT_EQ(grid->palette().color(QPalette::Base),
              graphics::ToQColor(style->UseDefBack ? graphics::clWhite : style->BackColor));
    pages->setCurrentIndex(3);
    auto* numbers = Control<QTableWidget>(form.get(), "NumberStringGrid");
    // This grid keeps a fixed 91 for the rest instead of a share: a viewport of 391 leaves 300 for
    // the first column.
    EXPECT_EQ(numbers->columnWidth(0), numbers->viewport()->width() - 91);
    EXPECT_EQ(Items(form.get(), "KeywordSetListBox").front().toStdString(), Block(*form).KeywordSets[0].Name);
    EXPECT_TRUE(Items(form.get(), "KeyWordListBox").contains("while"));

    auto* words = Control<QListWidget>(form.get(), "KeyWordListBox");
    const dcsyntax::TAttrItem* keywordStyle = dcsyntax::FindStyle(form->WorkingScheme().FontTable,
                                                                  Block(*form).KeywordSets[0].FontID);
    EXPECT_EQ(words->item(0)->foreground().color(), graphics::ToQColor(keywordStyle->Font.Color));
    Control<QCheckBox>(form.get(), "KeywordCheck")->click();  // off: the keywords turn grey
    EXPECT_FALSE(words->isEnabled());
    // A colour set on an item stays in force when its list is disabled, so the form has to
    // recolour the items itself for them to look grey.
    EXPECT_EQ(words->item(0)->foreground().color(), words->palette().color(QPalette::Disabled, QPalette::Text));
}

TEST_F(SchemeEditor, NumberPairsShowOnlyWithoutComposition)
{
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    auto& b = scheme->SyntaxBlocks.front();
    b.UseNumbers = true;
    // The suffix is added before the prefix on purpose: the grid lists prefixes, suffixes and then
    // pairs, whatever the order in which they were added.
    b.NumSuffixes.push_back({{-1, true}, "L"});
    b.NumPrefixes.push_back({{-1, true}, "0x"});
    b.NumPrefixesSuffixes.push_back({{{-1, true}, "#"}, "#"});
    auto form = Open(*scheme);
    EXPECT_EQ(Rows(form.get(), "NumberStringGrid"), QStringList({"0x|Prefix", "L|Suffix", "# and #|Prefix and Suffix"}));
    Control<QCheckBox>(form.get(), "PrefixSuffixCompositionCheck")->click();
    EXPECT_TRUE(Block(*form).UsePSNumComposition);
    // With composition on, the pair "# and #" leaves the grid while the separate prefix and suffix
    // stay.
    EXPECT_EQ(Rows(form.get(), "NumberStringGrid"), QStringList({"0x|Prefix", "L|Suffix"}));

    WhenNextModal([](QWidget* dialog) {
        // The rule dialog follows the same setting, so a pair cannot be chosen while the grid
        // would not show it. The dialog is cancelled, so no rule is added.
        EXPECT_FALSE(Control<QRadioButton>(dialog, "PrefixAndSuffixRadio")->isEnabled());
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    Control<QPushButton>(form.get(), "NumberAddButton")->click();
}

// Each comment kind has its own list in the block, so changing the kind takes the rule out of one
// list and appends it to the other. The row then follows the kind order of the grid: "--" comes
// after "//" and is still at row 1, which stays current.
TEST_F(SchemeEditor, EditingAMultiLineCommentIntoASingleLineOneMovesItToTheEnd)
{
    auto form = Open(*Shipped("C++"));
    const int32_t commentStyle = Block(*form).SingleLineCommentDelimiters[0].FontID;
    auto* grid = Control<QTableWidget>(form.get(), "CommentStringGrid");
    grid->selectRow(1);
    WhenNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), " Edit Comment");
        EXPECT_EQ(Control<QLineEdit>(dialog, "LeftEdit")->text(), "/*");
        EXPECT_EQ(Control<QLineEdit>(dialog, "RightEdit")->text(), "*/");
        EXPECT_TRUE(Control<QRadioButton>(dialog, "MultiLineCommentRadio")->isChecked());
        Control<QLineEdit>(dialog, "LeftEdit")->setText("--");
        Control<QRadioButton>(dialog, "SingleLineCommentRadio")->click();
        EXPECT_FALSE(Control<QLineEdit>(dialog, "RightEdit")->isEnabled());
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    // Return on the grid opens the edit dialog for the current row. The call comes back after the
    // dialog has closed, so the checks below see the finished edit.
    Press(grid, Qt::Key_Return);
    EXPECT_EQ(Rows(form.get(), "CommentStringGrid"), QStringList({"//|Single line", "--|Single line"}));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(Block(*form).MultiLineCommentDelimiters.empty());
    // The moved rule keeps the shared comment style and does not lose it on the way between the
    // lists.
    EXPECT_EQ(Block(*form).SingleLineCommentDelimiters.back().FontID, commentStyle);

    Press(grid, Qt::Key_Delete);
    EXPECT_EQ(Rows(form.get(), "CommentStringGrid"), QStringList({"//|Single line"}));
    // The last row was deleted, so the selection falls back to the row before it.
    EXPECT_EQ(grid->currentRow(), 0);
}

// The dialogs are shown without a modal loop, so a refused OK can be seen by the dialog staying
// visible, and the same dialog can be corrected and tried again.
TEST_F(SchemeEditor, RuleDialogsCloseOnlyWithTheirTexts)
{
    TCommentForm comment(nullptr, "", "", ckMultiLine);
    comment.show();
    Control<QLineEdit>(&comment, "LeftEdit")->setText("{");
    Control<QPushButton>(&comment, "OkButton")->click();
    EXPECT_TRUE(comment.isVisible());  // a multi-line comment needs both
    // A full-line comment needs just the left text, so the same input that was refused as
    // multi-line is now accepted.
    Control<QRadioButton>(&comment, "FullLineCommentRadio")->click();
    Control<QPushButton>(&comment, "OkButton")->click();
    EXPECT_EQ(comment.result(), QDialog::Accepted);
    EXPECT_EQ(comment.Kind(), ckFullLine);

    // A right delimiter made of blanks counts as no delimiter, so OK is refused even for a
    // single-line string.
    TStringForm text(nullptr, "'", " ", skSingleLine);
    text.show();
    EXPECT_EQ(text.windowTitle(), " Edit String");
    Control<QPushButton>(&text, "OkButton")->click();
    EXPECT_TRUE(text.isVisible());

    TNumbersForm number(nullptr, true, "", "", nkSuffix);
    number.show();
    EXPECT_EQ(Control<QLabel>(&number, "LeftLabel")->text(), "Suffix :");
    EXPECT_FALSE(Control<QLineEdit>(&number, "RightEdit")->isVisible());
    // Switching from a suffix to a pair relabels the first edit as the prefix and brings up the
    // second edit, which then has to be filled as well.
    Control<QRadioButton>(&number, "PrefixAndSuffixRadio")->click();
    EXPECT_EQ(Control<QLabel>(&number, "LeftLabel")->text(), "Prefix :");
    EXPECT_TRUE(Control<QLineEdit>(&number, "RightEdit")->isVisible());
    Control<QLineEdit>(&number, "LeftEdit")->setText("#");
    Control<QPushButton>(&number, "OkButton")->click();
    EXPECT_TRUE(number.isVisible());
    // The focus should move to the edit that lacks its text. Where the test window is never
    // activated, no widget has the focus at all, and that is accepted too.
    EXPECT_TRUE(Control<QLineEdit>(&number, "RightEdit")->hasFocus() || !QApplication::focusWidget());

    // One filled field is not enough: the description is given but the name is empty, so OK is
    // refused.
    TDualLineForm two(nullptr, "New Code Template", "Name :", "", "Description :", "x");
    two.show();
    Control<QPushButton>(&two, "OkButton")->click();
    EXPECT_TRUE(two.isVisible());
    EXPECT_EQ(Control<QLabel>(&two, "RightDelimiterLabel")->text(), "Description :");
}

TEST_F(SchemeEditor, ACharacterCodeIsASingleLineStringWithoutARightDelimiter)
{
    // A string rule without a right delimiter shows its left one alone, while a pair is joined by
    // "and".
    const QStringList shipped = {"' and '|Single line", "#$|Single line", "#|Single line"};
    auto form = Open(*Shipped("Pascal"));
    EXPECT_EQ(Rows(form.get(), "StringsStringGrid"), shipped);

    Control<QTableWidget>(form.get(), "StringsStringGrid")->selectRow(2);
    // Two attempts must be refused before the third is accepted: multi-line with an empty right
    // delimiter, then single-line with a blank one. The texts and kind finally accepted equal the
    // original ones, so the grid must come out unchanged.
    WhenNextModal([](QWidget* dialog) {
        EXPECT_EQ(Control<QLineEdit>(dialog, "LeftEdit")->text(), "#");
        EXPECT_EQ(Control<QLineEdit>(dialog, "RightEdit")->text(), "");
        Control<QRadioButton>(dialog, "MultiLineStringRadio")->click();
        Control<QPushButton>(dialog, "OkButton")->click();
        EXPECT_TRUE(dialog->isVisible());  // a multi-line string needs its right delimiter
        Control<QRadioButton>(dialog, "SingleLineStringRadio")->click();
        Control<QLineEdit>(dialog, "RightEdit")->setText(" ");
        Control<QPushButton>(dialog, "OkButton")->click();
        EXPECT_TRUE(dialog->isVisible());  // a right delimiter typed is more than blanks
        Control<QLineEdit>(dialog, "RightEdit")->clear();
        PressOk(dialog);
    });
    Control<QPushButton>(form.get(), "StringEditButton")->click();
    EXPECT_EQ(Rows(form.get(), "StringsStringGrid"), shipped);

    AnswerRule("&", "", "SingleLineStringRadio");
    Control<QPushButton>(form.get(), "StringAddButton")->click();
    EXPECT_EQ(Rows(form.get(), "StringsStringGrid"), shipped + QStringList({"&|Single line"}));

    std::unique_ptr<TSyntaxScheme> stored = dcsyntax::CreateEmptyScheme();
    // StoreScheme copies the form's state out without closing it, so the edited rules can be
    // written to a file here.
    form->StoreScheme(*stored);
    dcsyntax::SaveSchemeFile(*stored, Path("Pascal.syn"));
    std::unique_ptr<TSyntaxScheme> read = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*read, Path("Pascal.syn"));
    const dcsyntax::TBlockTokenList& strings = read->SyntaxBlocks.front().SingleLineStringDelimiters;
    ASSERT_EQ(strings.size(), 4u);
    // An empty right delimiter must come back from the file empty, so "#" reads as "#|", and the
    // added rule must stay in fourth place.
    EXPECT_EQ(strings[2].LeftDelimiter + "|" + strings[2].RightDelimiter, "#|");
    EXPECT_EQ(strings[3].LeftDelimiter + "|" + strings[3].RightDelimiter, "&|");
}

TEST_F(SchemeEditor, KeywordsAreTrimmedSortedAndKeptOnce)
{
    auto form = Open(*Shipped("C++"));
    auto* words = Control<QListWidget>(form.get(), "KeyWordListBox");
    const int before = words->count();
    TLineAnswer seen;
    AnswerLine("  zebra ", &seen);
    Control<QPushButton>(form.get(), "KeywordAddButton")->click();
    EXPECT_EQ(seen.Caption, "New Keyword Properties");
    EXPECT_EQ(seen.Label, "A Keyword");
    EXPECT_EQ(words->currentItem()->text(), "zebra");
    // Differs from the word already there by case alone. It must not be added a second time, so
    // both attempts together raise the count by one and the first spelling stays.
    AnswerLine("Zebra");
    Press(words, Qt::Key_Insert);
    EXPECT_EQ(words->count(), before + 1);
    EXPECT_NE(Block(*form).KeywordSets[0].Keywords.find("zebra"), std::string::npos);
    // The expected value is the same list sorted again without regard to ASCII case, so this
    // checks the order alone; the contents are covered by the checks above.
    EXPECT_EQ(Items(form.get(), "KeyWordListBox"), [&] {
        QStringList sorted = Items(form.get(), "KeyWordListBox");
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return text::CompareIgnoringAsciiCase(a.toStdString(), b.toStdString()) < 0;
        });
        return sorted;
    }());
}

TEST_F(SchemeEditor, KeywordSetsAddRenameAndRemove)
{
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    auto form = Open(*scheme);
    EXPECT_FALSE(Control<QListWidget>(form.get(), "KeywordSetListBox")->isEnabled());
    Control<QCheckBox>(form.get(), "KeywordCheck")->click();
    // Turning the keywords on is not enough: there is no set yet to edit, and so no words to list.
    EXPECT_FALSE(Control<QPushButton>(form.get(), "KeyWordSetEditButton")->isEnabled());
    EXPECT_FALSE(Control<QListWidget>(form.get(), "KeyWordListBox")->isEnabled());
    Press(Control<QListWidget>(form.get(), "KeyWordListBox"), Qt::Key_Delete);  // nothing to remove

    TLineAnswer seen;
    AnswerLine("Types", &seen);
    Control<QPushButton>(form.get(), "KeyWordSetAddButton")->click();
    EXPECT_EQ(seen.Caption, "New Keyword Set Properties");
    EXPECT_EQ(seen.Label, "Keyword");
    ASSERT_EQ(Block(*form).KeywordSets.size(), 1u);
    // Opening already made styles 0 to 5, so the first set gets the next free identifier, 6.
    EXPECT_EQ(Block(*form).KeywordSets[0].FontID, 6);
    EXPECT_TRUE(Control<QListWidget>(form.get(), "KeyWordListBox")->isEnabled());
    // The new set has no keywords, so there is nothing to save, although the word list itself is
    // now usable.
    EXPECT_FALSE(Control<QPushButton>(form.get(), "KeywordSaveButton")->isEnabled());
    AnswerLine("Kinds", &seen);
    Control<QPushButton>(form.get(), "KeyWordSetEditButton")->click();
    EXPECT_EQ(seen.Caption, "Edit Keyword Set Properties");
    EXPECT_EQ(seen.Shown, "Types");
    EXPECT_EQ(Items(form.get(), "KeywordSetListBox"), QStringList({"Kinds"}));
    Control<QPushButton>(form.get(), "KeyWordSetRemoveButton")->click();
    EXPECT_TRUE(Block(*form).KeywordSets.empty());
    // Removing the last set takes the form back to the state it had before any set was added.
    EXPECT_FALSE(Control<QListWidget>(form.get(), "KeyWordListBox")->isEnabled());
}

// The host is asked by a text request and answers with a text reply. Replies are queued before the
// click that uses them, one for each request, and the replies here spell the result as true and
// True, both of which must count as accepted.
TEST_F(SchemeEditor, KeywordFilesLoadAndSaveThroughTheHostsFileDialog)
{
    auto form = Open(*Shipped("C++"));
    // Words may be separated by blanks, commas or line ends. Of the four words here, "Alpha"
    // repeats "alpha" apart from case and is dropped; the rest are sorted and replace the words
    // the set had.
    Put("words.txt", "beta alpha\r\ngamma,Alpha\r\n");
    FHost->Replies.push_back("Result=true|Path=" + Path("words.txt"));
    Control<QPushButton>(form.get(), "KeywordLoadButton")->click();
    ASSERT_EQ(FHost->Requests.size(), 1u);
    EXPECT_EQ(FHost->Requests[0], "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File|DocumentType=All|"
                                  "FileType1=Text File (*.txt)|FileType2=All Files (*.*)");
    EXPECT_EQ(Items(form.get(), "KeyWordListBox"), QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(Block(*form).KeywordSets[0].Keywords, "alpha,beta,gamma");

    FHost->Replies.push_back("Result=True|Path=" + Path("saved.txt"));
    Control<QPushButton>(form.get(), "KeywordSaveButton")->click();
    // The first 34 characters end right after "Prompt=", so the wording of the prompt is left
    // open. Mode is 1 for saving where it was 0 for loading.
    EXPECT_EQ(FHost->Requests[1].substr(0, 34), "Dialog=FileOpenSave|Mode=1|Prompt=");
    // Saving writes one word to a line, each ended by a bare line feed, whatever separators the
    // loaded file used.
    EXPECT_EQ(Bytes("saved.txt"), "alpha\nbeta\ngamma\n");

    // The folder of this path does not exist, so writing fails and the user is told which path it
    // was.
    FHost->Replies.push_back("Result=True|Path=" + Path("missing/saved.txt"));
    QString failed;
    AnswerMessage("OK", &failed);
    Control<QPushButton>(form.get(), "KeywordSaveButton")->click();
    EXPECT_EQ(failed.toStdString(), "Unable to write " + Path("missing/saved.txt"));

    SCOPED_TRACE("a refused dialog and an unreadable file change nothing");
    // The path names a readable file, so just the refused result keeps its words from being
    // loaded.
    FHost->Replies.push_back("Result=False|Path=" + Path("words.txt"));
    Control<QPushButton>(form.get(), "KeywordLoadButton")->click();
    // A folder under the file's name makes reading fail without relying on file permissions, which
    // do not hold for every user who may run the tests.
    ASSERT_TRUE(QDir(FFolder.path()).mkdir("folder.txt"));
    FHost->Replies.push_back("Result=True|Path=" + Path("folder.txt"));
    QString message;
    AnswerMessage("OK", &message);
    Control<QPushButton>(form.get(), "KeywordLoadButton")->click();
    EXPECT_EQ(message.toStdString(), "Unable to read " + Path("folder.txt"));
    EXPECT_EQ(Block(*form).KeywordSets[0].Keywords, "alpha,beta,gamma");

    SCOPED_TRACE("a path longer than a short text comes back whole");
    // Two nested names of 120 characters make the path long while each name stays within the usual
    // limit for a single one.
    const QString deep = QString(120, 'd') + '/' + QString(120, 'e');
    ASSERT_TRUE(QDir(FFolder.path()).mkpath(deep));
    Put(deep + "/long.txt", "omega");
    ASSERT_GT(Path(deep + "/long.txt").size(), 257u);
    FHost->Replies.push_back("Result=True|Path=" + Path(deep + "/long.txt"));
    Control<QPushButton>(form.get(), "KeywordLoadButton")->click();
    EXPECT_EQ(Block(*form).KeywordSets[0].Keywords, "omega");

    SCOPED_TRACE("a file that does not exist empties the set");
    // Unlike the folder above, which exists but cannot be read, a missing file counts as an empty
    // one, and no message is expected.
    FHost->Replies.push_back("Result=True|Path=" + Path("none.txt"));
    Control<QPushButton>(form.get(), "KeywordLoadButton")->click();
    EXPECT_EQ(Block(*form).KeywordSets[0].Keywords, "");
}

TEST_F(SchemeEditor, StyleDialogEditsColoursAndFontStyle)
{
    dcsyntax::TAttrItem style;
    style.Font.Color = graphics::clNavy;
    style.BackColor = graphics::clYellow;
    style.UseDefBack = false;
    style.Font.Style = graphics::fsItalic;
    // Colours travel as one number with red in the lowest byte, so 255 is pure red, QColor(255, 0,
    // 0).
    FHost->Replies.push_back("Result=TRUE|Color=255");
    WhenNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Edit Style");
        EXPECT_TRUE(Control<QCheckBox>(dialog, "StyleItalicCheck")->isChecked());
        EXPECT_EQ(Control<QWidget>(dialog, "BackgroundPaintBox")->palette().color(QPalette::Window), QColor(255, 255, 0));
        Control<QPushButton>(dialog, "ForegroundColorButton")->click();
        EXPECT_EQ(Control<QWidget>(dialog, "ForegroundPaintBox")->palette().color(QPalette::Window), QColor(255, 0, 0));
        Control<QCheckBox>(dialog, "StyleBoldCheck")->click();
        Control<QCheckBox>(dialog, "DefaultBackgroundCheck")->click();
        Control<QPushButton>(dialog, "OkButton")->click();
    });
    ASSERT_TRUE(AskStyle(nullptr, graphics::clWhite, style));
    EXPECT_EQ(style.Font.Color, graphics::clRed);
    // Choosing the default background sets the flag but keeps the yellow, so clearing the flag
    // later can bring the colour back.
    EXPECT_EQ(style.BackColor, graphics::clYellow);
    EXPECT_TRUE(style.UseDefBack);
    // Bold is added to the italic that was already set, not put in its place.
    EXPECT_EQ(style.Font.Style, graphics::fsBold | graphics::fsItalic);
}

TEST_F(SchemeEditor, CancelLeavesTheCallersSchemeAsItWas)
{
    std::unique_ptr<TSyntaxScheme> scheme = Shipped("C++");
    // The whole scheme is compared as text, so a change in any part that is written out would
    // show, not just in the parts edited below.
    const std::string before = dcsyntax::SchemeToText(*scheme);
    // Changes a flag, a rule list and a text field before cancelling. The form works on its own
    // copy, so none of them may reach the caller.
    WhenNextModal([](QWidget* form) {
        Control<QCheckBox>(form, "CaseSensitiveCheck")->click();
        Control<QTableWidget>(form, "StringsStringGrid")->selectRow(0);
        Control<QPushButton>(form, "StringRemoveButton")->click();
        Control<QLineEdit>(form, "DirectivePrefixEdit")->setText("%");
        Control<QPushButton>(form, "CancelButton")->click();
    });
    EXPECT_FALSE(RunSchemeEditor(nullptr, graphics::clBlack, graphics::clWhite, *scheme));
    EXPECT_EQ(dcsyntax::SchemeToText(*scheme), before);
}

TEST_F(SchemeEditor, AnHtmlSchemeEditedAndSavedReadsBackEqualAndSavesTheSameBytes)
{
    PutShipped("HTML");
    std::unique_ptr<TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*scheme, Path("HTML.syn"));
    ASSERT_GT(scheme->SyntaxBlocks.size(), 1u);
    // A copy by value, because OK changes the scheme and the blocks after the first have to be
    // compared with what they were before.
    const dcsyntax::TSyntaxBlockList nested(scheme->SyntaxBlocks.begin() + 1, scheme->SyntaxBlocks.end());

    // 32768 is 128 * 256, a green of 128 with no red or blue, which is the clGreen expected below.
    FHost->Replies.push_back("Result=TRUE|Color=32768");
    WhenNextModal([this](QWidget* form) {
        // The inner answers are registered from within the editor's own handler. Registered
        // earlier, they would compete with this handler for the editor itself, which is the first
        // modal dialog to open.
        AnswerLine("blink");
        Control<QPushButton>(form, "KeywordAddButton")->click();
        WhenNextModal([](QWidget* style) {
            Control<QPushButton>(style, "ForegroundColorButton")->click();
            Control<QPushButton>(style, "OkButton")->click();
        });
        Control<QPushButton>(form, "KeywordSyntaxButton")->click();
        Control<QTableWidget>(form, "CommentStringGrid")->selectRow(0);
        AnswerRule("<!--", "--!>", "MultiLineCommentRadio");
        Control<QPushButton>(form, "CommentEditButton")->click();
        Control<QPushButton>(form, "OkButton")->click();
    });
    ASSERT_TRUE(RunSchemeEditor(nullptr, graphics::clBlack, graphics::clWhite, *scheme));
    const auto& b = scheme->SyntaxBlocks.front();
    EXPECT_NE(b.KeywordSets[0].Keywords.find("blink"), std::string::npos);
    EXPECT_EQ(dcsyntax::FindStyle(scheme->FontTable, b.KeywordSets[0].FontID)->Font.Color, graphics::clGreen);
    ASSERT_FALSE(b.MultiLineCommentDelimiters.empty());
    EXPECT_EQ(b.MultiLineCommentDelimiters.back().RightDelimiter, "--!>");
    // The form edits the first block, and the nested ones must pass through it untouched.
    EXPECT_EQ(dcsyntax::TSyntaxBlockList(scheme->SyntaxBlocks.begin() + 1, scheme->SyntaxBlocks.end()), nested);
    // OK drops unused styles, so its idea of "used" has to include nested blocks as well as the
    // edited one; otherwise these identifiers would point at nothing. An identifier of -1 names no
    // style and is skipped.
    for (const auto& block : nested)   // the styles that nested blocks name stay
        for (int32_t id : {block.FIText, block.FISymbol})
            if (id != -1) {
                EXPECT_NE(dcsyntax::FindStyle(scheme->FontTable, id), nullptr) << id;
            }

    dcsyntax::SaveSchemeFile(*scheme, Path("HTML.syn"));
    // The bytes are kept in memory because the second save overwrites the same file. Equal schemes
    // show that reading loses nothing, and equal bytes show that saving what was read does not
    // change the file again.
    const QByteArray saved = Bytes("HTML.syn");
    std::unique_ptr<TSyntaxScheme> reread = dcsyntax::CreateEmptyScheme();
    dcsyntax::LoadSchemeFile(*reread, Path("HTML.syn"));
    EXPECT_EQ(reread->Name, scheme->Name);
    EXPECT_EQ(reread->SyntaxBlocks, scheme->SyntaxBlocks);
    EXPECT_EQ(reread->FontTable, scheme->FontTable);
    dcsyntax::SaveSchemeFile(*reread, Path("HTML.syn"));
    EXPECT_EQ(Bytes("HTML.syn"), saved);
}
