#pragma once

#include "host_runtime/Rt_forms.h"

#include <memory>
#include <string>

namespace Ui {
class FoldRulesForm;
}

// The edit dialog of a language's fold rules: the rules file's text, taken only when every
// line of it reads.
namespace languages {

class TFoldRulesForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TFoldRulesForm(QObject* owner, const std::string& language, const std::string& text);
    ~TFoldRulesForm() override;

    std::string Text() const;

private:
    // Closes with OK when the rules read, else names the first bad line and stays.
    void TryAccept();

    std::unique_ptr<Ui::FoldRulesForm> ui;
};

// Edits the language's rules file (the default rules when it has none) and saves it
// atomically; true when saved. A failed save is shown.
bool EditFoldRulesFile(QObject* owner, const std::string& language, const std::string& rulesFile);

} // namespace languages
