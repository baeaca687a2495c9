// The scheme editor: preparing the working scheme, the options page, the three rule pages
// (one set of operations over a table of their kinds), the keyword page with its files,
// and the entry function.
#include "languages/SyntaxEditorDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/HostProcesses.h"
#include "platform/text/TextHelpers.h"
#include "languages/CommentDialog.h"
#include "languages/DialogControls.h"
#include "languages/WordLists.h"
#include "languages/NumbersDialog.h"
#include "languages/SingleLineDialog.h"
#include "languages/StringDialog.h"
#include "languages/SyntaxStyleDialog.h"
#include "ui_SyntaxEditorDialog.h"

#include <QTableWidget>

#include <optional>

namespace languages {

using dcsyntax::TSyntaxBlock;

namespace {

// Lets the user edit the first syntax block of a scheme in a modal dialog that works on its own
// copy. LoadScheme copies the caller's scheme and fills in missing styles, the handlers write each
// change straight into that copy, and StoreScheme hands it back after OK. The comment, string and
// number pages share one set of operations driven by a table of rule kinds, while keyword sets
// have their own lists. After a change the handlers rebuild the affected list first and then call
// UpdateControls, which derives the enabled states from the block and the lists. LoadScheme has to
// run before the form is shown, because the handlers rely on a block being present.
constexpr char LoadKeywordsRequest[] =
    "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File|DocumentType=All|"
    "FileType1=Text File (*.txt)|FileType2=All Files (*.*)";
constexpr char SaveKeywordsRequest[] =
    "Dialog=FileOpenSave|Mode=1|Prompt=Save Keyword Text File|DocumentType=All|"
    "FileType1=Text File (*.txt)|FileType2=All Files (*.*)";

// Runs the host's file dialog; true, with the path chosen, when the user chose one.
bool AskKeywordFile(const char* request, std::string& path)
{
    std::optional<std::string> chosen =
        rt::RunHostDialog("Client:RunCommonDialog", request, "Path", rt::GetProcessContext().get());
    // Moving the string out leaves the optional engaged, so the has_value below still reports the
    // choice. Without a choice the caller's path is left as it was.
    if (chosen)
        path = std::move(*chosen);
    return chosen.has_value();
}

// A rule without a right delimiter (a character code) shows its left one alone.
std::string RuleText(const dcsyntax::TBlockToken& rule)
{
    if (rule.RightDelimiter.empty())
        return rule.LeftDelimiter;
    return rule.LeftDelimiter + " and " + rule.RightDelimiter;
}

} // namespace

int32_t NewEditorStyle(dcsyntax::TSyntaxScheme& scheme, graphics::TColor fontColor,
                       graphics::TColor backColor)
{
    // Callers keep the identifier and look the style up again through FindStyle, so no reference
    // into the font table outlives this call.
    dcsyntax::TAttrItem& style = scheme.FontTable.Add();
    style.UseDefFont = true;
    style.UseDefBack = true;
    style.Font.Color = fontColor;
    style.BackColor = backColor;
    return style.FontID;
}

// Fills the page tables and connects the signals without reading a block; the handlers call
// Block() when they run, which is why the values come later, from LoadScheme.
TSyntaxSchemeEditForm::TSyntaxSchemeEditForm(QObject* owner, graphics::TColor fontColor,
                                             graphics::TColor backColor)
    : TServerDialog(owner), ui(std::make_unique<Ui::SyntaxSchemeEditForm>()),
      FScheme(dcsyntax::CreateEmptyScheme()), FFontColor(fontColor), FBackColor(backColor)
{
    ui->setupUi(this);
    using B = TSyntaxBlock;
    // The position of an entry in this list is its kind number: it is stored in the grid rows and
    // exchanged with the page's rule dialog, so reordering the entries changes what those numbers
    // mean.
    FPages[0] = {{{"Single line", &B::SingleLineCommentDelimiters},
                  {"Multi line", nullptr, &B::MultiLineCommentDelimiters},
                  {"Full line", &B::FullLineCommentDelimiters}},
                 &TSyntaxSchemeEditForm::FCommentStyle, ui->CommentCheck, ui->CommentStringGrid,
                 ui->CommentAddButton, ui->CommentEditButton, ui->CommentRemoveButton,
                 ui->CommentStyleButton,
                 [this](std::string& l, std::string& r, int32_t& kind, int32_t) {
                     return AskCommentRule(this, l, r, kind);
                 }, {}};
    FPages[1] = {{{"Single line", nullptr, &B::SingleLineStringDelimiters},
                  {"Multi line", nullptr, &B::MultiLineStringDelimiters}},
                 &TSyntaxSchemeEditForm::FStringStyle, ui->StringCheck, ui->StringsStringGrid,
                 ui->StringAddButton, ui->StringEditButton, ui->StringRemoveButton,
                 ui->StringStyleButton,
                 [this](std::string& l, std::string& r, int32_t& kind, int32_t) {
                     return AskStringRule(this, l, r, kind);
                 }, {}};
    // KindShown compares positions in this list with nkPrefixAndSuffix, so the pair entry has to
    // stay at that number.
    FPages[2] = {{{"Prefix", &B::NumPrefixes},
                  {"Suffix", &B::NumSuffixes},
                  {"Prefix and Suffix", nullptr, &B::NumPrefixesSuffixes}},
                 &TSyntaxSchemeEditForm::FNumberStyle, ui->NumberCheck, ui->NumberStringGrid,
                 ui->NumberAddButton, ui->NumberEditButton, ui->NumberRemoveButton,
                 ui->NumberStyleButton,
                 [this](std::string& l, std::string& r, int32_t& kind, int32_t editedKind) {
                     // For a new rule editedKind is -1, so the composition switch alone decides;
                     // when a pair is being edited the flag is true whatever the switch says.
                     const bool pairs = !Block().UsePSNumComposition || editedKind == nkPrefixAndSuffix;
                     return AskNumberRule(this, pairs, l, r, kind);
                 }, {}};
    // The functions derive one width from another. At 300 both formulas give 209 (300 * 7 / 10 - 1
    // and 300 - 91), but at 400 they give 279 and 309, since the number grid sets aside a fixed 91
    // instead of a share.
    SetUpTwoColumnGrid(ui->CommentStringGrid, "CommentHeader", [](int w) { return w * 7 / 10 - 1; });
    SetUpTwoColumnGrid(ui->StringsStringGrid, "StringHeader", [](int w) { return w * 7 / 10 - 1; });
    SetUpTwoColumnGrid(ui->NumberStringGrid, "NumberHeader", [](int w) { return w - 91; });
    // Has to follow the three assignments above, because SetUpRulePage connects the buttons stored
    // in each page.
    for (TRulePage& page : FPages)
        SetUpRulePage(page);
    BindOptions();

    // The tests on the button states matter here: EditSet and RemoveSet do not look at their
    // buttons themselves, whereas AddSet does and so needs no test.
    BindListKeys(ui->KeywordSetListBox, {[this] { return ui->KeyWordSetEditButton->isEnabled(); },
                                         [this] { EditSet(); }, [this] { AddSet(); },
                                         [this] { return ui->KeyWordSetRemoveButton->isEnabled(); },
                                         [this] { RemoveSet(); }});
    BindListKeys(ui->KeyWordListBox, {[this] { return ui->KeyWordEditButton->isEnabled(); },
                                      [this] { EditKeyword(); }, [this] { AddKeyword(); },
                                      [this] { return ui->KeyWordRemoveButton->isEnabled(); },
                                      [this] { RemoveKeyword(); }});
    // The keyword list is refilled first because UpdateControls reads its row count to enable the
    // edit, remove and save buttons.
    connect(ui->KeywordSetListBox, &QListWidget::currentRowChanged, this, [this] {
        ShowKeywords(0);
        UpdateControls();
    });
    connect(ui->KeyWordSetAddButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::AddSet);
    connect(ui->KeyWordSetEditButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::EditSet);
    connect(ui->KeyWordSetRemoveButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::RemoveSet);
    connect(ui->KeywordAddButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::AddKeyword);
    connect(ui->KeyWordEditButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::EditKeyword);
    connect(ui->KeyWordRemoveButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::RemoveKeyword);
    connect(ui->KeywordLoadButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::LoadKeywords);
    connect(ui->KeywordSaveButton, &QPushButton::clicked, this, &TSyntaxSchemeEditForm::SaveKeywords);
    // The set is looked up at the click, since the selection may have changed since the connection
    // was made.
    connect(ui->KeywordSyntaxButton, &QPushButton::clicked, this, [this] {
        if (dcsyntax::TKeywordSet* set = SelectedSet())
            EditStyle(set->FontID);
    });
    connect(ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Ui
// class, which the header merely declares.
TSyntaxSchemeEditForm::~TSyntaxSchemeEditForm() = default;

// --- The working scheme ---------------------------------------------------------------

int32_t TSyntaxSchemeEditForm::NewStyle() { return NewEditorStyle(*FScheme, FFontColor, FBackColor); }

// Searches the kinds in table order and answers the style of the first rule found, or -1 when the
// page has no rules. With no single line comments and a first multi line comment of style 5, the
// comments page gives 5.
int32_t TSyntaxSchemeEditForm::FirstRuleStyle(const TRulePage& page)
{
    for (const TRuleKind& kind : page.Kinds) {
        if (kind.Lines && !(Block().*kind.Lines).empty())
            return (Block().*kind.Lines).front().FontID;
        if (kind.Blocks && !(Block().*kind.Blocks).empty())
            return (Block().*kind.Blocks).front().FontID;
    }
    return -1;
}

void TSyntaxSchemeEditForm::LoadScheme(const dcsyntax::TSyntaxScheme& scheme)
{
    FScheme->Assign(scheme);
    // Block() takes the front of this list, which is undefined on an empty one, so a scheme
    // without blocks gets one here before anything else reads it.
    if (FScheme->SyntaxBlocks.empty()) {
        FScheme->SyntaxBlocks.emplace_back();
        FScheme->SyntaxBlocks.front().ID = 0;
    }
    // Styles come before the pages, because FillPages ends in UpdateControls, which previews them.
    PrepareScheme();
    FillPages();
}

// Makes sure that the features with a style button have a style to edit; -1 stands for none.
// Existing identifiers are kept, so a style is added just where one is missing.
void TSyntaxSchemeEditForm::PrepareScheme()
{
    TSyntaxBlock& b = Block();
    b.FIText = -1;
    // The loop goes over pointers so that the new identifiers land in the block itself.
    for (int32_t* slot : {&b.FISymbol, &b.FIDirective, &b.FIIdentifier})
        if (*slot == -1)
            *slot = NewStyle();
    for (TRulePage& page : FPages) {
        int32_t style = FirstRuleStyle(page);
        // On the numbers page a slot of the block wins over the style of the rules. With a first
        // rule of style 7, FIIntNum at -1 and FIFloatNum at 4, the page takes 4; with all three
        // slots at -1 it takes 7.
        if (&page == &FPages[2])
            for (int32_t slot : {b.FIIntNum, b.FIFloatNum, b.FIHexNum})
                if (slot != -1) {
                    style = slot;
                    break;
                }
        // This is the style that the page's button edits and that AppendRule gives to rules; the
        // rules already in the block keep their own identifiers.
        this->*page.Style = style != -1 ? style : NewStyle();
    }
    // The three number slots share one style from here on, so a single button on the numbers page
    // covers them all.
    b.FIIntNum = b.FIFloatNum = b.FIHexNum = FNumberStyle;
    // The dialog has no check boxes for these finer switches. With all of them on, the page's own
    // switch (UseComments, UseStrings or UseNumbers) is the one the user controls.
    for (bool* on : {&b.UseSingleLineComments, &b.UseMultiLineComments, &b.UseFullLineComments,
                     &b.UseSingleLineStrings, &b.UseMultiLineStrings, &b.UsePrefixedNumbers,
                     &b.UseSuffixedNumbers, &b.UsePrefixedSuffixedNumbers})
        *on = true;
    for (dcsyntax::TKeywordSet& set : b.KeywordSets)
        if (set.FontID == -1)
            set.FontID = NewStyle();
}

// Normalising changes the working scheme itself, before the copy, so WorkingScheme() also shows
// the normalised state afterwards.
void TSyntaxSchemeEditForm::StoreScheme(dcsyntax::TSyntaxScheme& scheme)
{
    dcsyntax::NormaliseScheme(*FScheme);
    scheme.Assign(*FScheme);
}

// --- Options and the pages' switches ---------------------------------------------------

void TSyntaxSchemeEditForm::BindOptions()
{
    // FillPages lists the same boxes to show their values; a new option has to be entered in both
    // tables, or it is stored without being shown or shown without being stored.
    const std::pair<QCheckBox*, bool TSyntaxBlock::*> switches[] = {
        {ui->CaseSensitiveCheck, &TSyntaxBlock::CaseSensitive},
        {ui->MetaSymbolCheck, &TSyntaxBlock::UseMetaSymbol},
        {ui->MetaSymbolWrapCheck, &TSyntaxBlock::UseMetaToWrapLines},
        {ui->DirectiveCheck, &TSyntaxBlock::UseLineDirectives},
        {ui->SymbolCheck, &TSyntaxBlock::UseSymbols},
        {ui->IdentifierCheck, &TSyntaxBlock::UseIdentifiers},
        {ui->CommentCheck, &TSyntaxBlock::UseComments},
        {ui->StringCheck, &TSyntaxBlock::UseStrings},
        {ui->NumberCheck, &TSyntaxBlock::UseNumbers},
        {ui->MultipleSuffixCheck, &TSyntaxBlock::UseMultipleNumSuffixes},
        {ui->PrefixSuffixCompositionCheck, &TSyntaxBlock::UsePSNumComposition},
        {ui->KeywordCheck, &TSyntaxBlock::UseKeywords},
    };
    for (const auto& [check, member] : switches) {
        // Qt emits clicked for user actions and not for setChecked, so filling the pages does not
        // come back through here. The member is captured by an initialiser because a plain capture
        // of a structured binding is not allowed before C++20.
        connect(check, &QCheckBox::clicked, this, [this, member = member](bool on) {
            Block().*member = on;
            UpdateControls();
        });
    }
    // A second handler on this box: Qt runs slots in the order of connection, so the block already
    // holds the new value when FillGrid asks KindShown about the pairs. The number of rows may
    // change with it, hence the further UpdateControls.
    connect(ui->PrefixSuffixCompositionCheck, &QCheckBox::clicked, this, [this] {
        FillGrid(FPages[2], 0);
        UpdateControls();
    });
    connect(ui->MetaSymbolEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string bytes = text.toStdString();
        // The symbol is one byte, the first of the field's UTF-8 text. An empty field stores zero,
        // which FillPages shows as an empty field again.
        Block().MetaSymbol = bytes.empty() ? '\0' : bytes.front();
    });
    const auto takePrefix = [this] { Block().LineDirectivePrefix = ShortText(ui->DirectivePrefixEdit); };
    connect(ui->DirectivePrefixEdit, &QLineEdit::textChanged, this, takePrefix);
    connect(ui->DirectivePrefixEdit, &QLineEdit::editingFinished, this, takePrefix);
    // The slot is read at the click and not when connecting, because PrepareScheme may assign it
    // later.
    connect(ui->DirectiveStyleButton, &QPushButton::clicked, this, [this] { EditStyle(Block().FIDirective); });
    connect(ui->SymbolStyleButton, &QPushButton::clicked, this, [this] { EditStyle(Block().FISymbol); });
    connect(ui->IdentifierStyleButton, &QPushButton::clicked, this, [this] { EditStyle(Block().FIIdentifier); });
}

void TSyntaxSchemeEditForm::FillPages()
{
    const TSyntaxBlock& b = Block();
    const std::pair<QCheckBox*, bool> switches[] = {
        {ui->CaseSensitiveCheck, b.CaseSensitive}, {ui->MetaSymbolCheck, b.UseMetaSymbol},
        {ui->MetaSymbolWrapCheck, b.UseMetaToWrapLines}, {ui->DirectiveCheck, b.UseLineDirectives},
        {ui->SymbolCheck, b.UseSymbols}, {ui->IdentifierCheck, b.UseIdentifiers},
        {ui->CommentCheck, b.UseComments}, {ui->StringCheck, b.UseStrings},
        {ui->NumberCheck, b.UseNumbers}, {ui->MultipleSuffixCheck, b.UseMultipleNumSuffixes},
        {ui->PrefixSuffixCompositionCheck, b.UsePSNumComposition}, {ui->KeywordCheck, b.UseKeywords},
    };
    for (const auto& [check, on] : switches)
        check->setChecked(on);
    ui->SyntaxNameEdit->setText(ToQ(FScheme->Name));
    // Setting the text emits textChanged, whose handler would write the field back into the block
    // while it is being shown. The blocker holds until the end of the method.
    const QSignalBlocker quiet(ui->MetaSymbolEdit);
    ui->MetaSymbolEdit->setText(b.MetaSymbol ? ToQ(std::string(1, b.MetaSymbol)) : QString());
    // Here the write-back would replace the loaded prefix with the result of ShortText.
    const QSignalBlocker quietPrefix(ui->DirectivePrefixEdit);
    ui->DirectivePrefixEdit->setText(ToQ(b.LineDirectivePrefix));
    for (TRulePage& page : FPages)
        FillGrid(page, 0);
    FillSets(0);
    // Comes last because it reads the check boxes, the grid rows and the list counts set above.
    UpdateControls();
}

// Recomputes the states from scratch, so it can be called after any change. Some operations also
// depend on the result: AddRule, AddSet and AddKeyword return at once when their button is
// disabled.
void TSyntaxSchemeEditForm::UpdateControls()
{
    const TSyntaxBlock& b = Block();
    ui->MetaSymbolEdit->setEnabled(b.UseMetaSymbol);
    ui->MetaSymbolWrapCheck->setEnabled(b.UseMetaSymbol);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DirectivePrefixLabel, ui->DirectivePrefixEdit,
                                                     ui->DirectiveStyleButton})
        w->setEnabled(b.UseLineDirectives);
    ui->SymbolStyleButton->setEnabled(b.UseSymbols);
    ui->IdentifierStyleButton->setEnabled(b.UseIdentifiers);

