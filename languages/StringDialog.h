#pragma once

#include "languages/RuleDialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class StringForm;
}

namespace languages {

// Kinds of string rule, in the order of the dialog's radio buttons.
enum TStringKind : int32_t { skSingleLine = 0, skMultiLine = 1 };

// Edits a string rule: its delimiters and its kind. A single-line string may go without a
// right delimiter: it is then a character code, such as #13.
class TStringForm : public TRuleForm {
    Q_OBJECT

public:
    TStringForm(QObject* owner, const std::string& left, const std::string& right, int32_t kind);
    ~TStringForm() override;

private:
    bool RightNeeded() const override;

    std::unique_ptr<Ui::StringForm> ui;
};

// True on OK; the texts (cut to short texts, not trimmed) and the kind are handed back.
bool AskStringRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind);

} // namespace languages
