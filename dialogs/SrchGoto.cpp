/*
 * Asks for a line to go to, converting between the 1-based number in the box and the caller's
 * 0-based line.
 */
#include "dialogs/SrchGoto.h"

#include "host_runtime/TextUtils.h"
#include "ui_SrchGoto.h"

#include <algorithm>

TSearchgotoLineNumber::TSearchgotoLineNumber(QObject* owner)
    : TServerDialog(owner), ui(std::make_unique<Ui::SearchgotoLineNumber>())
{
    ui->setupUi(this);
    connect(ui->OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

TSearchgotoLineNumber::~TSearchgotoLineNumber() = default;

void TSearchgotoLineNumber::SetLine(int32_t line)
{
    ui->LineNumberEdit->setText(QString::number(int64_t(line) + 1));
    ui->LineNumberEdit->selectAll();  // what is typed replaces it
}

bool TSearchgotoLineNumber::GetLine(int32_t& line) const
{
    const QByteArray text = ui->LineNumberEdit->text().toUtf8();
    int32_t number = 0;
    if (!rt::TextToInteger(std::string_view(text.constData(), text.size()), number))
        return false;
    line = int32_t(std::max<int64_t>(int64_t(number) - 1, 0));
    return true;
}

bool RunGoToLineDialog(QObject* Owner, int32_t& Line)
{
    TSearchgotoLineNumber dialog(Owner);
    dialog.SetLine(Line);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetLine(Line);
    return true;
}
