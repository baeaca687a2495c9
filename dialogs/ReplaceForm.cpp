/*
 * Edits a copy of the search settings together with the replacement, and writes it back once
 * confirmed with a non-empty text to find. Both confirming buttons end in Confirm and differ in
 * the replace-all flag alone.
 */
#include "dialogs/ReplaceForm.h"

#include "ui_ReplaceForm.h"

// The comma expression runs setupUi before FControls looks its widgets up by name; ui must
// therefore stay declared before FControls.
TReplaceDialog::TReplaceDialog(QObject* owner, memo::TSearchOptions& settings)
    : TServerDialog(owner), ui(std::make_unique<Ui::ReplaceDialog>()), FSettings(settings),
      FOptions(settings), FControls((ui->setupUi(this), this))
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
    // Clears the text to find that the constructor loaded, while the replacement stays filled in.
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
    FSettings = FOptions;
    accept();
}
