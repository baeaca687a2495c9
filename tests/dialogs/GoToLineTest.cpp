/*
 * Drives the go-to-line dialog as a user would and checks the line it answers, its look and its
 * help. The dialog runs modally and blocks its caller, so the input is queued on a timer first and
 * carried out by the dialog's own event loop. Lines are zero-based for the caller and one-based in
 * the box.
 */
#include "dialogs/SrchGoto.h"

#include "platform/os/HelpViewer.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the dialog for a line, types the text into the box and presses the button.
bool GoTo(int32_t& line, const QString& typed, const char* button, QString* shown = nullptr)
{
    // Must be queued before the dialog runs, as the call below returns only after a button has
    // closed it. That blocking also keeps the captured pointers valid.
    QTimer::singleShot(0, [=] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* edit = dialog->findChild<QLineEdit*>("LineNumberEdit");
        // Read before the new text replaces it, so the caller gets the number shown on opening.
        if (shown)
            *shown = edit->text();
        edit->setText(typed);
        dialog->findChild<QPushButton*>(button)->click();
    });
    return RunGoToLineDialog(nullptr, line);
}

} // namespace

TEST(GoToLine, ShowsTheLineOneBasedAndAnswersItZeroBased)
{
    struct TCase {
        int32_t Line;
        const char* Typed;
        int32_t Expected;
    } cases[] = {
        {4, "10", 9},
        {4, "1", 0},
        {4, "0", 0},             // 0 and below go to the first line
        {4, "-7", 0},
        {4, "-2147483648", 0},   // the smallest number does not wrap
        {4, "2147483647", 2147483646},
        {4, "$10", 15},          // the runtime's hexadecimal form
        {4, "", 0},              // an empty box counts as 0
        {4, "abc", 4},           // not a number: the line stays
        {4, "12x", 4},
        {4, "99999999999", 4},   // too large for a number
    };
    for (const TCase& c : cases) {
        int32_t line = c.Line;
        QString shown;
        // OK answers true even for a text that is refused as a number; only the unchanged line
        // tells the two apart.
        EXPECT_TRUE(GoTo(line, c.Typed, "OK", &shown)) << c.Typed;
        EXPECT_EQ(shown, QString::number(c.Line + 1));
        EXPECT_EQ(line, c.Expected) << c.Typed;
    }
}

TEST(GoToLine, TypingReplacesTheNumberShownOnOpening)
{
    int32_t line = 4;
    QString selected;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* edit = dialog->findChild<QLineEdit*>("LineNumberEdit");
        selected = edit->selectedText();
        // Real key presses are needed here: setText would replace the old number whether it was
        // selected or not. Without the selection the 5 would remain beside the typed digits.
        QTest::keyClicks(edit, "42");
        dialog->findChild<QPushButton*>("OK")->click();
    });
    EXPECT_TRUE(RunGoToLineDialog(nullptr, line));
    EXPECT_EQ(selected, "5");
    EXPECT_EQ(line, 41);
}

TEST(GoToLine, CancelKeepsTheLine)
{
    int32_t line = 17;
    // A valid number is typed, so the line stays at 17 because of Cancel and not because the text
    // was refused.
    EXPECT_FALSE(GoTo(line, "3", "Cancel"));
    EXPECT_EQ(line, 17);
}

TEST(GoToLine, FormCaptionSizeAndControls)
{
    TSearchgotoLineNumber dialog;
    EXPECT_EQ(dialog.windowTitle(), "Go to Line Number");
    EXPECT_EQ(dialog.size(), QSize(277, 117));
    EXPECT_EQ(dialog.findChild<QLabel*>("LineNumberLabel")->text(), "New Line Number ");
    EXPECT_EQ(dialog.findChild<QPushButton*>("OK")->text(), "OK");
    EXPECT_EQ(dialog.findChild<QPushButton*>("Cancel")->text(), "Cancel");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("OK")->isDefault());
}

TEST(GoToLine, HelpFromTheShippedHelpFiles)
{
    TSearchgotoLineNumber dialog;
    const QString folder = QCoreApplication::applicationDirPath() + "/Help/";
    dialog.ModuleHelpFilePath = folder + "Norvik.hlp";
    dialog.ControlHelpFilePath = folder + "Norvikwth.hlp";
    auto* edit = dialog.findChild<QLineEdit*>("LineNumberEdit");

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent to the edit box and not to the dialog, to cover the way a key press takes from the
    // focused control.
    QApplication::sendEvent(edit, &f1);
    // Kept as a reference: the checks after the second event rely on it showing the newer request.
    const os::THelpRequest& help = os::THelpViewer::Instance().LastRequest();
    EXPECT_EQ(help.Kind, os::THelpRequestKind::Context);
    EXPECT_EQ(help.HelpFile, dialog.ModuleHelpFilePath);
    EXPECT_EQ(help.Context, 130);
    EXPECT_FALSE(os::THelpViewer::TopicText(help.HelpFile, help.Context).isEmpty());

    QCoreApplication::processEvents();
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), QPoint(2, 2));
    QApplication::sendEvent(edit, &whatsThis);
    EXPECT_EQ(help.Kind, os::THelpRequestKind::Popup);
    EXPECT_EQ(help.Context, 250);
    EXPECT_FALSE(os::THelpViewer::TopicText(help.HelpFile, help.Context).isEmpty());
    // Closes the popup so that it does not stay open into the next test.
    QWhatsThis::hideText();
}
