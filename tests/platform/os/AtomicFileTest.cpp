/*
 * Checks that a file written through os::WriteFileAtomically ends up either wholly new or wholly
 * as it was, and that a profile write cut short loses nothing either. The fixture gives each test
 * a temporary folder of its own. Failures are brought about with a file size limit or a folder
 * that does not exist, and the listings of the folder would show a temporary file left behind.
 */
#include "platform/os/AtomicFile.h"
#include "platform/os/PrivateProfile.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class AtomicFile : public ::testing::Test {
protected:
    QString Path() const { return FFolder.filePath("file.txt"); }
    QByteArray Content() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir FFolder;
};

TEST_F(AtomicFile, ReplacesTheFileWithEveryByte)
{
    // The explicit length of 9 carries the string past its zero byte; without it the text would
    // end after "a".
    const std::string bytes("a\0b\r\nc\rd\xff", 9);
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "old"));
    ASSERT_TRUE(os::WriteFileAtomically(Path(), bytes));
    EXPECT_EQ(Content(), QByteArray(bytes.data(), qsizetype(bytes.size())));
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files), QStringList{"file.txt"});
}

TEST_F(AtomicFile, AWriteCutShortLeavesTheOldFile)
{
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "old"));
    QString error;
    {
        // The limit object lives only in this block, so the checks below run without it. The 5000
        // bytes do not fit into 1000.
        const TFileSizeLimit limit(1000);  // as a full disk
        EXPECT_FALSE(os::WriteFileAtomically(Path(), std::string(5000, 'x'), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files), QStringList{"file.txt"});
}

TEST_F(AtomicFile, AMissingFolderIsReported)
{
    EXPECT_FALSE(os::WriteFileAtomically(FFolder.filePath("no/such/file.txt"), "x"));
}

TEST_F(AtomicFile, AProfileWriteCutShortIsReportedAndLosesNothing)
{
    const std::string path = Path().toStdString();
    ASSERT_TRUE(os::WritePrivateProfileString("S", "k", "old", path));
    const QByteArray before = Content();
    {
        // Ten bytes more than the old content leave no room for the added line with its
        // 200-character value.
        const TFileSizeLimit limit(qint64(before.size()) + 10);
        EXPECT_FALSE(os::WritePrivateProfileString("S", "long", std::string(200, 'v'), path));
    }
    EXPECT_EQ(Content(), before);
}

} // namespace

// A replaced file keeps its mode: a script stays executable, a private file private; and, when
// the super-user saves it, a read-only file stays read-only and keeps its owner.
TEST_F(AtomicFile, TheReplacedFileKeepsItsOwnerAndMode)
{
    std::vector<mode_t> modes{0750, 0600};
    const bool superUser = ::geteuid() == 0;
    if (superUser)
        modes.push_back(0444);
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(os::WriteFileAtomically(Path(), "old"));
        const QByteArray name = QFile::encodeName(Path());
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        // Only the super-user may give a file away. A replacement created by root would belong to
        // user 0 unless the owner is carried over.
        if (superUser)
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        ASSERT_TRUE(os::WriteFileAtomically(Path(), "new"));
        struct stat replaced {};
        ASSERT_EQ(::stat(name.constData(), &replaced), 0);
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(replaced.st_mode & 07777, mode);
        if (superUser)
            EXPECT_EQ(replaced.st_uid, 65534u);
        EXPECT_EQ(Content(), "new");
    }
}
