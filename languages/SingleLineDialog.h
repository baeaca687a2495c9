#pragma once

#include "host_runtime/Rt_forms.h"

#include <memory>
#include <string>

namespace Ui {
class SingleLineForm;
}

namespace languages {

// Asks for one line of text, a name or a delimiter: OK takes only a text that is more than
// blanks.
class TSingleLineForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TSingleLineForm(QObject* owner, const std::string& caption, const std::string& label,
                    const std::string& text);
    ~TSingleLineForm() override;

    // The edit's text, cut to a short text.
    std::string Text() const;

private:
    void OkButtonClick();

    std::unique_ptr<Ui::SingleLineForm> ui;
};

// Runs the dialog with the text preset; true on OK, and the text becomes what was typed.
bool AskLine(QObject* Owner, const std::string& Caption, const std::string& Label,
             std::string& Text);

} // namespace languages
