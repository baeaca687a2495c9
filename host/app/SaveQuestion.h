#pragma once

#include <QMessageBox>
#include <QString>

// The question before a document with changes is closed: Save (the default), Discard or
// Cancel, each with its key (Alt+S, Alt+D, Escape).
namespace host {

QMessageBox::StandardButton AskToSaveChanges(QWidget* Parent, const QString& DocumentName);

} // namespace host
