#pragma once

#include "host_runtime/Rt_forms.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class AssociationsForm;
}

namespace languages {

// Edits a language's file extensions: a sorted list that holds each extension once,
// compared without letter case.
class TAssociationsForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TAssociationsForm(QObject* owner, std::vector<std::string> extensions);
    ~TAssociationsForm() override;

    const std::vector<std::string>& Extensions() const { return FExtensions; }

private:
    void Fill(int selected);
    void UpdateControls();
    void AddButtonClick();
    void EditButtonClick();
    void RemoveButtonClick();

    std::unique_ptr<Ui::AssociationsForm> ui;
    std::vector<std::string> FExtensions;
};

// Runs the dialog on a copy of the extensions; on OK they become the dialog's, sorted, and
// the answer is true.
bool EditAssociations(QObject* Owner, std::vector<std::string>& Extensions);

} // namespace languages
