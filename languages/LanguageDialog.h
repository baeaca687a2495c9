#pragma once

#include "host_runtime/Rt_forms.h"
#include "languages/Syntax.h"
#include "platform/graphics/Graphics.h"

#include <memory>
#include <string>

namespace Ui {
class LanguageForm;
}

class QMenu;

namespace dcsyntax {
class TSyntaxScheme;
}

// The language setup: creates, removes, duplicates and renames languages, opens their
// schemes and code templates in their editors and edits their file extensions, acting on
// the language table and on the files in the language folder at once; the fold rules of a
// language are edited in their own file beside its scheme.
namespace languages {

// A valid language name is more than blanks and holds none of . \ / : * ? " > < |
bool IsLegalLanguageName(const std::string& name);
// The message that refuses an illegal name.
std::string IllegalNameMessage(const std::string& name);

class TLanguageForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TLanguageForm(QObject* owner, graphics::TColor fontColor, graphics::TColor backColor,
                  TLanguageManager& languages, const std::string& extension);
    ~TLanguageForm() override;

    // The selected language's name; empty when none is selected.
    std::string SelectedName() const;

protected:
    // Extensions and names typed into the associations field are kept before the dialog ends.
    void done(int result) override;

private:
    void Fill(int selected);
    void SelectName(const std::string& name);
    void UpdateControls();
    // Runs a menu action; a file error on the way is shown, a scheme file that cannot be
    // read has shown its own message.
    void Guarded(void (TLanguageForm::*action)());
    bool AskNewName(const char* caption, std::string& name);
    bool MayOverwrite(const std::string& name);
    // The language's scheme read from its file, whose path goes to `path`; none for no
    // language, and none after saying so when the file is missing.
    std::unique_ptr<dcsyntax::TSyntaxScheme> ReadScheme(const std::string& language, std::string& path);
    // Saves the scheme, named `name`, into a new scheme file and adds the language with it.
    void AddLanguageWith(const std::string& name, dcsyntax::TSyntaxScheme& scheme);

    void NewPopupClick();
    void RemovePopupClick();
    void DuplicatePopupClick();
    void RenamePopupClick();
    void SyntaxPopupClick();
    void TemplatePopupClick();
    void AssociationsPopupClick();
    void FoldingClick();
    // What was typed into the associations field becomes the associations of the language
    // it was showing: before another language is shown, before an action and at the end.
    void KeepTypedAssociations();

    std::unique_ptr<Ui::LanguageForm> ui;
    QMenu* FPopupMenu;
    TLanguageManager& FLanguages;
    graphics::TColor FFontColor;
    graphics::TColor FBackColor;
    std::string FAssociationsLanguage;  // whose associations the field shows
};

// Runs the language setup on the text source's language table, with the language of the
// extension selected (or the first one); true when it closed with OK.
bool ShowLanguageSetup(QObject* TextSource, graphics::TColor FontColor, graphics::TColor BackColor,
                       TLanguageManager& Languages, const std::string& Extension);

} // namespace languages
