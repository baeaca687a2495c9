#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace memo {

struct TSearchOptions;

// The pack's own find or replace dialog: shows the search settings and writes them back
// when confirmed (OK, or Replace All which also sets `ReplaceAll`).
class TMemoSearchDialog : public QDialog {
public:
    TMemoSearchDialog(bool replace, TSearchOptions& options, QWidget* parent = nullptr);

private:
    void Confirm(bool replaceAll);

    bool FReplace;
    TSearchOptions& FOptions;
    QLineEdit* FTextToFind;
    QLineEdit* FReplaceWith = nullptr;
    QCheckBox* FCaseSensitive;
    QCheckBox* FWholeWords;
    QCheckBox* FRegularExpr;
    QCheckBox* FPrompt = nullptr;
    QRadioButton* FBackward;
    QRadioButton* FSelectedText;
    QRadioButton* FEntireScope;
};

} // namespace memo
