// The host program as a user starts it, on a real X display: its picture of the first
// window. With NORVIK_SCREENSHOTS set to a folder, the picture is saved there.
#include "tests/host/app/PicturesOnX.h"
#include "tests/support/SystemLibraryLeaks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Several files named at the start: the status bar tells of the document in front, though
// the window was never given the focus (no window manager here gives it).
TEST(HostProgramOnX, TheStatusBarTellsOfTheFrontDocumentOfSeveralNamedAtTheStart)
{
    QTemporaryDir folder;
    QStringList arguments{"--screenshot", folder.filePath("window.png")};
    for (const char* name : {"a.c", "b.c", "c.c"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("int ") + name[0] + ";\n");
        arguments << file.fileName();
    }
    // Under the leak checker, what the system libraries below Qt keep until exit is passed
    // over, as in the tests themselves.
    QFile suppressions(folder.filePath("leaks.supp"));
    ASSERT_TRUE(suppressions.open(QIODevice::WriteOnly));
    suppressions.write(SystemLibraryLeaks);
    suppressions.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("XDG_DATA_HOME", folder.filePath("data"));
    environment.insert("LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions.fileName());
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(NORVIK_BIN_DIR "/orvanta-host", arguments);
    ASSERT_TRUE(host.waitForFinished(120000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QImage picture(folder.filePath("window.png"));
    ASSERT_FALSE(picture.isNull());
    SavePicture(picture, "three-files-at-the-start.png");
    // The panels stand at the bar's right, before its size grip.
    const QRect panels(picture.width() / 2, picture.height() - 18, picture.width() / 2 - 30, 14);
    EXPECT_GT(ColourCount(picture, panels), 4) << "the caret's place, the mode and the encoding are drawn";
}

} // namespace
