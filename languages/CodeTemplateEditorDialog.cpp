// The code template editor: the form with its template view, the list and its three
// actions, the entry function, and the form's own templates.
#include "languages/CodeTemplateEditorDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"
#include "languages/DialogControls.h"
#include "languages/DualLineDialog.h"
#include "languages/dcSyntaxFile.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoSource.h"
#include "ui_CodeTemplateEditorDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>

#include <exception>

namespace languages {

namespace {

// The plain scheme of the template view before the language's is loaded.
std::unique_ptr<dcsyntax::TSyntaxScheme> DefaultScheme()
{
    // The first block is named through front(), so the empty scheme has to come with at least one
    // block.
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    scheme->SyntaxBlocks.front().Name = "Default";
    scheme->SyntaxVersion = 3;
    return scheme;
}

// Puts line breaks between the lines and none after the last: "a", "", "b" become "a\n\nb". No
// lines and one empty line both give an empty text, which is why StoreCode has to choose between
// them.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

} // namespace

TCodeTemplateEditorForm::TCodeTemplateEditorForm(QObject* owner, graphics::TColor fontColor,
                                                 graphics::TColor backColor,
                                                 memo::TMemoCodeTemplates& templates,
                                                 const std::string& languageName,
                                                 const std::string& schemeFile)
    : TServerDialog(owner), ui(std::make_unique<Ui::CodeTemplateEditorForm>()),
      FParser(std::make_unique<dcsyntax::TSyntaxParser>()), FTemplates(templates)
{
    // Creates the controls that ui points to; everything below that touches ui depends on it.
    ui->setupUi(this);
    setWindowTitle(ToQ(languageName + " Code Templates Editor"));

    FSource = new memo::TMemoSource(this);
    FSource->setObjectName("TemplateSource");
    FSource->SetStringsOptions(memo::soBackUnindents | memo::soGroupUndo | memo::soBeyondFileEnd |
                               memo::soAutoIndent | memo::soOverwriteBlocks | memo::soLimitEOL);
    FSource->SetTabStops("4,7");
    FSource->SetSpacesInTab(8);
    FSource->SetUndoLimit(1000);
    // While typing, the view works with the form's own block templates, not with the set being
    // edited.
    FSource->CodeTemplates() = BlockLanguageTemplates();
    FView = new memo::TDCMemo(this);
    FView->setObjectName("TemplateView");
    FView->SetMemoSource(FSource);
    FView->SetOptions(memo::moThumbTracking | memo::moColorSyntax);
    FView->SetKeyMapping("Default");
    FView->SetWantTabs(true);
    FView->SetPrintOptions(0);
    FView->SetSelColor(graphics::clWhite);
    FView->SetSelBackColor(graphics::clNavy);
    ui->TemplateViewLayout->addWidget(FView);
    (FView->focusProxy() ? FView->focusProxy() : FView)->installEventFilter(this);

    graphics::TFont font = FView->Font();
    font.Color = fontColor;
    FView->SetFont(font);
    FView->SetColor(backColor);
    // The plain scheme goes in first, so the parser has a usable one whether or not the file below
    // can be loaded.
    FParser->SetSyntaxScheme(*DefaultScheme());
    graphics::TFont parserFont = FParser->DefaultAttr().Font;
    parserFont.Color = fontColor;
    FParser->SetDefaultFont(parserFont);
    FParser->SetDefaultBackColor(backColor);
    if (QFileInfo(QFile::decodeName(schemeFile.c_str())).isFile()) {
        // The file is read into a separate scheme that reaches the parser only after loading has
        // succeeded, so a read that throws halfway leaves nothing behind in the parser.
        std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = DefaultScheme();
        try {
            dcsyntax::LoadSchemeFile(*scheme, schemeFile);
            FParser->SetSyntaxScheme(*scheme);
        } catch (const std::exception&) {
            // a scheme that cannot be read leaves the plain one; its reader has said why
        }
    }
    FSource->SetSyntaxParser(FParser.get());

    // Multiplying before dividing keeps the integer arithmetic from dropping to zero: a w of 400
    // gives 1200 / 10 - 1 = 119.
    SetUpTwoColumnGrid(ui->CodeStringGrid, "CodeHeader", [](int w) { return w * 3 / 10 - 1; });
    ui->CodeStringGrid->setShowGrid(true);
    BindListKeys(ui->CodeStringGrid, {[this] { return ui->EditButton->isEnabled(); },
                                      [this] { EditButtonClick(); }, [this] { AddButtonClick(); },
                                      [this] { return ui->RemoveButton->isEnabled(); },
                                      [this] { RemoveButtonClick(); }});
    // Any change of selection, by mouse, key or code, loads the newly selected template into the
    // view.
    connect(ui->CodeStringGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ShowCode(SelectedRow(ui->CodeStringGrid)); });
    connect(ui->AddButton, &QPushButton::clicked, this, &TCodeTemplateEditorForm::AddButtonClick);
    connect(ui->EditButton, &QPushButton::clicked, this, &TCodeTemplateEditorForm::EditButtonClick);
    connect(ui->RemoveButton, &QPushButton::clicked, this, &TCodeTemplateEditorForm::RemoveButtonClick);
    connect(ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // RefreshList leaves nothing selected, so the first template is selected separately; with an
    // empty set the view stays disabled and FShownRow stays -1.
    RefreshList();
    if (FTemplates.Count() > 0)
        SelectTemplate(0);
    Loaded();
}

// The members, FParser among them, are destroyed before the base class deletes its child objects.
// Detaching the parser here keeps the source from holding a pointer to a parser that is already
// gone.
TCodeTemplateEditorForm::~TCodeTemplateEditorForm()
{
    FSource->SetSyntaxParser(nullptr);
}

// Writes edited code back when the view loses the focus, for example to the list or to a button.
// The filter sits on the view's focus proxy if it has one, because that widget receives the focus
// events. The event is only observed and goes on to the base class.
bool TCodeTemplateEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        StoreCode();
    return TServerDialog::eventFilter(watched, event);
}

