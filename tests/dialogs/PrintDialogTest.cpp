/*
 * Tests the print options dialog: what it loads, what it stores on OK and Print, what Cancel
 * undoes, and how it refuses a margin that is not a number. Full runs go through RunDialog, which
 * queues the user's actions before the modal call blocks. Other tests show a TPrintForm without a
 * modal loop, so that they can follow focus, mouse and visibility step by step. TMessageAnswerer
 * closes the message boxes that would otherwise wait for a user.
 */
#include "dialogs/PrintDialog.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "platform/memo/Printers.h"
#include "preferences/EditorPreferences.h"
#include "tests/support/DialogDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using preferences::TTextEditorPreferences;

namespace {

// What one run of the dialog gave back: its answer and the two flags passed by reference.
struct TRun {
    bool Answer = false;
    bool PrintNow = false;
    bool PrintSelection = false;
};

// Runs the dialog and lets the action work it.
TRun RunDialog(TTextEditorPreferences& preferences, bool hasSelection, bool printSelection,
         std::function<void(QWidget*)> action)
{
    TRun run;
    run.PrintSelection = printSelection;
    run.PrintNow = true;  // the dialog always sets it
    // Has to come before the dialog is run, since that call does not return until the action has
    // closed the dialog.
    WhenModal(std::move(action));
    run.Answer = RunPrintOptionsDialog(nullptr, "Unit1.cpp", hasSelection, run.PrintNow,
                                       run.PrintSelection, preferences);
    return run;
}

// Answers every message box that opens while it lives, keeping its texts; the action runs
// while a box is shown, before it is answered.
class TMessageAnswerer : public QObject {
public:
    // The filter sits on the application because the box is created inside the dialog's code,
    // where the test cannot reach it; from there it sees the events of every widget.
    TMessageAnswerer() { qApp->installEventFilter(this); }
    ~TMessageAnswerer() override { qApp->removeEventFilter(this); }

    QStringList Texts;
    std::function<void()> WhileShown;

protected:
    // Acts on the Show event of a message form only. It returns false in each case, so no event is
    // withheld from its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<rt::TEDAClientMessageForm*>(watched);
        if (!box || event->type() != QEvent::Show)
            return false;
        Texts << box->findChild<QLabel*>("Message")->text();
        // The click is queued so that it comes after the show event has been dealt with and the
        // box can take it; clicking at once would close the box while it is still opening. With
        // the box as context, the call is dropped if the box is destroyed first.
        QMetaObject::invokeMethod(box, [this, box] {
            // Runs before the click, so an action here finds the message still open.
            if (WhileShown)
                WhileShown();
            box->findChild<QPushButton*>("OK")->click();
        }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

TEST(PrintDialog, LoadsTitleSelectionOptionsAndMargin)
{
    TTextEditorPreferences preferences;
    preferences.PrintLineNumbers = true;
    preferences.PrintIndent = 0.5;
    // There is no selection, yet printing it is asked for: the check box must be disabled but keep
    // its tick.
    const TRun run = RunDialog(preferences, false, true, [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Print Options");
        EXPECT_EQ(dialog->size(), QSize(460, 345));
        EXPECT_EQ(Control<QLabel>(dialog, "lblFileName")->text(), "Unit1.cpp");
        auto* selection = Control<QCheckBox>(dialog, "PrintSelCheck");
        EXPECT_FALSE(selection->isEnabled());
        EXPECT_TRUE(selection->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, "HeaderCheck")->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, "LineNumbersCheck")->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, "SyntaxPrintCheck")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, "UseColorCheck")->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, "ShowPrintProgress")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, "WrapLinesCheck")->isChecked());
        // The margin is shown with two decimals, so 0.5 reads as 0.50.
        EXPECT_EQ(Control<QLineEdit>(dialog, "MarginEdit")->text(), "0.50");
        auto* printers = Control<QComboBox>(dialog, "ChoosePrinterCombo");
        EXPECT_EQ(printers->count(), int(memo::PrinterNames().size()));
        EXPECT_EQ(printers->currentText().toStdString(), memo::CurrentPrinterName());
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_FALSE(run.Answer);
    // Cancel hands the flag back as it came in, even though its box was disabled.
    EXPECT_TRUE(run.PrintSelection);
}

