/*
 * Shows a one-line prompt whose caption, label and starting text come from the caller. AskLine
 * builds the form, runs it and reads the edit back while the form still exists.
 */
#include "languages/SingleLineDialog.h"

#include "languages/DialogControls.h"
#include "ui_SingleLineDialog.h"

namespace languages {

TSingleLineForm::TSingleLineForm(QObject* owner, const std::string& caption,
                                 const std::string& label, const std::string& text)
    : TServerDialog(owner), ui(std::make_unique<Ui::SingleLineForm>())
{
    ui->setupUi(this);
    setWindowTitle(ToQ(caption));
    ui->DelimiterLabel->setText(ToQ(label));
    ui->DelimiterEdit->setText(ToQ(text));
    connect(ui->OkButton, &QPushButton::clicked, this, &TSingleLineForm::OkButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

// Defined here because the header only declares Ui::SingleLineForm, and unique_ptr needs the
// complete type to delete it.
TSingleLineForm::~TSingleLineForm() = default;

std::string TSingleLineForm::Text() const { return ShortText(ui->DelimiterEdit); }

void TSingleLineForm::OkButtonClick()
{
    if (HoldTexts({ui->DelimiterEdit}))
        accept();
}

// On Cancel, Text keeps the value it came with.
bool AskLine(QObject* Owner, const std::string& Caption, const std::string& Label,
             std::string& Text)
{
    TSingleLineForm form(Owner, Caption, Label, Text);
    if (form.exec() != QDialog::Accepted)
        return false;
    Text = form.Text();
    return true;
}

} // namespace languages