// Rebuilds the grid from FTemplates and leaves it with no selection and no shown row, so callers
// follow it with SelectTemplate.
void TCodeTemplateEditorForm::RefreshList()
{
    QTableWidget* grid = ui->CodeStringGrid;
    // Keeps ShowCode from running on half-built rows while the grid is cleared and filled.
    const QSignalBlocker quiet(grid->selectionModel());
    grid->clearContents();
    // One blank row remains when there are no templates, so a valid grid row is not necessarily a
    // template. This is why the other methods also compare the row with FTemplates.Count().
    grid->setRowCount(std::max(1, int(FTemplates.Count())));
    for (int32_t i = 0; i < FTemplates.Count(); ++i) {
        grid->setItem(i, 0, new QTableWidgetItem(ToQ(FTemplates[i].Name)));
        grid->setItem(i, 1, new QTableWidgetItem(ToQ(FTemplates[i].Description)));
    }
    grid->clearSelection();
    // Rows may have shifted, so the text in the view no longer belongs to a known row; -1 stops
    // StoreCode from writing it to the wrong template.
    FShownRow = -1;
    const bool any = FTemplates.Count() > 0;
    grid->setEnabled(any);
    ui->EditButton->setEnabled(any);
    ui->RemoveButton->setEnabled(any);
    FView->setEnabled(any);
}

void TCodeTemplateEditorForm::SelectTemplate(int row)
{
    QTableWidget* grid = ui->CodeStringGrid;
    const QModelIndex index = grid->model()->index(row, 0);
    // Has to be found out before the selection, which may itself scroll the grid. A row that is
    // only partly visible counts as hidden, and an invalid row such as -1 does not.
    const bool hidden = index.isValid() && !grid->viewport()->rect().contains(grid->visualRect(index));
    SelectRow(grid, row);
    if (hidden) {
        // A row out of sight goes to the top of the list when it fits on the first page,
        // else to the bottom.
        const int visibleRows = grid->viewport()->height() / std::max(1, grid->rowHeight(0));
        if (row < visibleRows)
            grid->scrollToTop();
        else
            grid->scrollTo(index, QAbstractItemView::PositionAtBottom);
    }
    // Called directly as well, since the selection signal comes only when the selection really
    // changes.
    ShowCode(SelectedRow(grid));
}

