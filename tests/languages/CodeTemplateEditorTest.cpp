/*
 * Drives the code template editor through its real widgets and checks the template collection
 * behind it. The form works directly on the fixture's collection, so additions, renames and
 * removals can be read there while the form is still open. A click that opens a nested dialog does
 * not return until that dialog closes, so a test first queues the answers, in the order the
 * dialogs will appear, and then clicks. Typed code takes another path: it reaches the collection
 * when the view loses the focus.
 */
#include "LanguageDialogFixtures.h"
#include "languages/CodeTemplateEditorDialog.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/DCMemo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include <algorithm>

using namespace languages;
using namespace dialogfixtures;

namespace {

// Keeps the collection as a member and leaves the form to the test body, so the form is destroyed
// before the templates it refers to.
class TemplateEditor : public THostedTest {
protected:
    std::unique_ptr<TCodeTemplateEditorForm> Open(const std::string& schemeFile = "")
    {
        auto form = std::make_unique<TCodeTemplateEditorForm>(nullptr, graphics::clBlack, graphics::clWhite,
                                                              FTemplates, "C", schemeFile);
        form->show();
        // The focus test needs an active window, since Qt gives the keyboard focus only to widgets
        // of the active one.
        QApplication::setActiveWindow(form.get());
        return form;
    }
    static QTableWidget* Grid(QWidget* form) { return Control<QTableWidget>(form, "CodeStringGrid"); }
    // The last row that the grid shows whole.
    static int LastWholeRow(QTableWidget* grid)
    {
        // Stays -1 when no row fits whole. A row cut off at the bottom edge does not count,
        // because its rectangle must lie entirely within the viewport.
        int last = -1;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0))))
                last = row;
        return last;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const memo::TMemoCodeTemplate& item : FTemplates.Items())
            names << QString::fromStdString(item.Name);
        return names;
    }
    // The next two-field dialog: what it showed, then the two texts typed and OK.
    static void AnswerTwo(const QString& name, const QString& description, QStringList* shown = nullptr)
    {
        // The step runs later, from a timer, when this function has already returned, so the texts
        // are captured by value. The list behind the pointer must live until the dialog has been
        // answered.
        WhenNextModal([=](QWidget* dialog) {
            auto* left = Control<QLineEdit>(dialog, "LeftDelimiterEdit");
            auto* right = Control<QLineEdit>(dialog, "RightDelimiterEdit");
            // Read before the fields are overwritten, so the caller sees what the form had put in
            // them.
            if (shown)
                *shown = {dialog->windowTitle(), left->text(), right->text()};
            left->setText(name);
            right->setText(description);
            Control<QPushButton>(dialog, "OkButton")->click();
        });
    }
    void Add(QWidget* form, const QString& name, const QString& description = "d")
    {
        // Queued before the click, which blocks until the dialog is closed.
        AnswerTwo(name, description);
        Control<QPushButton>(form, "AddButton")->click();
    }

    memo::TMemoCodeTemplates FTemplates;
};

} // namespace

TEST_F(TemplateEditor, AnEmptyCollectionShowsOneDisabledRow)
{
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "C Code Templates Editor");
    EXPECT_EQ(form->size(), QSize(531, 431));
    // The grid keeps one blank row when there are no templates, so the row count alone does not
    // tell an empty collection; the disabled state does.
    EXPECT_EQ(Grid(form.get())->rowCount(), 1);
    EXPECT_FALSE(Grid(form.get())->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form.get(), "EditButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form.get(), "RemoveButton")->isEnabled());
    EXPECT_FALSE(form->TemplateView()->isEnabled());
    EXPECT_EQ(Grid(form.get())->horizontalHeader()->objectName(), "CodeHeader");
    // Integer arithmetic: a viewport 500 wide gives 500 * 3 / 10 - 1 = 149.
    EXPECT_EQ(Grid(form.get())->columnWidth(0), Grid(form.get())->viewport()->width() * 3 / 10 - 1);

    QStringList shown;
    AnswerTwo("forb", "for statement", &shown);
    Control<QPushButton>(form.get(), "AddButton")->click();
    EXPECT_EQ(shown, QStringList({"New Code Template", "", ""}));
    EXPECT_TRUE(Grid(form.get())->isEnabled());
    EXPECT_TRUE(form->TemplateView()->isEnabled());
    EXPECT_EQ(Grid(form.get())->item(0, 1)->text(), "for statement");
}

TEST_F(TemplateEditor, NewTemplatesGoInNaturalOrder)
{
    auto form = Open();
    for (const char* name : {"b", "a", "c", "item10", "item9"})
        Add(form.get(), name);
    // Digits compare by value, so item9 comes before item10 although '9' is the greater character.
    EXPECT_EQ(Names(), QStringList({"a", "b", "c", "item9", "item10"}));
    EXPECT_EQ(Grid(form.get())->currentRow(), 3);  // the new one
}

