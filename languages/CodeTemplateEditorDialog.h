#pragma once

#include "host_runtime/Rt_forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/memo/CodeTemplates.h"

#include <memory>
#include <string>

namespace Ui {
class CodeTemplateEditorForm;
}

namespace dcsyntax {
class TSyntaxParser;
}

namespace memo {
class TDCMemo;
class TMemoSource;
}

// The code template editor: lists a language's templates by name and description, adds,
// renames and removes them, and edits the selected one's code in an editor highlighted with
// the language's scheme.
namespace languages {

class TCodeTemplateEditorForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TCodeTemplateEditorForm(QObject* owner, graphics::TColor fontColor, graphics::TColor backColor,
                            memo::TMemoCodeTemplates& templates, const std::string& languageName,
                            const std::string& schemeFile);
    ~TCodeTemplateEditorForm() override;

    memo::TDCMemo* TemplateView() const { return FView; }
    dcsyntax::TSyntaxParser& TemplateParser() const { return *FParser; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshList();
    void SelectTemplate(int row);
    void ShowCode(int row);
    void StoreCode();
    bool MayOverwrite(const std::string& name, int keep);
    void AddButtonClick();
    void EditButtonClick();
    void RemoveButtonClick();

    std::unique_ptr<Ui::CodeTemplateEditorForm> ui;
    std::unique_ptr<dcsyntax::TSyntaxParser> FParser;
    memo::TMemoSource* FSource;
    memo::TDCMemo* FView;
    memo::TMemoCodeTemplates& FTemplates;
    int FShownRow = -1;  // the template whose code the view shows
};

// Edits the templates in place; true when closed with OK (the caller keeps them only then).
bool RunCodeTemplateEditor(QObject* Owner, graphics::TColor FontColor, graphics::TColor BackColor,
                           memo::TMemoCodeTemplates& Templates, const std::string& LanguageName,
                           const std::string& SchemeFile);

// The form's own templates for a begin/end block language, which its template view expands.
const memo::TMemoCodeTemplates& BlockLanguageTemplates();

} // namespace languages
