#pragma once

#include "host_runtime/Rt_forms.h"

#include <memory>
#include <string>

namespace Ui {
class DualLineForm;
}

namespace languages {

// Asks for two lines of text under the caller's labels; OK takes them only when both are
// more than blanks.
class TDualLineForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TDualLineForm(QObject* owner, const std::string& caption, const std::string& firstLabel,
                  const std::string& firstText, const std::string& secondLabel,
                  const std::string& secondText);
    ~TDualLineForm() override;

    std::string FirstText() const;
    std::string SecondText() const;

private:
    void OkButtonClick();

    std::unique_ptr<Ui::DualLineForm> ui;
};

// Runs the dialog with both texts preset; true on OK, and the texts become what was typed
// (cut to short texts).
bool AskTwoLines(QObject* Owner, const std::string& Caption, const std::string& FirstLabel,
                 std::string& FirstText, const std::string& SecondLabel,
                 std::string& SecondText);

} // namespace languages
