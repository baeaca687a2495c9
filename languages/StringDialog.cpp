#include "languages/StringDialog.h"

#include "languages/DialogControls.h"
#include "ui_StringDialog.h"

#include <QButtonGroup>

namespace languages {

TStringForm::TStringForm(QObject* owner, const std::string& left, const std::string& right,
                         int32_t kind)
    : TServerDialog(owner), ui(std::make_unique<Ui::StringForm>())
{
    ui->setupUi(this);
    FKinds = KindGroup(this, {ui->SingleLineStringRadio, ui->MultiLineStringRadio});
    if (QAbstractButton* button = FKinds->button(kind))
        button->setChecked(true);
    ui->LeftEdit->setText(ToQ(left));
    ui->RightEdit->setText(ToQ(right));
    connect(ui->OkButton, &QPushButton::clicked, this, &TStringForm::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

TStringForm::~TStringForm() = default;

std::string TStringForm::LeftText() const { return ShortText(ui->LeftEdit); }
std::string TStringForm::RightText() const { return ShortText(ui->RightEdit); }
int32_t TStringForm::Kind() const { return FKinds->checkedId(); }

void TStringForm::OkButtonClick()
{
    if (CheckDelimiters(ui->LeftEdit, ui->RightEdit, true))
        accept();
}

bool AskStringRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind)
{
    TStringForm form(Owner, Left, Right, Kind);
    if (form.exec() != QDialog::Accepted)
        return false;
    Left = form.LeftText();
    Right = form.RightText();
    Kind = form.Kind();
    return true;
}

} // namespace languages
