/*
 * Edits one text style in a modal dialog that works on copies: the constructor fills the controls
 * and two colour members from the style, and the caller's style changes only when StoreInto runs
 * after OK. The colours live in members because the swatches merely display them, while the check
 * boxes themselves hold the switches until StoreInto reads them. A picked colour or a toggled
 * default background repaints both swatches.
 */
#include "languages/SyntaxStyleDialog.h"

#include "host_runtime/HostProcesses.h"
#include "platform/graphics/QtGraphics.h"
#include "ui_SyntaxStyleDialog.h"

namespace languages {

namespace {

// The font style bits in the order of the dialog's check boxes.
constexpr graphics::TFontStyle StyleBits[] = {graphics::fsBold, graphics::fsItalic,
                                              graphics::fsUnderline, graphics::fsStrikeOut};

// Paints a swatch's whole area in a colour.
void PaintSwatch(QWidget* swatch, graphics::TColor colour)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, graphics::ToQColor(colour));
    swatch->setPalette(palette);
}

} // namespace

TSyntaxStyleForm::TSyntaxStyleForm(QObject* owner, graphics::TColor defaultBackground,
                                   const dcsyntax::TAttrItem& style)
    : TServerDialog(owner), ui(std::make_unique<Ui::SyntaxStyleForm>()),
      FDefaultBackground(defaultBackground), FForeground(style.Font.Color),
      FBackground(style.BackColor)
{
    ui->setupUi(this);
    ui->DefaultBackgroundCheck->setChecked(style.UseDefBack);
    const auto checks = StyleChecks();
    // Check box i stands for StyleBits[i] here and in StoreInto, so StyleChecks and StyleBits must
    // keep the same order.
    for (size_t i = 0; i < checks.size(); ++i)
        checks[i]->setChecked((style.Font.Style & StyleBits[i]) != 0);
    connect(ui->ForegroundColorButton, &QPushButton::clicked, this,
            [this] { PickColor(FForeground); });
    connect(ui->BackgroundColorButton, &QPushButton::clicked, this,
            [this] { PickColor(FBackground); });
    connect(ui->DefaultBackgroundCheck, &QCheckBox::toggled, this,
            &TSyntaxStyleForm::PaintSwatches);
    connect(ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
    PaintSwatches();
}

TSyntaxStyleForm::~TSyntaxStyleForm() = default;

std::array<QCheckBox*, 4> TSyntaxStyleForm::StyleChecks() const
{
    return {ui->StyleBoldCheck, ui->StyleItalicCheck, ui->StyleUnderlineCheck,
            ui->StyleStrikeoutCheck};
}

void TSyntaxStyleForm::PickColor(graphics::TColor& colour)
{
    if (rt::RunColorDialog(colour))
        PaintSwatches();
}

void TSyntaxStyleForm::PaintSwatches()
{
    // FBackground survives while the default background is on, so switching that off shows the
    // chosen colour again.
    PaintSwatch(ui->ForegroundPaintBox, FForeground);
    PaintSwatch(ui->BackgroundPaintBox,
                ui->DefaultBackgroundCheck->isChecked() ? FDefaultBackground : FBackground);
}

void TSyntaxStyleForm::StoreInto(dcsyntax::TAttrItem& style) const
{
    style.Font.Color = FForeground;
    style.BackColor = FBackground;
    style.UseDefBack = ui->DefaultBackgroundCheck->isChecked();
    // Built up from zero, so a cleared check box removes its bit; bold and underline checked give
    // fsBold | fsUnderline.
    graphics::TFontStyles styles = 0;
    const auto checks = StyleChecks();
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i]->isChecked())
            styles |= StyleBits[i];
    style.Font.Style = styles;
}

bool AskStyle(QObject* Owner, graphics::TColor DefaultBackground, dcsyntax::TAttrItem& Style)
{
    TSyntaxStyleForm form(Owner, DefaultBackground, Style);
    // Cancel leaves before StoreInto, so the style stays as it was.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.StoreInto(Style);
    return true;
}

} // namespace languages