    for (TRulePage& page : FPages) {
        const bool on = page.Check->isChecked();
        page.Add->setEnabled(on);
        page.StyleButton->setEnabled(on);
        // The row table is tested and not the grid's row count, because FillGrid leaves one blank
        // row in an empty grid.
        page.Grid->setEnabled(on && !page.Rows.empty());
        page.Edit->setEnabled(page.Grid->isEnabled());
        page.Remove->setEnabled(page.Grid->isEnabled());
        PreviewStyle(page.Grid, dcsyntax::FindStyle(FScheme->FontTable, this->*page.Style), FBackColor);
    }
    ui->MultipleSuffixCheck->setEnabled(b.UseNumbers);
    ui->PrefixSuffixCompositionCheck->setEnabled(b.UseNumbers);

    ui->KeywordSetListBox->setEnabled(b.UseKeywords);
    ui->KeyWordSetAddButton->setEnabled(b.UseKeywords);
    const bool sets = b.UseKeywords && ui->KeywordSetListBox->count() > 0;
    ui->KeyWordSetEditButton->setEnabled(sets);
    ui->KeyWordSetRemoveButton->setEnabled(sets);
    // The set can be null although the list has entries, when no row is current; adding, loading
    // and styling keywords then stay disabled.
    const dcsyntax::TKeywordSet* set = SelectedSet();
    ui->KeyWordListBox->setEnabled(b.UseKeywords && set);
    const bool list = ui->KeyWordListBox->isEnabled();
    ui->KeywordAddButton->setEnabled(list);
    ui->KeywordSyntaxButton->setEnabled(list);
    ui->KeywordLoadButton->setEnabled(list);
    // Editing, removing and saving need at least one keyword, while adding and loading need just a
    // selected set.
    const bool words = list && ui->KeyWordListBox->count() > 0;
    ui->KeyWordEditButton->setEnabled(words);
    ui->KeyWordRemoveButton->setEnabled(words);
    ui->KeywordSaveButton->setEnabled(words);
    if (set)
        PreviewStyle(ui->KeyWordListBox, dcsyntax::FindStyle(FScheme->FontTable, set->FontID), FBackColor);
}

