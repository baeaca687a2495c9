// A save that fails, as its user sees it on a real X display: the host's box names the file
// and the system's reason, and the text stays modified. With NORVIK_SCREENSHOTS set to a
// folder, the picture of the box over the window is saved there.
#include "tests/host/app/NorvikHost.h"
#include "tests/host/app/PicturesOnX.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QScreen>

namespace {

using FailedSaveOnX = NorvikHost;

TEST_F(FailedSaveOnX, TheBoxNamesTheFileAndTheReasonAndTheTextStaysModified)
{
    Window.resize(1000, 640);
    const QString path = Sample();
    QFile sample(path);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray old = sample.readAll();
    sample.close();
    IServerDocument* document = Window.OpenPath(path);
    ASSERT_NE(document, nullptr);
    ShowAndSettle(Window);
    char text[] = "/* not saved */\n";
    QueryRef<ITextEditorCommands>(document)->InsertText(text, sizeof text);

    QString message;
    QImage picture;
    WhenModal([&](QWidget* box) {
        ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        message = static_cast<QMessageBox*>(box)->text();
        picture = box->screen()->grabWindow(0).toImage();
        static_cast<QMessageBox*>(box)->accept();
    });
    {
        const TFileSizeLimit limit(256);  // as a full disk
        EXPECT_FALSE(Window.SaveDocument(document));
    }
    EXPECT_EQ(message.toStdString(), "Could not save WordCount.c:\nCannot write file \"" + path.toStdString()
                                         + "\": File too large. The file on disk is unchanged.\n\n"
                                           "The text is still open, with its changes.");
    EXPECT_NE(document->GetModified(), 0);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    EXPECT_EQ(sample.readAll(), old);
    SavePicture(picture, "failed-save.png");
}

} // namespace
