// A save that fails, as its user sees it on a real X display: the host's box names the file
// and the system's reason, and the text stays modified. With NORVIK_SCREENSHOTS set to a
// folder, the picture of the box over the window is saved there.
#include "host/app/MainWindow.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

TEST(FailedSaveOnX, TheBoxNamesTheFileAndTheReasonAndTheTextStaysModified)
{
    const TConfigHome config;
    QTemporaryDir folder;
    host::THost host;
    ASSERT_TRUE(host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"));
    host::TMainWindow window{host};
    window.resize(1000, 640);
    const QString path = folder.filePath("WordCount.c");
    ASSERT_TRUE(QFile::copy(NORVIK_SOURCE_DIR "/data/Samples/WordCount.c", path));
    QFile sample(path);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray old = sample.readAll();
    sample.close();
    IServerDocument* document = window.OpenPath(path);
    ASSERT_NE(document, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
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
        EXPECT_FALSE(window.SaveDocument(document));
    }
    EXPECT_EQ(message.toStdString(), "Could not save WordCount.c:\nCannot write file \"" + path.toStdString()
                                         + "\": File too large. The file on disk is unchanged.\n\n"
                                           "The text is still open, with its changes.");
    EXPECT_NE(document->GetModified(), 0);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    EXPECT_EQ(sample.readAll(), old);
    if (const QString pictures = qEnvironmentVariable("NORVIK_SCREENSHOTS"); !pictures.isEmpty())
        picture.save(QDir(pictures).filePath("failed-save.png"));
    for (const TRef<IServerDocument>& open : std::vector(host.Documents()))
        host.CloseDocument(open.get());
}

} // namespace
