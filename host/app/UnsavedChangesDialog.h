#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;

namespace host {

// The one question before documents with unsaved changes close. For one document: "Save
// the changes to <name>?" with Save, Discard and Cancel. For several: the documents listed,
// each with a check box (all checked at first), and Save All (Save Selected while some are
// unchecked), Discard All and Cancel. Save is the default button, Escape cancels.
class TUnsavedChangesDialog : public QDialog {
    Q_OBJECT
public:
    TUnsavedChangesDialog(const QString& Title, const QStringList& Names, QWidget* Parent);

    // Asks; none when the person cancels, else the indexes in Names of the documents to save
    // (empty for Discard).
    static std::optional<std::vector<int>> Ask(const QString& Title, const QStringList& Names, QWidget* Parent);

private:
    std::vector<int> Chosen() const;
    void UpdateSaveButton();

    std::vector<QCheckBox*> FChecks;
    QPushButton* FSave = nullptr;
};

} // namespace host