void TSyntaxSchemeEditForm::EditStyle(int32_t fontId)
{
    // The style is changed in place in the font table, so whatever carries this identifier changes
    // with it. An identifier that is not found does nothing, and a cancelled dialog leaves the
    // previews as they are.
    if (dcsyntax::TAttrItem* style = dcsyntax::FindStyle(FScheme->FontTable, fontId))
        if (AskStyle(this, FBackColor, *style))
            UpdateControls();
}

// --- Comments, strings and numbers -----------------------------------------------------

void TSyntaxSchemeEditForm::SetUpRulePage(TRulePage& page)
{
    // The handlers keep a reference to the page, which holds because the pages are elements of a
    // fixed array in the form.
    connect(page.Add, &QPushButton::clicked, this, [this, &page] { AddRule(page); });
    connect(page.Edit, &QPushButton::clicked, this, [this, &page] { EditRule(page); });
    connect(page.Remove, &QPushButton::clicked, this, [this, &page] { RemoveSelectedRule(page); });
    // The style member is read at the click, as PrepareScheme sets it after this connection is
    // made.
    connect(page.StyleButton, &QPushButton::clicked, this, [this, &page] { EditStyle(this->*page.Style); });
    BindListKeys(page.Grid, {[&page] { return page.Edit->isEnabled(); }, [this, &page] { EditRule(page); },
                             [this, &page] { AddRule(page); },
                             [&page] { return page.Remove->isEnabled(); },
                             [this, &page] { RemoveSelectedRule(page); }});
}

