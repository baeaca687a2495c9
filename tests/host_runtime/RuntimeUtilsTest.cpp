/*
 * Checks the small helpers around the host: settings folder, temporary files, file lookup,
 * gradient painting, wait cursor and the handle of the main program. The file tests steer them
 * through environment variables that point into a temporary folder. Those variables, the current
 * folder and the override cursor belong to the whole process, so a test that changes one puts it
 * back before it ends.
 */
#include "host_runtime/RuntimeUtils.h"
#include "platform/os/DynamicLibrary.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace rt;

namespace {

// Sets an environment variable for the life of the object.
class TScopedEnvironment {
public:
    // Stores the pointer and not a copy of the name, so the name must outlive the object; the
    // tests pass string literals.
    TScopedEnvironment(const char* name, const QString& value) : FName(name)
    {
        if (qEnvironmentVariableIsSet(name))
            FOld = qgetenv(name);
        qputenv(name, QFile::encodeName(value));
    }
    ~TScopedEnvironment()
    {
        if (FOld)
            qputenv(FName, *FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    // Empty when the variable was not set before, which differs from being set to an empty text;
    // the destructor then unsets it.
    std::optional<QByteArray> FOld;
};

class RuntimeUtils : public ::testing::Test {
protected:
    // Gives the path in the file system's encoding, the form in which the functions under test
    // return theirs.
    std::string Path(const QString& name) const { return QFile::encodeName(FFolder.filePath(name)).toStdString(); }

    QTemporaryDir FFolder;
};

} // namespace

TEST_F(RuntimeUtils, MakerSettingsFolderIsCreatedUnderTheConfigHome)
{
    // Neither "fresh" nor "config" exists yet, so the call has to create the parents as well.
    const QString configHome = FFolder.filePath("fresh/config");
    TScopedEnvironment environment("XDG_CONFIG_HOME", configHome);
    EXPECT_EQ(GetSpecialFolderPath(ShellFolderAppData), QFile::encodeName(configHome).toStdString());
    // An unknown folder number gives an empty path instead of an error.
    EXPECT_EQ(GetSpecialFolderPath(12345), "");

    const std::string folder = GetMakerSettingsFolder();
    EXPECT_EQ(folder, Path("fresh/config/Corvane"));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(folder.c_str())).isDir());
    // A second call finds the folder already there and must give the same answer.
    EXPECT_EQ(GetMakerSettingsFolder(), folder);
}

TEST_F(RuntimeUtils, TemporaryFileNamesAreNewEmptyFiles)
{
    TScopedEnvironment environment("TMPDIR", FFolder.path());
    const std::string first = MakeTempFileName();
    const std::string second = MakeTempFileName();
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        SCOPED_TRACE(name);
        // Searching backwards from position 0 can match at 0 alone, which makes this a test for
        // the prefix.
        EXPECT_EQ(name.rfind(Path("Pro"), 0), 0u);
        const QFileInfo file(QFile::decodeName(name.c_str()));
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(file.size(), 0);
    }
}

TEST_F(RuntimeUtils, TemporaryFileNameIsEmptyWhenNoneCanBeCreated)
{
    // The folder named here does not exist; it is not created, and the failure shows as an empty
    // name.
    TScopedEnvironment environment("TMPDIR", FFolder.filePath("missing"));
    EXPECT_EQ(MakeTempFileName(), "");
}

TEST_F(RuntimeUtils, FileExistsOnlyWithAFolderPart)
{
    QFile file(FFolder.filePath("here.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The current folder is shared by the whole process. The checks in the loop are non-fatal, so
    // the line that restores it is reached even when one fails.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(FFolder.path());
    // The bare name is refused although the file lies in the current folder, while "./here.txt"
    // names the same file and is found. A folder's own path does not count as a file.
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {"here.txt", false}, {"./here.txt", true}, {Path("here.txt"), true},
        {Path("missing.txt"), false}, {FFolder.path().toStdString(), false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExistsWithFolder(c.name), c.exists);
    }
    QDir::setCurrent(previous);
}

// The colour runs through 256 bands, and a row shows the band under its middle. With height 10,
// row 0 gives 0.5 * 256 / 10 = 12.8, so band 12, and row 9 gives 243.2, so band 243. Red rises
// with the band, blue falls, and green is equal at both ends and stays at 100.
TEST(RuntimeUtilsGradient, BandsRunFromTopToBottomColour)
{
    const graphics::TColor top = graphics::RGB(0, 100, 255);
    const graphics::TColor bottom = graphics::RGB(255, 100, 0);
    const struct {
        int height;
        int row;
        int band; // the band that covers the row
    } cases[] = {{256, 0, 0}, {256, 128, 128}, {256, 255, 255}, {10, 0, 12}, {10, 9, 243}, {1000, 999, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " / " << c.row);
        // Leaves one column free on the left and two rows above and below the rectangle, where
        // painting outside it would show.
        QImage image(4, c.height + 4, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The painter ends with this block, before the pixels are read.
            QPainter painter(&image);
            FillGradient(painter, QRect(1, 2, 2, c.height), top, bottom);
        }
        EXPECT_EQ(image.pixelColor(1, 2 + c.row), QColor(c.band, 100, 255 - c.band));
        EXPECT_EQ(image.pixelColor(0, 2 + c.row), QColor(Qt::black)); // left of the rectangle
        EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));         // above it
        EXPECT_EQ(image.pixelColor(1, 2 + c.height), QColor(Qt::black)); // below it
    }
}

TEST(RuntimeUtilsCursor, WaitCursorIsShownOnceAndLeavesOtherCursorsAlone)
{
    ShowWaitCursor();
    // The second call must not stack another cursor, since a single ShowArrowCursor has to remove
    // it.
    ShowWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ShowArrowCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QGuiApplication::setOverrideCursor(Qt::CrossCursor); // the host's own
    // Takes away a cursor set by ShowWaitCursor and nothing else, so the cross stays.
    ShowArrowCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

namespace {
// Its address lies inside the test executable, which gives the next test a base address to compare
// with.
void FunctionOfTheTestProgram() {}
} // namespace

TEST(RuntimeUtilsHost, MainProgramAndMissingPathFunctions)
{
    EXPECT_NE(GetMainProgramHandle(), 0u);
    EXPECT_EQ(GetMainProgramHandle(), os::LibraryBaseOf(reinterpret_cast<const void*>(&FunctionOfTheTestProgram)));
    // The test program exports none of the host's path functions.
    EXPECT_EQ(HostExtractFileDir("/home/user/a.txt"), "");
    // When the main program does not export the function, the wrapper answers an empty text rather
    // than the path it was given.
    EXPECT_EQ(HostExtractFileName("/home/user/a.txt"), "");
    EXPECT_EQ(HostForceFileExtension("/home/user/a.txt", ".cpp"), "");
}
