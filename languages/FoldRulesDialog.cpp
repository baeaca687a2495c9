/*
 * Lets the user edit a rules file as plain text and writes it back only after the whole text has
 * been read without errors. The form checks but never touches the file; the function around it
 * loads the text, runs the form and saves. What is saved is the typed text, comments included, not
 * the parsed rules.
 */
#include "languages/FoldRulesDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "languages/FoldRulesFile.h"
#include "platform/os/AtomicFile.h"

#include "ui_FoldRulesDialog.h"

#include <QFile>

namespace languages {

namespace {

// Names the same brackets as DefaultFoldRules, so saving it unchanged keeps the folding of a
// language without a file; change both together.
constexpr char DefaultRulesText[] = "# Regions open and close at these brackets.\nbrackets = {} ()\n";

} // namespace

TFoldRulesForm::TFoldRulesForm(QObject* owner, const std::string& language, const std::string& text)
    : TServerDialog(owner), ui(std::make_unique<Ui::FoldRulesForm>())
{
    ui->setupUi(this);
    ui->LanguageLabel->setText(QString::fromStdString("Fold rules of " + language + ":"));
    ui->RulesEdit->setPlainText(QString::fromStdString(text));
    connect(ui->OkButton, &QPushButton::clicked, this, &TFoldRulesForm::TryAccept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

// Defined here, where Ui::FoldRulesForm is complete, as the unique_ptr needs that to delete it.
TFoldRulesForm::~TFoldRulesForm() = default;

std::string TFoldRulesForm::Text() const { return ui->RulesEdit->toPlainText().toStdString(); }

void TFoldRulesForm::TryAccept()
{
    const TFoldRulesRead read = ReadFoldRules(Text());
    if (!read.Errors.empty()) {
        ui->MessageLabel->setText(QString::fromStdString(read.Errors.front()));
        return;
    }
    accept();
}

bool EditFoldRulesFile(QObject* owner, const std::string& language, const std::string& rulesFile)
{
    QFile file(QString::fromStdString(rulesFile));
    // Only a file that cannot be opened gives the default text; an empty file opens as an empty
    // edit.
    const std::string text = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string(DefaultRulesText);
    TFoldRulesForm form(owner, language, text);
    if (form.exec() != QDialog::Accepted)
        return false;
    QString error;
    if (!os::WriteFileAtomically(QString::fromStdString(rulesFile), form.Text(), &error)) {
        rt::ShowErrorMessage(error);
        return false;
    }
    return true;
}

} // namespace languages
