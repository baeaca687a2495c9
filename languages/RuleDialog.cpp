/*
 * Holds what the rule dialogs share: two edits, a group of kind buttons and the OK check. A
 * derived constructor builds its controls and calls SetUpRule, and RunRuleForm then shows the form
 * and copies the results out. Until SetUpRule has run, the control pointers are null and the
 * getters must not be called.
 */
#include "languages/RuleDialog.h"

#include "languages/DialogControls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

namespace languages {

TRuleForm::TRuleForm(QObject* owner) : TServerDialog(owner) {}

std::string TRuleForm::LeftText() const { return ShortText(FLeft); }
std::string TRuleForm::RightText() const { return ShortText(FRight); }
int32_t TRuleForm::Kind() const { return FKinds->checkedId(); }

void TRuleForm::SetUpRule(QLineEdit* left, QLineEdit* right,
                          std::initializer_list<QAbstractButton*> kinds, QPushButton* ok,
                          QPushButton* cancel, const std::string& leftText,
                          const std::string& rightText, int32_t kind)
{
    FLeft = left;
    FRight = right;
    FKinds = new QButtonGroup(this);
    int id = 0;
    for (QAbstractButton* button : kinds)
        FKinds->addButton(button, id++);
    FKinds->button(0)->setChecked(true);
    // An unknown kind has no button here, so the first button, checked above, stays checked.
    QAbstractButton* button = FKinds->button(kind);
    if (button && button->isEnabled())
        button->setChecked(true);
    FLeft->setText(ToQ(leftText));
    FRight->setText(ToQ(rightText));
    // Connected after the presets, so setting up does not trigger it; the direct call below shows
    // the controls once for the final kind.
    connect(FKinds, &QButtonGroup::idToggled, this, &TRuleForm::UpdateControls);
    connect(ok, &QPushButton::clicked, this, &TRuleForm::OkButtonClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
    Loaded();
}

void TRuleForm::OkButtonClick()
{
    if (RightNeeded() ? HoldTexts({FLeft, FRight}) : HoldTexts({FLeft}))
        accept();
}

// The caller's variables are written only after OK, so Cancel leaves the old rule whole.
bool RunRuleForm(TRuleForm& form, std::string& left, std::string& right, int32_t& kind)
{
    if (form.exec() != QDialog::Accepted)
        return false;
    left = form.LeftText();
    right = form.RightText();
    kind = form.Kind();
    return true;
}

} // namespace languages
