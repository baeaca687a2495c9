#include "languages/StringDialog.h"

#include "ui_StringDialog.h"

namespace languages {

TStringForm::TStringForm(QObject* owner, const std::string& left, const std::string& right,
                         int32_t kind)
    : TRuleForm(owner), ui(std::make_unique<Ui::StringForm>())
{
    ui->setupUi(this);
    SetUpRule(ui->LeftEdit, ui->RightEdit, {ui->SingleLineStringRadio, ui->MultiLineStringRadio},
              ui->OkButton, ui->CancelButton, left, right, kind);
}

TStringForm::~TStringForm() = default;

bool TStringForm::RightNeeded() const
{
    // A single-line string without a right delimiter is a character code (the left delimiter
    // and the hexadecimal digits after it); a right delimiter typed must be more than blanks.
    return Kind() == skMultiLine || !ui->RightEdit->text().isEmpty();
}

bool AskStringRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind)
{
    TStringForm form(Owner, Left, Right, Kind);
    return RunRuleForm(form, Left, Right, Kind);
}

} // namespace languages