TEST(PrintDialog, OkStoresAndPrintAlsoPrints)
{
    // Both buttons must store the same things and differ only in PrintNow.
    for (const std::string button : {"OkButton", "PrintButton"}) {
        TTextEditorPreferences preferences;
        const TRun run = RunDialog(preferences, true, false, [button](QWidget* dialog) {
            Control<QCheckBox>(dialog, "PrintSelCheck")->setChecked(true);
            Control<QCheckBox>(dialog, "HeaderCheck")->setChecked(false);
            Control<QCheckBox>(dialog, "UseColorCheck")->setChecked(true);
            Control<QCheckBox>(dialog, "WrapLinesCheck")->setChecked(true);
            Control<QLineEdit>(dialog, "MarginEdit")->setText("1.25");
            Control<QPushButton>(dialog, button.c_str())->click();
        });
        EXPECT_TRUE(run.Answer);
        // RunDialog starts with PrintNow true, so the false expected after OK proves that the
        // dialog wrote it.
        EXPECT_EQ(run.PrintNow, button == "PrintButton");
        EXPECT_TRUE(run.PrintSelection);
        EXPECT_FALSE(preferences.PrintHeader);
        EXPECT_TRUE(preferences.PrintInColour);
        EXPECT_TRUE(preferences.WrapLinesForPrinting);
        // Its box was not touched, so storing must give back the value that was loaded.
        EXPECT_FALSE(preferences.PrintLineNumbers);
        EXPECT_DOUBLE_EQ(preferences.PrintIndent, 1.25);

        // A second run on the same object shows that the stored margin is what the dialog loads
        // next time.
        RunDialog(preferences, true, false, [](QWidget* dialog) {
            EXPECT_EQ(Control<QLineEdit>(dialog, "MarginEdit")->text(), "1.25");
            Control<QPushButton>(dialog, "CancelButton")->click();
        });
    }
}

