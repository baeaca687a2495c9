#pragma once

#include "languages/RuleDialog.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class NumbersForm;
}

namespace languages {

// Kinds of special number rule, in the order of the dialog's radio buttons.
enum TNumberKind : int32_t { nkPrefix = 0, nkSuffix = 1, nkPrefixAndSuffix = 2 };

// Edits a special number rule: a prefix, a suffix, or (when pairs are allowed) both.
class TNumbersForm : public TRuleForm {
    Q_OBJECT

public:
    TNumbersForm(QObject* owner, bool pairsAllowed, const std::string& left,
                 const std::string& right, int32_t kind);
    ~TNumbersForm() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool RightNeeded() const override;
    void UpdateControls() override;

    std::unique_ptr<Ui::NumbersForm> ui;
    QPointer<QWidget> FOwner;
};

// True on OK; the texts (cut to short texts, not trimmed) and the kind are handed back.
bool AskNumberRule(QObject* Owner, bool PairsAllowed, std::string& Left, std::string& Right,
                   int32_t& Kind);

} // namespace languages
