/*
 * Shows a list of file extensions and lets the user add, edit and remove entries. FExtensions
 * holds the data and the list box mirrors it row by row: each change is made to the vector first,
 * then Fill rebuilds the box and selects a row. The caller's list is replaced only when the dialog
 * is accepted.
 */
#include "languages/AssociationsDialog.h"

#include "languages/DialogControls.h"
#include "languages/SingleLineDialog.h"
#include "languages/WordLists.h"
#include "ui_AssociationsDialog.h"

namespace languages {

TAssociationsForm::TAssociationsForm(QObject* owner, std::vector<std::string> extensions)
    : TServerDialog(owner), ui(std::make_unique<Ui::AssociationsForm>()),
      FExtensions(SortedWords(std::move(extensions)))
{
    ui->setupUi(this);
    // The keys test the buttons' enabled state at each press, so they follow UpdateControls just
    // as the mouse does.
    BindListKeys(ui->AssociationsListBox, {[this] { return ui->EditButton->isEnabled(); },
                                           [this] { EditButtonClick(); }, [this] { AddButtonClick(); },
                                           [this] { return ui->RemoveButton->isEnabled(); },
                                           [this] { RemoveButtonClick(); }});
    connect(ui->AddButton, &QPushButton::clicked, this, &TAssociationsForm::AddButtonClick);
    connect(ui->EditButton, &QPushButton::clicked, this, &TAssociationsForm::EditButtonClick);
    connect(ui->RemoveButton, &QPushButton::clicked, this, &TAssociationsForm::RemoveButtonClick);
    connect(ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Fill(FExtensions.empty() ? -1 : 0);
    Loaded();
}

// Defined here because the unique_ptr needs the complete Ui::AssociationsForm, which the header
// only declares.
TAssociationsForm::~TAssociationsForm() = default;

// Rows are added in vector order, so a row number is also an index into FExtensions. A selected
// value of -1 leaves no row current.
void TAssociationsForm::Fill(int selected)
{
    ui->AssociationsListBox->clear();
    for (const std::string& extension : FExtensions)
        ui->AssociationsListBox->addItem(ToQ(extension));
    ui->AssociationsListBox->setCurrentRow(selected);
    UpdateControls();
}

void TAssociationsForm::UpdateControls()
{
    const bool any = !FExtensions.empty();
    ui->AssociationsListBox->setEnabled(any);
    ui->EditButton->setEnabled(any);
    ui->RemoveButton->setEnabled(any);
}

void TAssociationsForm::AddButtonClick()
{
    std::string extension;
    // PutWord gets -1 because no entry is being replaced; what it returns becomes the selected
    // row.
    if (AskLine(this, "Add Association", "Association", extension))
        Fill(PutWord(FExtensions, -1, extension));
}

void TAssociationsForm::EditButtonClick()
{
    const int row = ui->AssociationsListBox->currentRow();
    if (row < 0 || size_t(row) >= FExtensions.size())
        return;
    // The prompt works on a copy, so cancelling it leaves the entry as it was.
    std::string extension = FExtensions[size_t(row)];
    if (AskLine(this, "Edit Association", "Association", extension))
        Fill(PutWord(FExtensions, row, extension));
}

void TAssociationsForm::RemoveButtonClick()
{
    const int row = ui->AssociationsListBox->currentRow();
    if (row < 0 || size_t(row) >= FExtensions.size())
        return;
    FExtensions.erase(FExtensions.begin() + row);
    // The size passed here is the one after the removal.
    Fill(RowAfterRemoval(row, int(FExtensions.size())));
}

bool EditAssociations(QObject* Owner, std::vector<std::string>& Extensions)
{
    TAssociationsForm form(Owner, Extensions);
    if (form.exec() != QDialog::Accepted)
        return false;
    Extensions = form.Extensions();
    return true;
}

} // namespace languages
