/*
 * Puts up a modal message box about one document's unsaved changes and returns the button that
 * ended it, with Save as the answer to Enter.
 */
#include "host/app/SaveQuestion.h"

#include <QPushButton>

namespace host {

QMessageBox::StandardButton AskToSaveChanges(QWidget* Parent, const QString& DocumentName)
{
    QMessageBox box(QMessageBox::Question, "Close", "Save the changes to " + DocumentName + "?",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Parent);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText("&Save");
    box.button(QMessageBox::Discard)->setText("&Discard");
    box.button(QMessageBox::Cancel)->setText("Cancel");  // and Escape
    // exec() returns the button's value as an int, hence the cast.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace host