bool TSyntaxSchemeEditForm::KindShown(const TRulePage& page, int32_t kind)
{
    // The page is recognised by its address, so callers must pass the element of FPages and not a
    // copy. Hidden pairs stay in the block and show again once composition is switched off.
    return !(&page == &FPages[2] && kind == nkPrefixAndSuffix && Block().UsePSNumComposition);
}

// Rebuilds the map from grid rows to rules, then the cells from that map. Two prefixes, one suffix
// and one pair give the rows (0,0), (0,1), (1,0) and (2,0); with composition on, the last one is
// left out.
void TSyntaxSchemeEditForm::FillGrid(TRulePage& page, int selectedRow)
{
    page.Rows.clear();
    for (int32_t k = 0; k < int32_t(page.Kinds.size()); ++k) {
        if (!KindShown(page, k))
            continue;
        const TRuleKind& kind = page.Kinds[size_t(k)];
        const size_t count = kind.Lines ? (Block().*kind.Lines).size() : (Block().*kind.Blocks).size();
        for (size_t i = 0; i < count; ++i)
            page.Rows.push_back({k, i});
    }
    page.Grid->clearContents();
    // An empty page keeps one blank row, which SelectedRuleRow refuses because no entry of Rows
    // stands behind it.
    page.Grid->setRowCount(std::max<int>(1, int(page.Rows.size())));
    for (size_t r = 0; r < page.Rows.size(); ++r) {
        const TRuleKind& kind = page.Kinds[size_t(page.Rows[r].Kind)];
        const size_t i = page.Rows[r].Index;
        const std::string text = kind.Lines ? (Block().*kind.Lines)[i].LeftDelimiter
                                            : RuleText((Block().*kind.Blocks)[i]);
        // The grid takes ownership of the items, and clearContents above deletes those of the
        // previous filling.
        page.Grid->setItem(int(r), 0, new QTableWidgetItem(ToQ(text)));
        page.Grid->setItem(int(r), 1, new QTableWidgetItem(kind.Name));
    }
    SelectRow(page.Grid, page.Rows.empty() ? -1 : selectedRow);
}

