#pragma once

#include "host_runtime/Rt_forms.h"
#include "languages/dcSyntaxScheme.h"

#include <array>
#include <memory>

class QCheckBox;

namespace Ui {
class SyntaxStyleForm;
}

namespace languages {

// Edits a style's colours, its default-background switch and its font style. The colour
// swatches show the colours chosen; the background swatch shows the editor's background
// while the default background is on.
class TSyntaxStyleForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TSyntaxStyleForm(QObject* owner, graphics::TColor defaultBackground,
                     const dcsyntax::TAttrItem& style);
    ~TSyntaxStyleForm() override;

    // The dialog's values into the style: font colour, background, font style set and
    // the default-background switch.
    void StoreInto(dcsyntax::TAttrItem& style) const;

private:
    void PickColor(graphics::TColor& colour);
    void PaintSwatches();
    std::array<QCheckBox*, 4> StyleChecks() const;

    std::unique_ptr<Ui::SyntaxStyleForm> ui;
    graphics::TColor FDefaultBackground;
    graphics::TColor FForeground;
    graphics::TColor FBackground;
};

// True on OK; the style then holds the dialog's values.
bool AskStyle(QObject* Owner, graphics::TColor DefaultBackground, dcsyntax::TAttrItem& Style);

} // namespace languages
