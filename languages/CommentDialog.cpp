#include "languages/CommentDialog.h"

#include "languages/DialogControls.h"
#include "ui_CommentDialog.h"

#include <QButtonGroup>

namespace languages {

TCommentForm::TCommentForm(QObject* owner, const std::string& left, const std::string& right,
                           int32_t kind)
    : TServerDialog(owner), ui(std::make_unique<Ui::CommentForm>())
{
    ui->setupUi(this);
    FKinds = KindGroup(this, {ui->SingleLineCommentRadio, ui->MultiLineCommentRadio,
                              ui->FullLineCommentRadio});
    if (QAbstractButton* button = FKinds->button(kind))
        button->setChecked(true);
    ui->LeftEdit->setText(ToQ(left));
    ui->RightEdit->setText(ToQ(right));
    connect(FKinds, &QButtonGroup::idToggled, this, &TCommentForm::UpdateControls);
    connect(ui->OkButton, &QPushButton::clicked, this, &TCommentForm::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
    Loaded();
}

TCommentForm::~TCommentForm() = default;

std::string TCommentForm::LeftText() const { return ShortText(ui->LeftEdit); }
std::string TCommentForm::RightText() const { return ShortText(ui->RightEdit); }
int32_t TCommentForm::Kind() const { return FKinds->checkedId(); }

void TCommentForm::UpdateControls()
{
    const bool multiLine = Kind() == ckMultiLine;
    ui->RightLabel->setEnabled(multiLine);
    ui->RightEdit->setEnabled(multiLine);
}

void TCommentForm::OkButtonClick()
{
    if (CheckDelimiters(ui->LeftEdit, ui->RightEdit, Kind() == ckMultiLine))
        accept();
}

bool AskCommentRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind)
{
    TCommentForm form(Owner, Left, Right, Kind);
    if (form.exec() != QDialog::Accepted)
        return false;
    Left = form.LeftText();
    Right = form.RightText();
    Kind = form.Kind();
    return true;
}

} // namespace languages