void TSyntaxSchemeEditForm::SelectRule(TRulePage& page, int32_t kind, size_t index)
{
    FillGrid(page, 0);
    // Row 0 remains the choice when the rule has no row, as for a pair while composition is on.
    int row = 0;
    for (size_t r = 0; r < page.Rows.size(); ++r)
        if (page.Rows[r].Kind == kind && page.Rows[r].Index == index)
            row = int(r);
    SelectRow(page.Grid, row);
    UpdateControls();
}

// Adds at the end of the kind's list and answers the index there, which SelectRule uses to find
// the row. A line rule has no right delimiter, so that argument is ignored for such kinds.
size_t TSyntaxSchemeEditForm::AppendRule(TRulePage& page, int32_t kind, const std::string& left,
                                         const std::string& right)
{
    const TRuleKind& k = page.Kinds[size_t(kind)];
    const int32_t style = this->*page.Style;
    if (k.Lines) {
        dcsyntax::TLineToken rule;
        rule.FontID = style;
        rule.LeftDelimiter = left;
        (Block().*k.Lines).push_back(rule);
        return (Block().*k.Lines).size() - 1;
    }
    dcsyntax::TBlockToken rule;
    rule.FontID = style;
    rule.LeftDelimiter = left;
    rule.RightDelimiter = right;
    (Block().*k.Blocks).push_back(rule);
    return (Block().*k.Blocks).size() - 1;
}

