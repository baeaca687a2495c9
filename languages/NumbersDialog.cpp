#include "languages/NumbersDialog.h"

#include "languages/DialogControls.h"
#include "ui_NumbersDialog.h"

#include <QButtonGroup>

namespace languages {

TNumbersForm::TNumbersForm(QObject* owner, bool pairsAllowed, const std::string& left,
                           const std::string& right, int32_t kind)
    : TServerDialog(owner), ui(std::make_unique<Ui::NumbersForm>())
{
    ui->setupUi(this);
    FKinds = KindGroup(this, {ui->PrefixRadio, ui->SuffixRadio, ui->PrefixAndSuffixRadio});
    ui->PrefixAndSuffixRadio->setEnabled(pairsAllowed);
    QAbstractButton* button = FKinds->button(kind);
    if (button && button->isEnabled())
        button->setChecked(true);
    ui->LeftEdit->setText(ToQ(left));
    ui->RightEdit->setText(ToQ(right));
    connect(FKinds, &QButtonGroup::idToggled, this, &TNumbersForm::UpdateControls);
    connect(ui->OkButton, &QPushButton::clicked, this, &TNumbersForm::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
    Loaded();
    FOwner = qobject_cast<QWidget*>(owner);
}

void TNumbersForm::showEvent(QShowEvent* event)
{
    // Centred on the window that asks, not on the monitor.
    if (FOwner)
        move(FOwner->window()->geometry().center() - QPoint(width() / 2, height() / 2));
    TServerDialog::showEvent(event);
}

TNumbersForm::~TNumbersForm() = default;

std::string TNumbersForm::LeftText() const { return ShortText(ui->LeftEdit); }
std::string TNumbersForm::RightText() const { return ShortText(ui->RightEdit); }
int32_t TNumbersForm::Kind() const { return FKinds->checkedId(); }

void TNumbersForm::UpdateControls()
{
    const bool pair = Kind() == nkPrefixAndSuffix;
    ui->LeftLabel->setText(Kind() == nkSuffix ? "Suffix :" : "Prefix :");
    ui->RightLabel->setText("Suffix :");
    ui->RightLabel->setVisible(pair);
    ui->RightEdit->setVisible(pair);
}

void TNumbersForm::OkButtonClick()
{
    if (CheckDelimiters(ui->LeftEdit, ui->RightEdit, Kind() == nkPrefixAndSuffix))
        accept();
}

bool AskNumberRule(QObject* Owner, bool PairsAllowed, std::string& Left, std::string& Right,
                   int32_t& Kind)
{
    TNumbersForm form(Owner, PairsAllowed, Left, Right, Kind);
    if (form.exec() != QDialog::Accepted)
        return false;
    Left = form.LeftText();
    Right = form.RightText();
    Kind = form.Kind();
    return true;
}

} // namespace languages
