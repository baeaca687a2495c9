/*
 * Checks that a folder of shipped files is copied to a user's folder and later brought up to date
 * without undoing the user's work. The fixture lays out a small original of three files under
 * "program", and the tests call UpdateFolderCopy towards "settings", then compare the folder's
 * entries and the files' contents. A second call depends on the first, which leaves
 * ".shipped-data" in the copy. The remaining tests cover a missing original and a copy that runs
 * out of room.
 */
#include "platform/os/FolderCopy.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FolderCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        ASSERT_TRUE(QDir().mkpath(Original()));
        PutFile(Original() + "/a.syn", "scheme");
        PutFile(Original() + "/.hidden", "");
        // At 3000 bytes this is over the 1000-byte limit set in the test of a copy cut short,
        // while the other two files fit.
        PutFile(Original() + "/Languages.ini", QByteArray(3000, 'x'));
    }
    QString Original() const { return FFolder.filePath("program/System/Languages"); }
    QString Copy() const { return FFolder.filePath("settings/System/Languages"); }
    QStringList Entries(const QString& folder) const
    {
        // Hidden entries count, so leftovers show up. Sorting by name is case-sensitive, which
        // puts "Languages.ini" before "a.syn".
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir FFolder;
};

TEST_F(FolderCopy, CopiesEveryFileIntoTheMissingFolders)
{
    // The trailing slash must make no difference to where the copy goes.
    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy() + "/"));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", ".shipped-data", "Languages.ini", "a.syn"}));
    EXPECT_EQ(FileContent(Copy() + "/a.syn"), "scheme");
    EXPECT_EQ(FileContent(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
    // Nothing may remain beside the finished copy, such as a folder it was built in.
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{"Languages"});
}

// The user's changes and deletions stay; what the user did not touch follows the original,
// and a new file arrives.
TEST_F(FolderCopy, AnExistingCopyKeepsWhatItsUserChanged)
{
    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy()));
    PutFile(Copy() + "/a.syn", "the user's scheme");
    QFile::remove(Copy() + "/.hidden");
    PutFile(Original() + "/a.syn", "scheme, version 2");
    PutFile(Original() + "/.hidden", "version 2");
    PutFile(Original() + "/Languages.ini", "version 2");
    PutFile(Original() + "/b.syn", "new");

    QStringList kept;
    EXPECT_TRUE(os::UpdateFolderCopy(Original(), Copy(), &kept));
    // The list names paths in the copy, not in the original: the deleted file and the edited one,
    // but not Languages.ini, which the user left alone and which is updated.
    EXPECT_EQ(kept, (QStringList{Copy() + "/.hidden", Copy() + "/a.syn"}));
    EXPECT_EQ(Entries(Copy()), (QStringList{".shipped-data", "Languages.ini", "a.syn", "b.syn"}));
    EXPECT_EQ(FileContent(Copy() + "/a.syn"), "the user's scheme");
    EXPECT_EQ(FileContent(Copy() + "/Languages.ini"), "version 2");
    EXPECT_EQ(FileContent(Copy() + "/b.syn"), "new");
}

TEST_F(FolderCopy, AMissingOriginalMakesNothing)
{
    EXPECT_FALSE(os::UpdateFolderCopy(FFolder.filePath("program/none"), Copy()));
    EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("settings")));
}

TEST_F(FolderCopy, ACopyCutShortLeavesNoFolderAndIsMadeWholeNextTime)
{
    {
        // The inner block ends the limit, so the second call below can write the whole 3000 bytes.
        const TFileSizeLimit limit(1000);  // as a full disk: Languages.ini does not fit
        EXPECT_FALSE(os::UpdateFolderCopy(Original(), Copy()));
    }
    // The small files that did fit must not stay behind, or the next call could take them for an
    // existing copy.
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{});

    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy()));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", ".shipped-data", "Languages.ini", "a.syn"}));
    EXPECT_EQ(FileContent(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
}

} // namespace