// Leaves page.Rows as it was, so later entries of the same kind point one too far until FillGrid
// runs.
void TSyntaxSchemeEditForm::RemoveRule(TRulePage& page, const TRuleRow& row)
{
    const TRuleKind& k = page.Kinds[size_t(row.Kind)];
    if (k.Lines)
        (Block().*k.Lines).erase((Block().*k.Lines).begin() + std::ptrdiff_t(row.Index));
    else
        (Block().*k.Blocks).erase((Block().*k.Blocks).begin() + std::ptrdiff_t(row.Index));
}

int TSyntaxSchemeEditForm::SelectedRuleRow(const TRulePage& page)
{
    const int row = SelectedRow(page.Grid);
    // The upper bound rejects the blank row of an empty grid.
    return row >= 0 && size_t(row) < page.Rows.size() ? row : -1;
}

void TSyntaxSchemeEditForm::AddRule(TRulePage& page)
{
    // The list keys reach this method without a test of the button, unlike editing and removing.
    if (!page.Add->isEnabled())
        return;
    std::string left, right;
    int32_t kind = 0;
    if (!page.Ask(left, right, kind, -1))
        return;
    const size_t index = AppendRule(page, kind, left, right);
    SelectRule(page, kind, index);
}

void TSyntaxSchemeEditForm::EditRule(TRulePage& page)
{
    const int row = SelectedRuleRow(page);
    if (row < 0)
        return;
    const TRuleRow old = page.Rows[size_t(row)];
    const TRuleKind& k = page.Kinds[size_t(old.Kind)];
    std::string left, right;
    if (k.Lines) {
        left = (Block().*k.Lines)[old.Index].LeftDelimiter;
    } else {
        left = (Block().*k.Blocks)[old.Index].LeftDelimiter;
        right = (Block().*k.Blocks)[old.Index].RightDelimiter;
    }
    // Passed by reference: it starts as the old kind and comes back as the one the user chose.
    int32_t kind = old.Kind;
    if (!page.Ask(left, right, kind, old.Kind))
        return;
    // A changed kind means a different list, so the rule is removed and appended, which puts it
    // last in its list with the page's style. Removing first keeps the new index right: editing
    // the first of three rules leaves two and appends at index 2, while appending first would
    // answer 3, one too many after the removal.
    RemoveRule(page, old);
    const size_t index = AppendRule(page, kind, left, right);
    SelectRule(page, kind, index);
}

