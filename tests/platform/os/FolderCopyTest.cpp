/*
 * Checks a folder copy that is made once: whole if the target is absent, untouched if it exists,
 * and without remains if it fails. The fixture fills a source folder and leaves even the parents
 * of the target unmade, so each test starts with no copy. Tests then compare sorted listings and
 * file contents on both sides.
 */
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
        // At 3000 bytes this is the one file that exceeds the limit of 1000 used by the cut-short
        // test.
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
        // Hidden entries are included so that .hidden is seen. Capitals sort before small letters,
        // which puts Languages.ini ahead of a.syn.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir FFolder;
};

TEST_F(FolderCopy, CopiesEveryFileIntoTheMissingFolders)
{
    // The slash at the end must not change which folder is made.
    ASSERT_TRUE(os::CopyFolderOnce(Original(), Copy() + "/"));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", "Languages.ini", "a.syn"}));
    EXPECT_EQ(Content(Copy() + "/a.syn"), "scheme");
    EXPECT_EQ(Content(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{"Languages"});
}

TEST_F(FolderCopy, AnExistingCopyIsLeftAsItIs)
{
    ASSERT_TRUE(os::CopyFolderOnce(Original(), Copy()));
    Put(Copy() + "/a.syn", "the user's scheme");
    QFile::remove(Copy() + "/.hidden");
    Put(Original() + "/b.syn", "new");

    // An existing copy counts as success. The edited a.syn, the removed .hidden and the new b.syn
    // in the source must all be left as they are.
    EXPECT_TRUE(os::CopyFolderOnce(Original(), Copy()));
    EXPECT_EQ(Entries(Copy()), (QStringList{"Languages.ini", "a.syn"}));
    EXPECT_EQ(Content(Copy() + "/a.syn"), "the user's scheme");
}

TEST_F(FolderCopy, AMissingOriginalMakesNothing)
{
    EXPECT_FALSE(os::CopyFolderOnce(FFolder.filePath("program/none"), Copy()));
    EXPECT_FALSE(QFileInfo::exists(FFolder.filePath("settings")));
}

TEST_F(FolderCopy, ACopyCutShortLeavesNoFolderAndIsMadeWholeNextTime)
{
    {
        const TFileSizeLimit limit(1000);  // as a full disk: Languages.ini does not fit
        EXPECT_FALSE(os::CopyFolderOnce(Original(), Copy()));
    }
    // The listing is empty whether or not the parent folder was made; a partial copy would show
    // here and would also block the next attempt.
    EXPECT_EQ(Entries(FFolder.filePath("settings/System")), QStringList{});

    ASSERT_TRUE(os::CopyFolderOnce(Original(), Copy()));
    EXPECT_EQ(Entries(Copy()), (QStringList{".hidden", "Languages.ini", "a.syn"}));
    EXPECT_EQ(Content(Copy() + "/Languages.ini"), QByteArray(3000, 'x'));
}

} // namespace
