/*
 * Builds the find or replace dialog from a caller's search options and copies the widgets' state
 * back into them on confirmation. The constructor fills the widgets from the options, and the OK
 * and Replace All buttons both end in Confirm, which checks the input, writes the options and only
 * then accepts. Cancel rejects and leaves the options as they were. The dialog keeps a reference
 * to the options, so they must outlive it.
 */
#include "platform/memo/MemoDialogs.h"

#include "platform/memo/SearchOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace memo {

namespace {

// A group of two radio buttons; answers the second.
QRadioButton* AddChoice(QLayout* layout, const QString& title, const QString& first, const QString& second,
                        bool secondChosen, QWidget* parent)
{
    // The radio buttons share the group box as parent, which makes them exclusive within it and
    // independent of the other groups.
    auto* group = new QGroupBox(title, parent);
    auto* box = new QVBoxLayout(group);
    auto* one = new QRadioButton(first, group);
    auto* two = new QRadioButton(second, group);
    box->addWidget(one);
    box->addWidget(two);
    (secondChosen ? two : one)->setChecked(true);
    layout->addWidget(group);
    // The second button is enough for the caller: when it is not checked, the first one is.
    return two;
}

} // namespace

TMemoSearchDialog::TMemoSearchDialog(bool replace, TSearchOptions& options, QWidget* parent)
    : QDialog(parent), FReplace(replace), FOptions(options)
{
    setWindowTitle(replace ? QStringLiteral("Replace Text") : QStringLiteral("Find Text"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    FTextToFind = new QLineEdit(QString::fromStdString(options.TextToFind), this);
    FTextToFind->setObjectName(QStringLiteral("TextToFind"));
    fields->addRow(QStringLiteral("&Text to find:"), FTextToFind);
    // Only a replace dialog creates this field and the prompt check box below. In a find dialog
    // both pointers stay null, so code that uses them has to test FReplace first.
    if (replace) {
        FReplaceWith = new QLineEdit(QString::fromStdString(options.ReplaceWith), this);
        FReplaceWith->setObjectName(QStringLiteral("ReplaceWith"));
        fields->addRow(QStringLiteral("&Replace with:"), FReplaceWith);
    }
    layout->addLayout(fields);
    auto* checks = new QGroupBox(QStringLiteral("Options"), this);
    auto* checkLayout = new QVBoxLayout(checks);
    auto addCheck = [&](const QString& text, bool on) {
        auto* box = new QCheckBox(text, checks);
        box->setChecked(on);
        checkLayout->addWidget(box);
        return box;
    };
    FCaseSensitive = addCheck(QStringLiteral("&Case sensitive"), options.CaseSensitive);
    FWholeWords = addCheck(QStringLiteral("&Whole words only"), options.WholeWordsOnly);
    FRegularExpr = addCheck(QStringLiteral("Regular e&xpressions"), options.RegularExpr);
    if (replace)
        FPrompt = addCheck(QStringLiteral("&Prompt on replace"), options.PromptOnReplace);
    layout->addWidget(checks);
    auto* choices = new QHBoxLayout;
    FBackward = AddChoice(choices, QStringLiteral("Direction"), QStringLiteral("Forward"), QStringLiteral("Backward"),
                          options.Direction == TSearchDirection::sdBackward, this);
    FSelectedText = AddChoice(choices, QStringLiteral("Scope"), QStringLiteral("Global"), QStringLiteral("Selected text"),
                              options.Scope == TSearchScope::ssSelectedText, this);
    FEntireScope = AddChoice(choices, QStringLiteral("Origin"), QStringLiteral("From cursor"), QStringLiteral("Entire scope"),
                             options.Origin == TSearchOrigin::soEntireScope, this);
    layout->addLayout(choices);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is wired to Confirm by its click and not to accept, so an empty search text can keep the
    // dialog open.
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (replace) {
        // The action role neither accepts nor rejects by itself; the dialog closes only through
        // Confirm.
        QPushButton* all = buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole);
        connect(all, &QPushButton::clicked, this, [this] { Confirm(true); });
    }
    layout->addWidget(buttons);
}

void TMemoSearchDialog::Confirm(bool replaceAll)
{
    // Nothing to search for: the focus goes back to the field and the dialog stays open. This
    // comes before the first write, so a refused confirmation changes no option.
    if (FTextToFind->text().isEmpty()) {
        FTextToFind->setFocus();
        return;
    }
    TSearchOptions& options = FOptions;
    options.TextToFind = FTextToFind->text().toStdString();
    options.CaseSensitive = FCaseSensitive->isChecked();
    options.WholeWordsOnly = FWholeWords->isChecked();
    options.RegularExpr = FRegularExpr->isChecked();
    options.Direction = FBackward->isChecked() ? TSearchDirection::sdBackward : TSearchDirection::sdForward;
    options.Scope = FSelectedText->isChecked() ? TSearchScope::ssSelectedText : TSearchScope::ssGlobal;
    options.Origin = FEntireScope->isChecked() ? TSearchOrigin::soEntireScope : TSearchOrigin::soFromCursor;
    if (FReplace) {
        options.ReplaceWith = FReplaceWith->text().toStdString();
        options.PromptOnReplace = FPrompt->isChecked();
        // Written on both paths, so OK also resets a true value left by an earlier Replace All.
        options.ReplaceAll = replaceAll;
    }
    accept();
}

} // namespace memo