// For a row without a template the view keeps its text, but that text then belongs to no row and
// StoreCode ignores it.
void TCodeTemplateEditorForm::ShowCode(int row)
{
    if (row < 0 || row >= FTemplates.Count()) {
        FShownRow = -1;
        return;
    }
    FShownRow = row;
    FSource->LoadFromBytes(JoinLines(FTemplates[row].Code));
}

// Copies the view's text into the selected template, but only if that row is the one whose code
// was loaded and the text has been modified. It therefore has to run before the selection moves or
// the list is rebuilt.
void TCodeTemplateEditorForm::StoreCode()
{
    const int row = SelectedRow(ui->CodeStringGrid);
    if (row < 0 || row != FShownRow || row >= FTemplates.Count() || !FSource->Modified())
        return;
    std::vector<std::string> code;
    const int32_t lines = FSource->LineCount();
    for (int32_t i = 0; i < lines; ++i)
        code.push_back(FSource->GetLineText(i));
    // An empty view still counts one empty line; it is stored as no lines at all.
    if (lines == 1 && code.front().empty())
        code.clear();
    FTemplates[row].Code = std::move(code);
    // Without this, every later loss of focus would store the same text again.
    FSource->SetModified(false);
}

// Answers whether the name may be used. The keep argument is the row that may already bear it, or
// -1 for a new template. On consent the other template is deleted at once, so rows behind it move
// up by one and callers must not rely on indexes taken earlier.
bool TCodeTemplateEditorForm::MayOverwrite(const std::string& name, int keep)
{
    const int32_t other = FTemplates.IndexOf(name);
    if (other < 0 || other == keep)
        return true;
    if (!rt::AskConfirmation(ToQ("Code template " + name + " already exists, do you wish to overwrite it?")))
        return false;
    FTemplates.Delete(other);
    return true;
}

void TCodeTemplateEditorForm::AddButtonClick()
{
    // Saves pending edits first, because the rebuild and the new selection below replace the text
    // in the view.
    StoreCode();
    std::string name, description;
    if (!AskTwoLines(this, "New Code Template", "Name :", name, "Description :", description) ||
        !MayOverwrite(name, -1))
        return;
    // Searched only after MayOverwrite, which may have removed a row. The new template goes before
    // the first name that sorts after it: with "for1" and "for10" present, "for2" lands at index
    // 1.
    int32_t at = 0;
    while (at < FTemplates.Count() && rt::CompareNatural(FTemplates[at].Name, name) <= 0)
        ++at;
    FTemplates.Insert(at, {name, description, {}});
    RefreshList();
    SelectTemplate(at);
    // The new template has no code yet, so the user can start typing it right away.
    FView->setFocus();
}

void TCodeTemplateEditorForm::EditButtonClick()
{
    StoreCode();
    int row = SelectedRow(ui->CodeStringGrid);
    if (row < 0 || row >= FTemplates.Count())
        return;
    std::string name = FTemplates[row].Name, description = FTemplates[row].Description;
    if (!AskTwoLines(this, "Edit Code Template", "Name :", name, "Description :", description))
        return;
    // A change of letter case alone, such as "ifs" to "IFS", is not a rename and raises no
    // question about overwriting.
    const bool renamed = !text::SameIgnoringAsciiCase(name, FTemplates[row].Name);
    if (renamed) {
        // Looked up before MayOverwrite, because afterwards the other template may be gone and its
        // index with it.
        const int32_t other = FTemplates.IndexOf(name);
        if (!MayOverwrite(name, row))
            return;
        // Deleting a template above the edited one moves the edited one up: with row 5 and other
        // 2, it is now at row 4.
        if (other >= 0 && other < row)
            --row;
    }
    // The entry is changed in place and keeps its position and its code, even if the new name
    // would sort elsewhere.
    FTemplates[row].Name = name;
    FTemplates[row].Description = description;
    RefreshList();
    SelectTemplate(row);
}

