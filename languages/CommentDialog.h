#pragma once

#include "languages/RuleDialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class CommentForm;
}

namespace languages {

// Kinds of comment rule, in the order of the dialog's radio buttons.
enum TCommentKind : int32_t { ckSingleLine = 0, ckMultiLine = 1, ckFullLine = 2 };

// Edits a comment rule: its delimiters and its kind. Only a multi-line comment has a
// right delimiter.
class TCommentForm : public TRuleForm {
    Q_OBJECT

public:
    TCommentForm(QObject* owner, const std::string& left, const std::string& right,
                 int32_t kind);
    ~TCommentForm() override;

private:
    bool RightNeeded() const override;
    void UpdateControls() override;

    std::unique_ptr<Ui::CommentForm> ui;
};

// True on OK; the texts (cut to short texts, not trimmed) and the kind are handed back.
bool AskCommentRule(QObject* Owner, std::string& Left, std::string& Right, int32_t& Kind);

} // namespace languages
