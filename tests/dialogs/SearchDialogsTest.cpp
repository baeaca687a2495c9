/*
 * Drives the find and replace dialogs through their named child controls and checks what they read
 * from and write to one shared set of search options. A test seeds those options first, because a
 * dialog loads its controls from them while it is constructed. It then shows the dialog, edits the
 * controls, clicks a button and compares the shared options with what it expects. An accepting
 * button stores the controls, while Cancel and a refused empty search text leave the options as
 * they were.
 */
#include "dialogs/ReplaceForm.h"
#include "dialogs/SearchForm.h"
#include "tests/support/DialogDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using memo::SharedSearchOptions;
using memo::TSearchOptions;

namespace {

// Restores the shared search settings after each test.
class SearchDialogs : public ::testing::Test {
protected:
    // The options are saved by value and put back through the reference that SharedSearchOptions
    // returns. Without this, one test's settings would be the next test's starting point in the
    // same process.
    void SetUp() override { FSaved = SharedSearchOptions(); }
    void TearDown() override { SharedSearchOptions() = FSaved; }

private:
    TSearchOptions FSaved;
};

} // namespace

TEST_F(SearchDialogs, FindStartsEmptyButKeepsTheLastOptions)
{
    SharedSearchOptions().TextToFind = "foo";
    SharedSearchOptions().CaseSensitive = true;
    SharedSearchOptions().RegularExpr = true;
    SharedSearchOptions().Direction = memo::TSearchDirection::sdBackward;
    SharedSearchOptions().Scope = memo::TSearchScope::ssSelectedText;
    SharedSearchOptions().Origin = memo::TSearchOrigin::soFromCursor;
    TSearchDialog dialog;
    // The constructor loads the stored text and showing the dialog empties it, so the check before
    // show expects "foo" and the one after it expects nothing.
    EXPECT_EQ(Control<QLineEdit>(&dialog, "SearText")->text(), "foo");
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(&dialog, "SearText")->text(), "");
    // This asks the dialog for its own focus child, which does not depend on the window being the
    // active one.
    EXPECT_EQ(dialog.focusWidget(), Control<QLineEdit>(&dialog, "SearText"));
    EXPECT_TRUE(Control<QCheckBox>(&dialog, "CaseSens")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(&dialog, "WholeWord")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(&dialog, "RegExpr")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "dirBackward")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "ScopeSelectedText")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&dialog, "OriginFromCursor")->isChecked());
}

TEST_F(SearchDialogs, FindOkStoresEveryControlAndRefusesAnEmptyText)
{
    // This must be a copy: a reference would compare the shared options with themselves.
    const TSearchOptions before = SharedSearchOptions();
    TSearchDialog dialog;
    dialog.show();
    // With no search text the click is refused: the dialog stays open, the focus is on the text
    // field and nothing is stored.
    Control<QPushButton>(&dialog, "OkButton")->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), Control<QLineEdit>(&dialog, "SearText"));
    EXPECT_TRUE(SharedSearchOptions() == before);

    Control<QLineEdit>(&dialog, "SearText")->setText("needle");
    Control<QCheckBox>(&dialog, "WholeWord")->setChecked(true);
    Control<QRadioButton>(&dialog, "dirBackward")->setChecked(true);
    Control<QRadioButton>(&dialog, "ScopeSelectedText")->setChecked(true);
    Control<QRadioButton>(&dialog, "OriginEntireScope")->setChecked(true);
    Control<QPushButton>(&dialog, "OkButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TSearchOptions& shared = SharedSearchOptions();
    EXPECT_EQ(shared.TextToFind, "needle");
    EXPECT_TRUE(shared.WholeWordsOnly);
    EXPECT_EQ(shared.Direction, memo::TSearchDirection::sdBackward);
    EXPECT_EQ(shared.Scope, memo::TSearchScope::ssSelectedText);
    EXPECT_EQ(shared.Origin, memo::TSearchOrigin::soEntireScope);

    // Reopened, Backward is still chosen.
    TSearchDialog again;
    // The new dialog is never shown, so the choice must have been loaded by its constructor.
    EXPECT_TRUE(Control<QRadioButton>(&again, "dirBackward")->isChecked());
}

