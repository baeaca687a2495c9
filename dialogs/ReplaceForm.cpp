#include "dialogs/ReplaceForm.h"

#include "ui_ReplaceForm.h"

TReplaceDialog::TReplaceDialog(QObject* owner)
    : TServerDialog(owner), ui(std::make_unique<Ui::ReplaceDialog>()),
      FOptions(memo::SharedSearchOptions()), FControls((ui->setupUi(this), this))
{
    connect(ui->OkButton, &QPushButton::clicked, this, &TReplaceDialog::OkButtonClick);
    connect(ui->ReplaceAllButton, &QPushButton::clicked, this,
            &TReplaceDialog::ReplaceAllButtonClick);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FControls.Load(FOptions);
    ui->ReplText->setText(QString::fromStdString(FOptions.ReplaceWith));
    ui->PromptRepl->setChecked(FOptions.PromptOnReplace);
    Loaded();
}

TReplaceDialog::~TReplaceDialog() = default;

void TReplaceDialog::showEvent(QShowEvent* event)
{
    TServerDialog::showEvent(event);
    FControls.StartWithEmptyText();
}

void TReplaceDialog::OkButtonClick()
{
    Confirm(false);
}

void TReplaceDialog::ReplaceAllButtonClick()
{
    Confirm(true);
}

void TReplaceDialog::Confirm(bool replaceAll)
{
    if (!FControls.HasTextToFind())
        return;
    FReplaceAll = replaceAll;
    FControls.Store(FOptions);
    FOptions.ReplaceWith = ui->ReplText->text().toStdString();
    FOptions.PromptOnReplace = ui->PromptRepl->isChecked();
    FOptions.ReplaceAll = FReplaceAll;
    memo::SharedSearchOptions() = FOptions;
    accept();
}
