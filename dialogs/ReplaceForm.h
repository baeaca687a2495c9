#pragma once

#include "dialogs/SearchForm.h"

namespace Ui {
class ReplaceDialog;
}

// The replace dialog: the find dialog's settings plus the replacement, prompting, and
// whether every occurrence is replaced at once.
class TReplaceDialog : public rt::TServerDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QObject* owner = nullptr, memo::TSearchOptions& settings = memo::SharedSearchOptions());
    ~TReplaceDialog() override;

    void OkButtonClick();
    void ReplaceAllButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Confirm(bool replaceAll);

    std::unique_ptr<Ui::ReplaceDialog> ui;
    memo::TSearchOptions& FSettings;
    memo::TSearchOptions FOptions;
    TSearchControls FControls;
    bool FReplaceAll = false;
};
