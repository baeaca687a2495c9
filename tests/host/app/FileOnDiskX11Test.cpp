// The host with the real module on a real X display: the bar above the text when another
// program changed the file (for an unmodified and a modified text), the question before a
// save over that program's version, and the one question at quitting that lists the
// modified documents. With NORVIK_SCREENSHOTS set to a folder, each is saved there.
#include "host/app/UnsavedChangesDialog.h"
#include "tests/host/app/NorvikHost.h"
#include "tests/host/app/PicturesOnX.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Drives the real host window through one file's conflict with another program. A shell appends to
// the open file, and the bar is checked first over the unmodified text and then over the modified
// one. The refused save leaves that text modified, which the quit question at the end relies on,
// so the steps build on each other and their order matters. Bar() looks the bar up afresh at each
// check.
class FileOnDiskOnX : public NorvikHost {
protected:
    FileOnDiskOnX() { Window.resize(1000, 600); }
    QWidget* Bar() const
    {
        // Hidden bars are passed over, so null means that no bar is on show at the moment.
        for (QWidget* bar : Window.findChildren<QWidget*>("DiskChangeBar"))
            if (bar->isVisible())
                return bar;
        return nullptr;
    }
    // The bar stands above the text, across it, with its text drawn.
    void ExpectBarAboveTheText(const QString& Picture)
    {
        ASSERT_TRUE(SettleUntil([&] { return Bar() != nullptr; }));
        QApplication::processEvents();
        QWidget* bar = Bar();
        auto* text = bar->parentWidget()->findChild<QAbstractScrollArea*>();
        ASSERT_NE(text, nullptr);
        // Both rectangles are mapped to the window, which makes them comparable and lets barArea
        // also index the grabbed picture.
        const QRect barArea(bar->mapTo(&Window, QPoint()), bar->size());
        const QRect textArea(text->mapTo(&Window, QPoint()), text->size());
        // QRect::bottom() is the last row inside: a bar at y 60, 30 high, ends at 89, so text
        // starting at 90 passes.
        EXPECT_LE(barArea.bottom(), textArea.top());
        EXPECT_EQ(barArea.width(), textArea.width());
        const QImage picture = Window.grab().toImage();
        // The inset of 8 and 4 pixels keeps the bar's edges out of the count.
        EXPECT_GT(ColourCount(picture, barArea.adjusted(8, 4, -8, -4)), 4) << "the bar's text and buttons are drawn";
        SavePicture(picture, Picture);
    }
};

TEST_F(FileOnDiskOnX, TheBarTheOverwriteQuestionAndTheQuitQuestion)
{
    IServerDocument* other = Window.OpenPath(Sample("Other.c"));
    const QString path = Sample();
    IServerDocument* document = Window.OpenPath(path);
    ASSERT_TRUE(other && document);
    ShowAndSettle(Window);

    // "sh" fills $0 and the path arrives as $1, so a path with spaces needs no escaping.
    ASSERT_EQ(QProcess::execute("/bin/sh", {"-c", "echo '/* more */' >> \"$1\"", "sh", path}), 0);
    ExpectBarAboveTheText("disk-bar-unmodified.png");
    EXPECT_EQ(Bar()->findChild<QLabel*>("DiskChangeText")->text(), "WordCount.c was changed on disk by another program.");

    char typed[] = "/* mine */ ";
    QueryRef<ITextEditorCommands>(document)->InsertText(typed, sizeof typed);
    QApplication::processEvents();
    EXPECT_TRUE(Bar()->findChild<QLabel*>("DiskChangeText")->text().contains("Saving replaces"));
    ExpectBarAboveTheText("disk-bar-modified.png");

    // Set up before the save, because SaveDocument does not return until the question is answered.
    WhenModal([](QWidget* box) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(SettleUntil([box] { return box->isVisible() && box->windowHandle()->isExposed(); }));
        QApplication::processEvents();
        EXPECT_EQ(box->findChild<QLabel*>("Message")->text(), "WordCount.c was changed on disk by another program. Overwrite it?");
        SavePicture(box->screen()->grabWindow(0).toImage(), "disk-overwrite-question.png");
        box->findChild<QPushButton*>("No")->click();
    });
    EXPECT_FALSE(Window.SaveDocument(document));

    // Modifies the second document too, so that the quit question has two to list.
    QueryRef<ITextEditorCommands>(other)->InsertText(typed, sizeof typed);
    QStringList listed;
    WhenModal([&listed](QWidget* dialog) {
        ASSERT_NE(qobject_cast<host::TUnsavedChangesDialog*>(dialog), nullptr);
        ASSERT_TRUE(SettleUntil([dialog] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }));
        QApplication::processEvents();
        for (QCheckBox* check : dialog->findChildren<QCheckBox*>())
            listed.append(QFileInfo(check->text()).fileName());
        SavePicture(dialog->screen()->grabWindow(0).toImage(), "disk-quit-question.png");
        static_cast<QDialog*>(dialog)->reject();
    });
    // A QCloseEvent starts out accepted, so finding it unaccepted shows that the cancelled
    // question stopped the close.
    QCloseEvent event;
    QApplication::sendEvent(&Window, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(listed, QStringList({"Other.c", "WordCount.c"}));
}

} // namespace
