#pragma once

#include "host_runtime/Rt_forms.h"
#include "languages/dcSyntaxScheme.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace Ui {
class SyntaxSchemeEditForm;
}

// The syntax scheme editor: the options, comments, strings, special numbers and keyword
// sets of a scheme's first block, each with its style, on five pages. It edits a working
// copy; the caller's scheme changes only on OK.
namespace languages {

// A new style of the scheme's font table with the lowest free identifier (12 excluded), in
// the editor's colours and its default font and background; answers its identifier.
int32_t NewEditorStyle(dcsyntax::TSyntaxScheme& scheme, graphics::TColor fontColor,
                       graphics::TColor backColor);

class TSyntaxSchemeEditForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TSyntaxSchemeEditForm(QObject* owner, graphics::TColor fontColor, graphics::TColor backColor);
    ~TSyntaxSchemeEditForm() override;

    // Copies the scheme into the working scheme, gives every feature its style and fills
    // the pages.
    void LoadScheme(const dcsyntax::TSyntaxScheme& scheme);
    // Normalises the working scheme and copies it into the scheme.
    void StoreScheme(dcsyntax::TSyntaxScheme& scheme);

    const dcsyntax::TSyntaxScheme& WorkingScheme() const { return *FScheme; }

private:
    // A kind of rule of a page: its name in the grid and its list in the block (one of the
    // two members is set).
    struct TRuleKind {
        const char* Name;
        dcsyntax::TLineTokenList dcsyntax::TSyntaxBlock::*Lines = nullptr;
        dcsyntax::TBlockTokenList dcsyntax::TSyntaxBlock::*Blocks = nullptr;
    };
    // A row of a grid: the kind and the index of its rule.
    struct TRuleRow {
        int32_t Kind;
        size_t Index;
    };
    // The comments, strings or numbers page.
    struct TRulePage {
        std::vector<TRuleKind> Kinds;
        int32_t TSyntaxSchemeEditForm::*Style;
        QCheckBox* Check;
        QTableWidget* Grid;
        QPushButton *Add, *Edit, *Remove, *StyleButton;
        // Runs the page's rule dialog; editedKind is the kind of the rule edited, -1 for a
        // new one.
        std::function<bool(std::string& left, std::string& right, int32_t& kind,
                           int32_t editedKind)> Ask;
        std::vector<TRuleRow> Rows;
    };

    dcsyntax::TSyntaxBlock& Block() { return FScheme->SyntaxBlocks.front(); }
    int32_t NewStyle();
    int32_t FirstRuleStyle(const TRulePage& page);
    void PrepareScheme();
    void BindOptions();
    void SetUpRulePage(TRulePage& page);
    void FillPages();
    void UpdateControls();
    void EditStyle(int32_t fontId);

    bool KindShown(const TRulePage& page, int32_t kind);
    void FillGrid(TRulePage& page, int selectedRow);
    void SelectRule(TRulePage& page, int32_t kind, size_t index);
    size_t AppendRule(TRulePage& page, int32_t kind, const std::string& left,
                      const std::string& right);
    void RemoveRule(TRulePage& page, const TRuleRow& row);
    // The selected row when it holds a rule, else -1.
    static int SelectedRuleRow(const TRulePage& page);
    void AddRule(TRulePage& page);
    void EditRule(TRulePage& page);
    void RemoveSelectedRule(TRulePage& page);

    dcsyntax::TKeywordSet* SelectedSet();
    void FillSets(int selected);
    void ShowKeywords(int selected);
    void StoreKeywords();
    void AddSet();
    void EditSet();
    void RemoveSet();
    // Asks for a keyword under the caption; a trimmed one not yet in the list takes the
    // place of the keyword at `row` (-1: a new one).
    void AskKeyword(const char* caption, int row);
    void AddKeyword();
    void EditKeyword();
    void RemoveKeyword();
    void LoadKeywords();
    void SaveKeywords();

    std::unique_ptr<Ui::SyntaxSchemeEditForm> ui;
    std::unique_ptr<dcsyntax::TSyntaxScheme> FScheme;
    graphics::TColor FFontColor;
    graphics::TColor FBackColor;
    int32_t FCommentStyle = -1;
    int32_t FStringStyle = -1;
    int32_t FNumberStyle = -1;
    std::array<TRulePage, 3> FPages;
    std::vector<std::string> FKeywords;  // of the selected set, sorted
};

// Runs the editor on the scheme; true on OK, and the scheme then holds the edited one.
bool RunSchemeEditor(QObject* Owner, graphics::TColor FontColor, graphics::TColor BackColor,
                     dcsyntax::TSyntaxScheme& Scheme);

} // namespace languages
