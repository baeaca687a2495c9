/*
 * Lets the user edit a number rule on top of TRuleForm, which holds the texts, the kind and the OK
 * check. This form adds its own controls, decides when the second text counts and places itself
 * over its owner's window.
 */
#include "languages/NumbersDialog.h"

#include "ui_NumbersDialog.h"

namespace languages {

TNumbersForm::TNumbersForm(QObject* owner, bool pairsAllowed, const std::string& left,
                           const std::string& right, int32_t kind)
    : TRuleForm(owner), ui(std::make_unique<Ui::NumbersForm>()),
      FOwner(qobject_cast<QWidget*>(owner))
{
    ui->setupUi(this);
    // Must come before SetUpRule, which takes a preset kind only if its button is enabled: with
    // pairs not allowed, kind 2 falls back to 0, the prefix.
    ui->PrefixAndSuffixRadio->setEnabled(pairsAllowed);
    SetUpRule(ui->LeftEdit, ui->RightEdit,
              {ui->PrefixRadio, ui->SuffixRadio, ui->PrefixAndSuffixRadio}, ui->OkButton,
              ui->CancelButton, left, right, kind);
}

void TNumbersForm::showEvent(QShowEvent* event)
{
    // Centred on the window that asks, not on the monitor.
    if (FOwner)
        move(FOwner->window()->geometry().center() - QPoint(width() / 2, height() / 2));
    TRuleForm::showEvent(event);
}

TNumbersForm::~TNumbersForm() = default;

bool TNumbersForm::RightNeeded() const { return Kind() == nkPrefixAndSuffix; }

// A lone suffix is typed into the left edit, so that label changes with the kind. Hiding the right
// edit keeps its text, which RightText still returns.
void TNumbersForm::UpdateControls()
{
    ui->LeftLabel->setText(Kind() == nkSuffix ? "Suffix :" : "Prefix :");
    ui->RightLabel->setText("Suffix :");
    ui->RightLabel->setVisible(RightNeeded());
    ui->RightEdit->setVisible(RightNeeded());
}

bool AskNumberRule(QObject* Owner, bool PairsAllowed, std::string& Left, std::string& Right,
                   int32_t& Kind)
{
    TNumbersForm form(Owner, PairsAllowed, Left, Right, Kind);
    return RunRuleForm(form, Left, Right, Kind);
}

} // namespace languages