void TSyntaxSchemeEditForm::RemoveSelectedRule(TRulePage& page)
{
    const int row = SelectedRuleRow(page);
    if (row < 0)
        return;
    RemoveRule(page, page.Rows[size_t(row)]);
    FillGrid(page, 0);
    // Works on the count left after the removal, which is why FillGrid has to rebuild the rows
    // first.
    SelectRow(page.Grid, RowAfterRemoval(row, int(page.Rows.size())));
    UpdateControls();
}

// --- Keyword sets and keywords ---------------------------------------------------------

dcsyntax::TKeywordSet* TSyntaxSchemeEditForm::SelectedSet()
{
    // List rows and set indices correspond one to one. The pointer goes into a vector, so it must
    // not be kept across adding or removing a set.
    const int row = ui->KeywordSetListBox->currentRow();
    auto& sets = Block().KeywordSets;
    return row >= 0 && size_t(row) < sets.size() ? &sets[size_t(row)] : nullptr;
}

void TSyntaxSchemeEditForm::FillSets(int selected)
{
    // Clearing and selecting would emit currentRowChanged and run its handler on a half-filled
    // list. Being silent, this method has to call ShowKeywords itself, and its callers follow with
    // UpdateControls.
    const QSignalBlocker quiet(ui->KeywordSetListBox);
    ui->KeywordSetListBox->clear();
    for (const dcsyntax::TKeywordSet& set : Block().KeywordSets)
        ui->KeywordSetListBox->addItem(ToQ(set.Name));
    // A selection of 0 in an empty list becomes -1, and a -1 passes through, so both end with no
    // current row.
    ui->KeywordSetListBox->setCurrentRow(selected < ui->KeywordSetListBox->count() ? selected : -1);
    ShowKeywords(0);
}

// Reads the words again from the set's text, so a change made to FKeywords is lost unless
// StoreKeywords runs first. Without a selected set both the words and the list end up empty.
void TSyntaxSchemeEditForm::ShowKeywords(int selected)
{
    const dcsyntax::TKeywordSet* set = SelectedSet();
    FKeywords = set ? WordsOfText(set->Keywords) : std::vector<std::string>();
    ui->KeyWordListBox->clear();
    for (const std::string& word : FKeywords)
        ui->KeyWordListBox->addItem(ToQ(word));
    ui->KeyWordListBox->setCurrentRow(selected >= 0 && selected < int(FKeywords.size()) ? selected : -1);
}

void TSyntaxSchemeEditForm::StoreKeywords()
{
    if (dcsyntax::TKeywordSet* set = SelectedSet())
        set->Keywords = JoinCommaText(FKeywords);
}

void TSyntaxSchemeEditForm::AddSet()
{
    if (!ui->KeyWordSetAddButton->isEnabled())
        return;
    std::string name;
    if (!AskLine(this, "New Keyword Set Properties", "Keyword", name))
        return;
    dcsyntax::TKeywordSet set;
    set.Name = name;
    // Each new set gets its own style, so changing its look does not affect the other sets.
    set.FontID = NewStyle();
    Block().KeywordSets.push_back(set);
    // The new set was appended, so its row is the last one.
    FillSets(int(Block().KeywordSets.size()) - 1);
    UpdateControls();
}

