#pragma once

#include "host_runtime/Rt_forms.h"
#include "platform/graphics/Graphics.h"

#include <memory>
#include <string>
#include <vector>

class QLineEdit;

namespace Ui {
class PreferencesDialog;
}

namespace preferences {

class TTextEditorPreferences;

// Edits every field of a preferences object except the print options; the object changes
// only when the dialog closes with OK.
class TPreferencesDialog : public rt::TServerDialog {
    Q_OBJECT

public:
    TPreferencesDialog(QObject* owner, TTextEditorPreferences& preferences);
    ~TPreferencesDialog() override;

    void LoadControls();
    void StoreControls();

    void OKClick();
    void DefaultClick();
    void ChangeFontClick();
    void ChangeBackButtonClick();

    graphics::TColor BackgroundColor() const { return FBackgroundColor; }
    const graphics::TFont& WorkingFont() const { return FWorkingFont; }

private:
    // The first failed check's message and its box; empty when all checks pass.
    QString Validate(QLineEdit*& box);
    void ShowKeyMapping();
    void UpdateWrapRadios();
    void ShowWorkingFont();
    void SetBackgroundColor(graphics::TColor color);

    std::unique_ptr<Ui::PreferencesDialog> ui;
    TTextEditorPreferences& FPreferences;
    graphics::TFont FWorkingFont;
    graphics::TColor FBackgroundColor = graphics::clWindow;
};

// The items of a comma-separated text: separated by commas or blanks, an item in double
// quotes may hold both; a final comma adds an empty item.
std::vector<std::string> CommaTextItems(std::string_view text);

// Runs the dialog on the preferences; true, with the controls stored, when closed with OK.
bool RunPreferencesDialog(QObject* Owner, TTextEditorPreferences& Preferences);

} // namespace preferences
