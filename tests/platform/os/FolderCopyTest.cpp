#include "platform/os/FolderCopy.h"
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
        Put(Original() + "/a.syn", "scheme");
        Put(Original() + "/.hidden", "");
        Put(Original() + "/Languages.ini", QByteArray(3000, 'x'));
    }
    QString Original() const { return FFolder.filePath("program/System/Languages"); }
    QString Copy() const { return FFolder.filePath("settings/System/Languages"); }
    static void Put(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray Content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList Entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir FFolder;
};

TEST_F(FolderCopy, CopiesEveryFileIntoTheMissingFolders)
{
    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy() + "/"));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", ".shipped-data", "Languages.ini", "a.syn"}));
    EXPECT_EQ(Content(Copy() + "/a.syn"), "scheme");
    EXPECT_EQ(Content(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{"Languages"});
}

// The user's changes and deletions stay; what the user did not touch follows the original,
// and a new file arrives.
TEST_F(FolderCopy, AnExistingCopyKeepsWhatItsUserChanged)
{
    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy()));
    Put(Copy() + "/a.syn", "the user's scheme");
    QFile::remove(Copy() + "/.hidden");
    Put(Original() + "/a.syn", "scheme, version 2");
    Put(Original() + "/.hidden", "version 2");
    Put(Original() + "/Languages.ini", "version 2");
    Put(Original() + "/b.syn", "new");

    QStringList kept;
    EXPECT_TRUE(os::UpdateFolderCopy(Original(), Copy(), &kept));
    EXPECT_EQ(kept, (QStringList{Copy() + "/.hidden", Copy() + "/a.syn"}));
    EXPECT_EQ(Entries(Copy()), (QStringList{".shipped-data", "Languages.ini", "a.syn", "b.syn"}));
    EXPECT_EQ(Content(Copy() + "/a.syn"), "the user's scheme");
    EXPECT_EQ(Content(Copy() + "/Languages.ini"), "version 2");
    EXPECT_EQ(Content(Copy() + "/b.syn"), "new");
}

TEST_F(FolderCopy, AMissingOriginalMakesNothing)
{
    EXPECT_FALSE(os::UpdateFolderCopy(FFolder.filePath("program/none"), Copy()));
    EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("settings")));
}

TEST_F(FolderCopy, ACopyCutShortLeavesNoFolderAndIsMadeWholeNextTime)
{
    {
        const TFileSizeLimit limit(1000);  // as a full disk: Languages.ini does not fit
        EXPECT_FALSE(os::UpdateFolderCopy(Original(), Copy()));
    }
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{});

    ASSERT_TRUE(os::UpdateFolderCopy(Original(), Copy()));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", ".shipped-data", "Languages.ini", "a.syn"}));
    EXPECT_EQ(Content(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
}

} // namespace