void TSyntaxSchemeEditForm::EditSet()
{
    dcsyntax::TKeywordSet* set = SelectedSet();
    if (!set)
        return;
    std::string name = set->Name;
    if (!AskLine(this, "Edit Keyword Set Properties", "Keyword", name))
        return;
    set->Name = name;
    // Just the row's text changes, so the selection and the keywords shown need no refilling. The
    // item exists because SelectedSet found a current row.
    ui->KeywordSetListBox->currentItem()->setText(ToQ(name));
}

void TSyntaxSchemeEditForm::RemoveSet()
{
    const int row = ui->KeywordSetListBox->currentRow();
    auto& sets = Block().KeywordSets;
    if (row < 0 || size_t(row) >= sets.size())
        return;
    sets.erase(sets.begin() + row);
    // The erase comes first, so the size passed here is already the reduced one.
    FillSets(RowAfterRemoval(row, int(sets.size())));
    UpdateControls();
}

void TSyntaxSchemeEditForm::AskKeyword(const char* caption, int row)
{
    std::string word = row >= 0 ? FKeywords[size_t(row)] : std::string();
    if (!AskLine(this, caption, "A Keyword", word))
        return;
    word = std::string(text::TrimControlOrSpace(word));
    // An edited keyword left unchanged is found in the list too, so confirming it without a change
    // ends here.
    if (word.empty() || IndexOfWord(FKeywords, word) >= 0)
        return;
    // The returned index is where the word now stands, which may differ from the edited row. It
    // selects the word after ShowKeywords has read the list back from the stored text.
    const int index = PutWord(FKeywords, row, word);
    StoreKeywords();
    ShowKeywords(index);
    UpdateControls();
}

void TSyntaxSchemeEditForm::AddKeyword()
{
    // The button is enabled just while a set is selected, so the new word has a set to be stored
    // in.
    if (ui->KeywordAddButton->isEnabled())
        AskKeyword("New Keyword Properties", -1);
}

void TSyntaxSchemeEditForm::EditKeyword()
{
    const int row = ui->KeyWordListBox->currentRow();
    if (row >= 0 && size_t(row) < FKeywords.size())
        AskKeyword("Edit Keyword Properties", row);
}

void TSyntaxSchemeEditForm::RemoveKeyword()
{
    const int row = ui->KeyWordListBox->currentRow();
    if (row < 0 || size_t(row) >= FKeywords.size())
        return;
    FKeywords.erase(FKeywords.begin() + row);
    // Has to precede ShowKeywords, which would otherwise bring the removed word back from the
    // set's text.
    StoreKeywords();
    ShowKeywords(RowAfterRemoval(row, int(FKeywords.size())));
    UpdateControls();
}

void TSyntaxSchemeEditForm::LoadKeywords()
{
    std::string path;
    // Without a selected set the file dialog does not open at all.
    if (!SelectedSet() || !AskKeywordFile(LoadKeywordsRequest, path))
        return;
    // Read into a separate list, so a failed read leaves the set's keywords untouched.
    std::vector<std::string> words;
    if (!ReadWordFile(path, words)) {
        rt::ShowErrorMessage(ToQ("Unable to read " + path));
        return;
    }
    // The file replaces the set's keywords; nothing is merged with the old ones.
    FKeywords = std::move(words);
    StoreKeywords();
    ShowKeywords(0);
    UpdateControls();
}

void TSyntaxSchemeEditForm::SaveKeywords()
{
    std::string path;
    // A cancelled dialog stops the condition before the write, so the message appears for a failed
    // write and not for a cancel.
    if (AskKeywordFile(SaveKeywordsRequest, path) && !WriteWordFile(path, FKeywords))
        rt::ShowErrorMessage(ToQ("Unable to write " + path));
}

bool RunSchemeEditor(QObject* Owner, graphics::TColor FontColor, graphics::TColor BackColor,
                     dcsyntax::TSyntaxScheme& Scheme)
{
    TSyntaxSchemeEditForm form(Owner, FontColor, BackColor);
    form.LoadScheme(Scheme);
    // On anything but OK the form and its working copy are dropped here, and Scheme has not been
    // written to.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.StoreScheme(Scheme);
    return true;
}

} // namespace languages