// Does not call StoreCode, since the code on view goes away with its template.
void TCodeTemplateEditorForm::RemoveButtonClick()
{
    const int row = SelectedRow(ui->CodeStringGrid);
    if (row < 0 || row >= FTemplates.Count())
        return;
    FTemplates.Delete(row);
    RefreshList();
    // Uses the count after the deletion to choose the row to select next.
    const int next = RowAfterRemoval(row, FTemplates.Count());
    SelectTemplate(next);
    // With a negative row ShowCode leaves the old text standing, so the removed template's code is
    // cleared here.
    if (next < 0)
        FSource->LoadFromBytes("");
}

// Runs the dialog modally and copies nothing back: the result only tells whether it was closed
// with OK.
bool RunCodeTemplateEditor(QObject* Owner, graphics::TColor FontColor, graphics::TColor BackColor,
                           memo::TMemoCodeTemplates& Templates, const std::string& LanguageName,
                           const std::string& SchemeFile)
{
    TCodeTemplateEditorForm form(Owner, FontColor, BackColor, Templates, LanguageName, SchemeFile);
    return form.exec() == QDialog::Accepted;
}

// --- The form's own templates ----------------------------------------------------------

const memo::TMemoCodeTemplates& BlockLanguageTemplates()
{
    // Built once, at the first call; later calls return the same object, so the reference stays
    // valid until static objects are destroyed.
    static const memo::TMemoCodeTemplates templates = [] {
        // Each entry gives the name, the description and the code lines, in that order; an empty
        // string among the lines is a blank line. Every entry has exactly one "|" in its code.
        const memo::TMemoCodeTemplate items[] = {
            {"arrayc", "array declaration (const)", {"array[0..|] of  = ();"}},
            {"arrayd", "array declaration (var)", {"array[0..|] of ;"}},
            {"casee", "case statement (with else)", {"case | of", "  : ;", "  : ;", "else", "  ;", "end;"}},
            {"cases", "case statement", {"case | of", "  : ;", "  : ;", "end;"}},
            {"classc", "class declaration (with Create/Destroy overrides)",
             {"T| = class(T)", "private", "", "protected", "", "public", "  constructor Create; override;",
              "  destructor Destroy; override;", "published", "", "end;"}},
            {"classd", "class declaration (no parts)", {"T| = class(T)", "", "end;"}},
            {"classf", "class declaration (all parts)",
             {"T| = class(T)", "private", "", "protected", "", "public", "", "published", "", "end;"}},
            {"forb", "for statement", {"for | :=  to  do", "begin", "", "end;"}},
            {"fors", "for (no begin/end)", {"for | :=  to  do"}},
            {"function", "function declaration", {"function |(): ;", "begin", "", "end;"}},
            {"ifb", "if statement", {"if | then", "begin", "", "end;"}},
            {"ife", "if then (no begin/end) else (no begin/end)", {"if | then", "", "else"}},
            {"ifeb", "if then else", {"if | then", "begin", "", "end", "else", "begin", "", "end;"}},
            {"ifs", "if (no begin/end)", {"if | then"}},
            {"procedure", "procedure declaration", {"procedure |();", "begin", "", "end;"}},
            {"trycf", "try finally (with Create/Free)",
             {"|variable := typename.Create;", "try", "", "finally", "  variable.Free;", "end;"}},
            {"trye", "try except", {"try", "  |", "except", "", "end;"}},
            {"tryf", "try finally", {"try", "  |", "finally", "", "end;"}},
            {"whileb", "while statement", {"while | do", "begin", "", "end;"}},
            {"whiles", "while (no begin)", {"while | do"}},
            {"withb", "with statement", {"with | do", "begin", "", "end;"}},
            {"withs", "with (no begin)", {"with | do"}},
        };
        memo::TMemoCodeTemplates set;
        for (const memo::TMemoCodeTemplate& item : items)
            set.Add(item);
        return set;
    }();
    return templates;
}

} // namespace languages