TEST_F(TemplateEditor, ARowOutOfSightScrollsToTheBottomOrOnTheFirstPageToTheTop)
{
    auto form = Open();
    // These go in behind the open form, which takes them up with the next addition: t100 to t139
    // fill rows 0 to 39, and t200 then lands on row 40.
    for (int i = 0; i < 40; ++i)
        FTemplates.Add({"t" + std::to_string(100 + i), "", {}});
    QTableWidget* grid = Grid(form.get());
    AnswerTwo("t200", "last");
    Control<QPushButton>(form.get(), "AddButton")->click();
    EXPECT_EQ(grid->currentRow(), 40);
    EXPECT_EQ(LastWholeRow(grid), 40);
    // Sorts right after t120, which is row 20, so it becomes row 21. It lies above the visible
    // part, yet it is brought to the bottom edge and not to the top.
    AnswerTwo("t120a", "above the view");
    Control<QPushButton>(form.get(), "AddButton")->click();
    EXPECT_EQ(grid->currentRow(), 21);
    EXPECT_EQ(LastWholeRow(grid), 21);
    // Moves row 0 out of sight again. With no rows before it to fill the view, the new first row
    // can only appear at the top.
    grid->scrollToBottom();
    AnswerTwo("t000", "first");
    Control<QPushButton>(form.get(), "AddButton")->click();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->rowAt(0), 0);
}

TEST_F(TemplateEditor, AddingAnExistingNameAsksToOverwrite)
{
    FTemplates.Add({"Forb", "old", {"for"}});
    auto form = Open();
    QString question;
    // Differs from the stored "Forb" in letter case alone, which counts as the same name. The
    // question quotes the name as typed, not as stored.
    AnswerTwo("forB", "new");
    AnswerMessage("No", &question);
    Control<QPushButton>(form.get(), "AddButton")->click();
    EXPECT_EQ(question, "Code template forB already exists, do you wish to overwrite it?");
    EXPECT_EQ(Names(), QStringList({"Forb"}));

    AnswerTwo("forB", "new");
    AnswerMessage("Yes", &question);
    Control<QPushButton>(form.get(), "AddButton")->click();
    ASSERT_EQ(FTemplates.Count(), 1);
    // Overwriting replaces the whole entry: the new spelling and description come in, and the old
    // code is gone.
    EXPECT_EQ(FTemplates[0], (memo::TMemoCodeTemplate{"forB", "new", {}}));
}

TEST_F(TemplateEditor, RenamingInOtherLetterCaseAsksNothing)
{
    FTemplates.Add({"ifs", "if", {"if |"}});
    FTemplates.Add({"whiles", "while", {"while |"}});
    auto form = Open();
    Grid(form.get())->selectRow(1);
    QStringList shown;
    // No answer to a question is queued here: the entry matches its own name when case is ignored,
    // and that must not count as a clash.
    AnswerTwo("WHILES", "loop", &shown);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(Grid(form.get()), &enter);
    EXPECT_EQ(shown, QStringList({"Edit Code Template", "whiles", "while"}));
    // A rename changes the name and description and keeps the code.
    EXPECT_EQ(FTemplates[1], (memo::TMemoCodeTemplate{"WHILES", "loop", {"while |"}}));

    QString question;
    // Now the name belongs to the other entry. After Yes that one disappears and the renamed one
    // survives with its own code, so a single "ifs" holding "while |" is left at row 0.
    AnswerTwo("ifs", "loop");
    AnswerMessage("Yes", &question);
    Control<QPushButton>(form.get(), "EditButton")->click();
    EXPECT_EQ(Names(), QStringList({"ifs"}));
    EXPECT_EQ(FTemplates[0].Code, std::vector<std::string>({"while |"}));
    EXPECT_EQ(Grid(form.get())->currentRow(), 0);
}

TEST_F(TemplateEditor, TypedCodeIsStoredWhenTheViewLosesTheFocus)
{
    FTemplates.Add({"a", "", {"first"}});
    FTemplates.Add({"b", "", {"second", "line"}});
    auto form = Open();
    memo::TMemoSource* source = form->TemplateView()->MemoSource();
    EXPECT_EQ(source->SaveToBytes(), "first");
    form->TemplateView()->setFocus();
    // Stands in for typing: the text is changed in the source directly and then marked as
    // modified.
    source->SetLineText(0, "changed |");
    source->SetModified(true);
    EXPECT_EQ(FTemplates[0].Code, std::vector<std::string>({"first"}));  // not yet
    // Moving the focus is what triggers the store; the button is not clicked.
    Control<QPushButton>(form.get(), "OkButton")->setFocus();
    EXPECT_EQ(FTemplates[0].Code, std::vector<std::string>({"changed |"}));

    Grid(form.get())->selectRow(1);
    // The code lines are joined with a line feed between them and none at the end.
    EXPECT_EQ(source->SaveToBytes(), "second\nline");
    form->TemplateView()->setFocus();
    Grid(form.get())->setFocus();  // no edit: the code stays as it was
    EXPECT_EQ(FTemplates[1].Code, std::vector<std::string>({"second", "line"}));
}

