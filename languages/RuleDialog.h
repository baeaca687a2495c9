#pragma once

#include "host_runtime/Rt_forms.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace languages {

// The dialog of a comment, string or number rule: a left and a right text and the rule's
// kind, one radio button a kind. Each rule form builds its controls and hands them to
// SetUpRule; OK closes only when the texts the kind needs are more than blanks.
class TRuleForm : public rt::TServerDialog {
    Q_OBJECT

public:
    std::string LeftText() const;
    std::string RightText() const;
    int32_t Kind() const;

protected:
    explicit TRuleForm(QObject* owner);

    // Groups the kind buttons (their ids are their positions), presets the texts and the kind
    // (a kind whose button is disabled is not taken, the first one stays), binds OK and
    // Cancel, shows the controls for the kind and finishes loading the form.
    void SetUpRule(QLineEdit* left, QLineEdit* right, std::initializer_list<QAbstractButton*> kinds,
                   QPushButton* ok, QPushButton* cancel, const std::string& leftText,
                   const std::string& rightText, int32_t kind);
    // Whether the kind checked needs the right text.
    virtual bool RightNeeded() const = 0;
    // Shows the controls for the kind checked: on setting up and on every change of kind.
    virtual void UpdateControls() {}

private:
    void OkButtonClick();

    QLineEdit* FLeft = nullptr;
    QLineEdit* FRight = nullptr;
    QButtonGroup* FKinds = nullptr;
};

// Runs the form; true on OK, and the texts (cut to short texts, not trimmed) and the kind
// are handed back.
bool RunRuleForm(TRuleForm& form, std::string& left, std::string& right, int32_t& kind);

} // namespace languages