TEST(PrintDialog, CancelChangesNothingAndRestoresThePrinter)
{
    TTextEditorPreferences preferences;
    const std::string before = memo::CurrentPrinterName();
    const std::vector<std::string> printers = memo::PrinterNames();
    const TRun run = RunDialog(preferences, true, false, [&](QWidget* dialog) {
        // Choosing a printer makes it current at once (with a second printer to choose).
        auto* combo = Control<QComboBox>(dialog, "ChoosePrinterCombo");
        // Picks an entry other than the current one: the last when the first is current, otherwise
        // the first. With a single printer this is the same entry, hence the size check below.
        const int other = combo->currentIndex() == 0 ? combo->count() - 1 : 0;
        combo->setCurrentIndex(other);
        EXPECT_EQ(memo::CurrentPrinterName(), combo->itemText(other).toStdString());
        if (printers.size() > 1) {
            EXPECT_NE(memo::CurrentPrinterName(), before);
        }
        // Everything changed from here on must be gone after Cancel: the selection flag, the
        // header option and the margin.
        Control<QCheckBox>(dialog, "PrintSelCheck")->setChecked(true);
        Control<QCheckBox>(dialog, "HeaderCheck")->setChecked(false);
        Control<QLineEdit>(dialog, "MarginEdit")->setText("3");
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_FALSE(run.Answer);
    EXPECT_FALSE(run.PrintSelection);
    // Compares the whole object with a fresh one, so a change in a field that the test did not
    // touch would show as well.
    EXPECT_TRUE(preferences == TTextEditorPreferences());
    EXPECT_EQ(memo::CurrentPrinterName(), before);
}

TEST(PrintDialog, MarginThatIsNotANumberIsRefused)
{
    // An empty margin, a leading blank and an exponent are accepted. Trailing letters are refused,
    // as is 1e999, which is beyond the range of a double.
    struct TCase {
        const char* Margin;
        bool Refused;
    } cases[] = {{"abc", true}, {"", false}, {"1.5x", true}, {"1e999", true}, {"-0.25", false},
                 {" 2", false}, {"1e2", false}};
    const QStringList refusal{"Please enter a number"};
    for (const TCase& c : cases) {
        // Leaving the box for another control of the dialog.
        TTextEditorPreferences preferences;
        TPrintForm dialog(nullptr, preferences);
        bool selection = false;
        dialog.LoadControls("t", false, selection);
        dialog.show();
        // Focus moves between controls only take effect in the active window, and the test depends
        // on the margin box losing its focus.
        QApplication::setActiveWindow(&dialog);
        auto* margin = Control<QLineEdit>(&dialog, "MarginEdit");
        margin->setFocus();
        margin->setText(c.Margin);
        // Made before the focus moves, so that a message opening at that moment is answered, and
        // local to this case, so that its texts start empty.
        TMessageAnswerer leaving;
        Control<QCheckBox>(&dialog, "HeaderCheck")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(leaving.Texts, c.Refused ? refusal : QStringList()) << c.Margin;
        // A refused margin pulls the focus back into its box; for an accepted one the test makes
        // no claim about the focus.
        if (c.Refused) {
            EXPECT_EQ(dialog.focusWidget(), margin) << c.Margin;
        }

        // Closing by the Print accelerator or by Enter, where the box keeps the focus.
        for (const char* button : {"PrintButton", "OkButton"}) {
            TTextEditorPreferences edited;
            // None of the accepted margins equals 0.75, so a value still at 0.75 at the end would
            // mean that nothing was stored.
            edited.PrintIndent = 0.75;
            TPrintForm closing(nullptr, edited);
            closing.LoadControls("t", false, selection);
            closing.show();
            // The text is set without moving the focus, so the check must come from closing and
            // not from leaving the box.
            Control<QLineEdit>(&closing, "MarginEdit")->setText(c.Margin);
            TMessageAnswerer answerer;
            Control<QPushButton>(&closing, button)->click();
            QCoreApplication::processEvents();
            // The form stays open exactly when the margin is refused.
            EXPECT_EQ(closing.isVisible(), c.Refused) << c.Margin << button;
            EXPECT_EQ(answerer.Texts, c.Refused ? refusal : QStringList()) << c.Margin << button;
            if (!c.Refused) {
                // The form was shown without RunPrintOptionsDialog, so the test stores the
                // controls itself.
                closing.StoreControls(selection);
                EXPECT_TRUE(std::isfinite(edited.PrintIndent));
                EXPECT_NE(edited.PrintIndent, 0.75) << c.Margin;
            }
        }
    }
}

// Pressing the mouse on OK takes the focus from the margin box and starts a click at the same
// time. Either could raise the message, so the test expects it exactly once and the button not
// left pressed.
TEST(PrintDialog, ClickingOkOnAMarginThatIsNotANumberRefusesOnceAndLeavesOkUp)
{
    // The mouse comes up right after the press, or while the message is shown.
    for (const bool releaseDuringMessage : {false, true}) {
        TTextEditorPreferences preferences;
        TPrintForm dialog(nullptr, preferences);
        dialog.LoadControls("t", false, false);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* margin = Control<QLineEdit>(&dialog, "MarginEdit");
        margin->setFocus();
        margin->setText("abc");
        auto* ok = Control<QPushButton>(&dialog, "OkButton");
        // Available only once the dialog has been shown. Events sent to the window, not to the
        // button, take the usual route of mouse input, including the change of focus.
        QWindow* window = dialog.windowHandle();
        // The window expects its own coordinates, so the button's centre is mapped to the dialog.
        const QPoint at = ok->mapTo(&dialog, ok->rect().center());

        TMessageAnswerer answerer;
        bool released = false;
        // In this case the release arrives from inside the message, before it is answered;
        // released records that it was sent.
        if (releaseDuringMessage)
            answerer.WhileShown = [&] {
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                released = true;
            };
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Gives a queued message the chance to open, and with it the release, before the test
        // looks at the flag.
        if (releaseDuringMessage)
            QCoreApplication::processEvents();
        // Covers the plain case, and also the other one if no message came up, so the mouse is not
        // left pressed for the next round.
        if (!released)
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();

        EXPECT_EQ(answerer.Texts, QStringList{"Please enter a number"}) << releaseDuringMessage;
        // A button that missed its release because of the message would still be down.
        EXPECT_FALSE(ok->isDown()) << releaseDuringMessage;
        EXPECT_TRUE(dialog.isVisible()) << releaseDuringMessage;
        EXPECT_EQ(dialog.focusWidget(), margin) << releaseDuringMessage;
    }
}

TEST(PrintDialog, CancelIsNotHeldUpByTheMargin)
{
    TTextEditorPreferences preferences;
    // No answerer is installed here: Cancel is expected to close the dialog without a message.
    const TRun run = RunDialog(preferences, false, false, [](QWidget* dialog) {
        QApplication::setActiveWindow(dialog);
        auto* margin = Control<QLineEdit>(dialog, "MarginEdit");
        margin->setFocus();
        margin->setText("abc");
        // Moves the focus out of the margin box as a mouse click would, which is the moment when a
        // bad number is otherwise refused.
        Control<QPushButton>(dialog, "CancelButton")->setFocus(Qt::MouseFocusReason);
        Control<QPushButton>(dialog, "CancelButton")->click();
    });
    EXPECT_FALSE(run.Answer);
}

TEST(PrintDialog, SetupDialogAndCaptions)
{
    TTextEditorPreferences preferences;
    TPrintForm dialog(nullptr, preferences);
    bool selection = false;
    dialog.LoadControls("t", true, selection);
    // The ampersands mark the accelerators. Together with the m of Label1 they are ten different
    // letters, which a new caption should not repeat.
    const std::pair<const char*, const char*> captions[] = {
        {"SetupButton", "P&roperties..."}, {"PrintSelCheck", "Print &selected block"},
        {"HeaderCheck", "Header/page &number"}, {"LineNumbersCheck", "&Line numbers"},
        {"SyntaxPrintCheck", "Synta&x print"}, {"UseColorCheck", "Us&e color"},
        {"ShowPrintProgress", "Show print pro&gress"}, {"WrapLinesCheck", "&Wrap lines"},
        {"PrintButton", "&Print"}, {"OkButton", "OK"}, {"CancelButton", "Cancel"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Control<QAbstractButton>(&dialog, name)->text(), caption);
    EXPECT_EQ(Control<QLabel>(&dialog, "Label1")->text(), "Left &margin (inches):");
    // As the label's buddy, the margin box gets the focus when the label's accelerator is pressed.
    EXPECT_EQ(Control<QLabel>(&dialog, "Label1")->buddy(), Control<QLineEdit>(&dialog, "MarginEdit"));

    bool setupShown = false;
    // Queued before the click, because the setup dialog blocks until it is closed. The action
    // allows for a null widget, in which case setupShown stays false and the test fails instead of
    // crashing.
    WhenModal([&](QWidget* setup) {
        setupShown = qobject_cast<QPrintDialog*>(setup) != nullptr;
        if (setup)
            qobject_cast<QDialog*>(setup)->reject();
    });
    dialog.show();
    Control<QPushButton>(&dialog, "SetupButton")->click();
    EXPECT_TRUE(setupShown);
    // Rejecting the setup dialog must leave the list with one entry for each printer, neither
    // emptied nor doubled.
    EXPECT_EQ(Control<QComboBox>(&dialog, "ChoosePrinterCombo")->count(), int(memo::PrinterNames().size()));
}
