#pragma once

#include "host_runtime/Rt_forms.h"
#include "platform/memo/SearchOptions.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace Ui {
class SearchDialog;
}

// The controls that the find and replace dialogs share, found by their names.
class TSearchControls {
public:
    explicit TSearchControls(QWidget* dialog);

    void Load(const memo::TSearchOptions& options);
    void Store(memo::TSearchOptions& options) const;

    // On show: the text to find starts empty and has the focus.
    void StartWithEmptyText();
    // An empty text to find is refused: the focus goes back to it.
    bool HasTextToFind();

private:
    QLineEdit* SearText;
    QCheckBox* CaseSens;
    QCheckBox* WholeWord;
    QCheckBox* RegExpr;
    QRadioButton* dirForward;
    QRadioButton* dirBackward;
    QRadioButton* ScopeGlobal;
    QRadioButton* ScopeSelectedText;
    QRadioButton* OriginFromCursor;
    QRadioButton* OriginEntireScope;
};

// The find dialog: edits a private copy of search settings (the process's shared ones
// unless a text brings its own), which it writes back only on OK.
class TSearchDialog : public rt::TServerDialog {
    Q_OBJECT

public:
    explicit TSearchDialog(QObject* owner = nullptr, memo::TSearchOptions& settings = memo::SharedSearchOptions());
    ~TSearchDialog() override;

    void OkButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::SearchDialog> ui;
    memo::TSearchOptions& FSettings;
    memo::TSearchOptions FOptions;
    TSearchControls FControls;
};