TEST_F(TemplateEditor, RemovingSelectsTheNeighbourAndTheLastEmptiesTheList)
{
    FTemplates.Add({"a", "", {"x"}});
    FTemplates.Add({"b", "", {"y"}});
    auto form = Open();
    // Row 1 is the last one, so after the removal the selection has to move back to row 0, and the
    // view must follow with that template's code.
    Grid(form.get())->selectRow(1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Grid(form.get()), &del);
    EXPECT_EQ(Names(), QStringList({"a"}));
    EXPECT_EQ(Grid(form.get())->currentRow(), 0);
    EXPECT_EQ(form->TemplateView()->MemoSource()->SaveToBytes(), "x");
    Control<QPushButton>(form.get(), "RemoveButton")->click();
    EXPECT_EQ(FTemplates.Count(), 0);
    EXPECT_FALSE(Grid(form.get())->isEnabled());
    EXPECT_EQ(form->TemplateView()->MemoSource()->SaveToBytes(), "");
    QApplication::sendEvent(Grid(form.get()), &del);  // nothing left to remove
}

TEST_F(TemplateEditor, CancelAnswersFalse)
{
    WhenNextModal([this](QWidget* form) {
        // Queues a further step from within a running one; it serves the dialog that the Add click
        // opens on top of this form.
        Add(form, "zz");
        Control<QPushButton>(form, "CancelButton")->click();
    });
    EXPECT_FALSE(RunCodeTemplateEditor(nullptr, graphics::clBlack, graphics::clWhite, FTemplates, "C", ""));
    WhenNextModal([](QWidget* form) { Control<QPushButton>(form, "OkButton")->click(); });
    EXPECT_TRUE(RunCodeTemplateEditor(nullptr, graphics::clBlack, graphics::clWhite, FTemplates, "C", ""));
}

TEST_F(TemplateEditor, TheViewHighlightsWithTheLanguagesScheme)
{
    FTemplates.Add({"ifs", "if", {"if (|) { /* note */ }"}});
    // A scheme file that cannot be found does not stop the form from opening: the parser keeps a
    // scheme whose first block is "Default".
    auto plain = Open("/no/such/file.syn");
    EXPECT_EQ(plain->TemplateParser().SyntaxScheme().SyntaxBlocks.front().Name, "Default");
    EXPECT_EQ(plain->TemplateParser().SyntaxScheme().SyntaxVersion, 3);

    auto form = Open((QCoreApplication::applicationDirPath() + "/System/Languages/C.syn").toStdString());
    EXPECT_EQ(form->TemplateParser().SyntaxScheme().Name, "C");
    memo::TMemoSource* source = form->TemplateView()->MemoSource();
    EXPECT_EQ(source->SyntaxParser(), &form->TemplateParser());
    // Column 12 is the 'n' of "note", inside the comment; column 0 is the 'i' of "if".
    EXPECT_NE(source->StyleIdAt(0, 0), source->StyleIdAt(0, 12));  // a keyword, a comment
    EXPECT_EQ(source->TabStops(), "4,7");
    EXPECT_EQ(source->UndoLimit(), 1000);
    EXPECT_EQ(form->TemplateView()->SelBackColor(), graphics::clNavy);
    EXPECT_EQ(form->TemplateView()->Options(), memo::moThumbTracking | memo::moColorSyntax);
}

TEST_F(TemplateEditor, TheFormCarriesItsBlockLanguageTemplates)
{
    const memo::TMemoCodeTemplates& own = BlockLanguageTemplates();
    QStringList names;
    for (const memo::TMemoCodeTemplate& item : own.Items()) {
        names << QString::fromStdString(item.Name);
        EXPECT_FALSE(item.Description.empty()) << item.Name;
        EXPECT_TRUE(item.Code.size() >= 1 && item.Code.size() <= 11) << item.Name;
        // Counted over all lines of a template together, so the one bar may stand on any of them.
        int bars = 0;
        for (const std::string& line : item.Code)
            bars += int(std::count(line.begin(), line.end(), '|'));
        EXPECT_EQ(bars, 1) << item.Name;
    }
    EXPECT_EQ(names.join(' '), "arrayc arrayd casee cases classc classd classf forb fors function ifb ife "
                               "ifeb ifs procedure trycf trye tryf whileb whiles withb withs");
    EXPECT_EQ(own[own.IndexOf("forb")], (memo::TMemoCodeTemplate{"forb", "for statement", {"for | :=  to  do", "begin", "", "end;"}}));
    auto form = Open();
    // The view offers the form's built-in templates for typing, not the collection being edited,
    // which is empty here.
    EXPECT_EQ(form->TemplateView()->MemoSource()->CodeTemplates(), own);
}