TEST_F(SearchDialogs, CancelChangesNothing)
{
    const TSearchOptions before = SharedSearchOptions();
    // Both dialogs use the same names for these controls, so one sequence of steps serves for the
    // two.
    for (bool replace : {false, true}) {
        std::unique_ptr<QDialog> dialog;
        if (replace)
            dialog = std::make_unique<TReplaceDialog>();
        else
            dialog = std::make_unique<TSearchDialog>();
        dialog->show();
        Control<QLineEdit>(dialog.get(), "SearText")->setText("x");
        // Toggling makes the box differ from its loaded state whatever the stored option was, so a
        // Cancel that stored it would be noticed.
        Control<QCheckBox>(dialog.get(), "CaseSens")->toggle();
        Control<QRadioButton>(dialog.get(), "dirBackward")->setChecked(true);
        Control<QPushButton>(dialog.get(), "CancelButton")->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(SharedSearchOptions() == before);
    }
}

TEST_F(SearchDialogs, ReplaceOkAndReplaceAll)
{
    SharedSearchOptions().ReplaceWith = "old";
    SharedSearchOptions().PromptOnReplace = false;
    // The order matters: the first pass leaves ReplaceAll true, so the second pass also proves
    // that OkButton sets it back to false.
    for (const char* button : {"ReplaceAllButton", "OkButton"}) {
        TReplaceDialog dialog;
        dialog.show();
        // On the second pass "a" is still stored from the first, yet the field must again start
        // empty, while the replacement text is kept.
        EXPECT_EQ(Control<QLineEdit>(&dialog, "SearText")->text(), "");
        EXPECT_EQ(Control<QLineEdit>(&dialog, "ReplText")->text(), "old");
        EXPECT_FALSE(Control<QCheckBox>(&dialog, "PromptRepl")->isChecked());

        Control<QPushButton>(&dialog, button)->click();  // no text yet: refused
        EXPECT_TRUE(dialog.isVisible());

        Control<QLineEdit>(&dialog, "SearText")->setText("a");
        Control<QCheckBox>(&dialog, "PromptRepl")->setChecked(true);
        Control<QPushButton>(&dialog, button)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(SharedSearchOptions().TextToFind, "a");
        EXPECT_EQ(SharedSearchOptions().ReplaceWith, "old");
        EXPECT_TRUE(SharedSearchOptions().PromptOnReplace);
        // ReplaceAll must be true for "ReplaceAllButton" and false for "OkButton". The std::string
        // makes this a comparison of the characters rather than of two pointers.
        EXPECT_EQ(SharedSearchOptions().ReplaceAll, std::string(button) == "ReplaceAllButton") << button;
        // The pass has just stored true, and the next one expects to find the box unchecked.
        SharedSearchOptions().PromptOnReplace = false;
    }
}

TEST_F(SearchDialogs, FormsCaptionsAndSizes)
{
    TSearchDialog find;
    EXPECT_EQ(find.windowTitle(), " Find Text");
    EXPECT_EQ(find.size(), QSize(318, 265));
    EXPECT_EQ(Control<QLabel>(&find, "LTexttFind")->text(), "&Text to find :");
    // The buddy is the field that gets the focus when the label's mnemonic, Alt+T, is pressed.
    EXPECT_EQ(Control<QLabel>(&find, "LTexttFind")->buddy(), Control<QLineEdit>(&find, "SearText"));
    EXPECT_EQ(Control<QCheckBox>(&find, "RegExpr")->text(), "&Regular expressions");
    EXPECT_TRUE(Control<QPushButton>(&find, "OkButton")->isDefault());

    TReplaceDialog replace;
    EXPECT_EQ(replace.windowTitle(), " Replace Text");
    EXPECT_EQ(replace.size(), QSize(315, 360));
    EXPECT_EQ(Control<QLabel>(&replace, "LReplWith")->text(), "&Replace with :");
    // The mnemonic here is X, since R belongs to the "Replace with" label in this dialog; the find
    // dialog uses R for the same box.
    EXPECT_EQ(Control<QCheckBox>(&replace, "RegExpr")->text(), "Regular e&xpressions");
    EXPECT_EQ(Control<QCheckBox>(&replace, "PromptRepl")->text(), "&Prompt on replace");
    EXPECT_EQ(Control<QPushButton>(&replace, "ReplaceAllButton")->text(), "Replace All");
    auto* ok = Control<QPushButton>(&replace, "OkButton");
    auto* all = Control<QPushButton>(&replace, "ReplaceAllButton");
    auto* cancel = Control<QPushButton>(&replace, "CancelButton");
    replace.show();
    // Only the order from left to right is fixed, OK then Replace All then Cancel, not the
    // distances.
    EXPECT_LT(ok->x(), all->x());
    EXPECT_LT(all->x(), cancel->x());
}
