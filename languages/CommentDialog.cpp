/*
 * Fits the shared rule form to comment rules: the chosen kind decides whether the right delimiter
 * is needed, and UpdateControls greys its label and edit to match.
 */
#include "languages/CommentDialog.h"

#include "ui_CommentDialog.h"

namespace languages {

TCommentForm::TCommentForm(QObject* owner, const std::string& left, const std::string& right,
                           int32_t kind)
    : TRuleForm(owner), ui(std::make_unique<Ui::CommentForm>())
{
    ui->setupUi(this);
    // The radios stand in TCommentKind order, so a button's position is its kind. setupUi has to
    // run first, since it creates the widgets passed here.
    SetUpRule(ui->LeftEdit, ui->RightEdit,
              {ui->SingleLineCommentRadio, ui->MultiLineCommentRadio, ui->FullLineCommentRadio},
              ui->OkButton, ui->CancelButton, left, right, kind);
}

TCommentForm::~TCommentForm() = default;

bool TCommentForm::RightNeeded() const { return Kind() == ckMultiLine; }

void TCommentForm::UpdateControls()
{
    ui->RightLabel->setEnabled(RightNeeded());
    ui->RightEdit->setEnabled(RightNeeded());
}

bool AskCommentRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind)
{
    TCommentForm form(Owner, Left, Right, Kind);
    return RunRuleForm(form, Left, Right, Kind);
}

} // namespace languages
