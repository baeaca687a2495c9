#pragma once

#include "host_runtime/Rt_forms.h"

#include <cstdint>
#include <memory>
#include <string>

class QButtonGroup;

namespace Ui {
class StringForm;
}

namespace languages {

// Kinds of string rule, in the order of the dialog's radio buttons.
enum TStringKind : int32_t { skSingleLine = 0, skMultiLine = 1 };

// Edits a string rule: both delimiters and its kind.
class TStringForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TStringForm(QObject* owner, const std::string& left, const std::string& right, int32_t kind);
    ~TStringForm() override;

    std::string LeftText() const;
    std::string RightText() const;
    int32_t Kind() const;

private:
    void OkButtonClick();

    std::unique_ptr<Ui::StringForm> ui;
    QButtonGroup* FKinds;
};

// True on OK; the texts (cut to short texts, not trimmed) and the kind are handed back.
bool AskStringRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind);

} // namespace languages
