/*
 * Runs a small modal dialog for two labelled lines of text. The constructor fills in the caller's
 * labels and texts, the OK handler closes the dialog only when both edits pass HoldTexts, and
 * AskTwoLines then reads them back through FirstText and SecondText.
 */
#include "languages/DualLineDialog.h"

#include "languages/DialogControls.h"
#include "ui_DualLineDialog.h"

namespace languages {

TDualLineForm::TDualLineForm(QObject* owner, const std::string& caption,
                             const std::string& firstLabel, const std::string& firstText,
                             const std::string& secondLabel, const std::string& secondText)
    : TServerDialog(owner), ui(std::make_unique<Ui::DualLineForm>())
{
    ui->setupUi(this);
    setWindowTitle(ToQ(caption));
    ui->LeftDelimiterLabel->setText(ToQ(firstLabel));
    ui->LeftDelimiterEdit->setText(ToQ(firstText));
    ui->RightDelimiterLabel->setText(ToQ(secondLabel));
    ui->RightDelimiterEdit->setText(ToQ(secondText));
    connect(ui->OkButton, &QPushButton::clicked, this, &TDualLineForm::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

TDualLineForm::~TDualLineForm() = default;

std::string TDualLineForm::FirstText() const { return ShortText(ui->LeftDelimiterEdit); }
std::string TDualLineForm::SecondText() const { return ShortText(ui->RightDelimiterEdit); }

void TDualLineForm::OkButtonClick()
{
    // When an edit is blank the dialog simply stays open, with the focus moved there by HoldTexts.
    if (HoldTexts({ui->LeftDelimiterEdit, ui->RightDelimiterEdit}))
        accept();
}

bool AskTwoLines(QObject* Owner, const std::string& Caption, const std::string& FirstLabel,
                 std::string& FirstText, const std::string& SecondLabel,
                 std::string& SecondText)
{
    TDualLineForm form(Owner, Caption, FirstLabel, FirstText, SecondLabel, SecondText);
    // On cancel the caller's strings are left as they were. After OK the edits can still be read,
    // because the form lives until this function returns.
    if (form.exec() != QDialog::Accepted)
        return false;
    FirstText = form.FirstText();
    SecondText = form.SecondText();
    return true;
}

} // namespace languages
