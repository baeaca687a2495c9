// Files written anew without ever being left half written: every byte or the old file, the
// owner and mode kept, the folder synced after the rename, a failure named; then
// (ReplacedInPlace) files written in place where a temporary file cannot stand for them,
// their old bytes kept in a copy until the new are safe and put back when a write fails.
#include "platform/os/AtomicFile.h"
#include "platform/os/PrivateProfile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OtherUser.h"
#include "tests/support/SmallFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/inotify.h>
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

// The events of an inotify watch on the folder, in order: "moved <name>" for a file renamed
// into it, "folder opened" for the folder itself opened.
class TFolderEvents {
public:
    explicit TFolderEvents(const QString& folder) : FHandle(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(FHandle, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_OPEN);
    }
    ~TFolderEvents() { ::close(FHandle); }
    TFolderEvents(const TFolderEvents&) = delete;
    TFolderEvents& operator=(const TFolderEvents&) = delete;

    QStringList Read() const
    {
        QStringList events;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t count; (count = ::read(FHandle, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_MOVED_TO)
                    events << QString("moved ") + event->name;
                else if ((event->mask & IN_ISDIR) && event->len == 0)
                    events << "folder opened";
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return events;
    }

private:
    int FHandle;
};

// The rename that puts the new file in place is made durable: the folder is opened for its
// sync once the file stands in it.
TEST_F(AtomicFile, TheFolderIsSyncedAfterTheRename)
{
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "old"));
    const TFolderEvents events(FFolder.path());
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "new"));
    EXPECT_EQ(events.Read(), (QStringList{"moved file.txt", "folder opened"}));
    EXPECT_EQ(Content(), "new");
}

// A folder that the user may change but not read cannot be opened for its sync: the file is
// in place and synced all the same, so the save stands.
TEST_F(AtomicFile, AFolderThatCannotBeSyncedLeavesTheSaveDone)
{
    if (!CanRunAsOtherUser())
        GTEST_SKIP() << "only the super-user can act as another user here";
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "old"));
    const QByteArray file = QFile::encodeName(Path());
    ASSERT_EQ(::chown(file.constData(), OtherUser, OtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(FFolder.path()).constData(), 0733), 0);
    const std::string answer = RunAsOtherUser([&] {
        QString error;
        return os::WriteFileAtomically(Path(), "new", &error) ? std::string("saved") : error.toStdString();
    });
    EXPECT_EQ(answer, "saved");
    EXPECT_EQ(Content(), "new");
    EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file.txt"});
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
        if (superUser) {
            ASSERT_EQ(::chown(name.constData(), OtherUser, OtherUser), 0);
        }
        ASSERT_TRUE(os::WriteFileAtomically(Path(), "new"));
        struct stat replaced {};
        ASSERT_EQ(::stat(name.constData(), &replaced), 0);
        EXPECT_EQ(replaced.st_mode & 07777, mode);
        if (superUser) {
            EXPECT_EQ(replaced.st_uid, OtherUser);
        }
        EXPECT_EQ(Content(), "new");
    }
}

namespace {

// A file of the super-user that anybody may write, in a folder that only the super-user may
// change, and a data folder of the user who saves, where the old bytes of a file written in
// place are kept while it is written.
class ReplacedInPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid() && FData.isValid());
        ASSERT_EQ(::chmod(Name(FFolder.path()).constData(), 0755), 0);
        if (CanRunAsOtherUser()) {
            ASSERT_TRUE(GiveToOtherUser(FData.path(), 0700));
        }
        qputenv("XDG_DATA_HOME", Name(FData.path()));
        Put(Path(), "old bytes\n");
    }

    static QByteArray Name(const QString& path) { return QFile::encodeName(path); }
    QString Path(const char* name = "file.txt") const { return FFolder.filePath(name); }
    static void Put(const QString& path, const std::string& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
        file.close();
        ASSERT_EQ(::chmod(Name(path).constData(), 0666), 0);
    }
    static QByteArray Content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static struct stat Status(const QString& path)
    {
        struct stat status {};
        ::lstat(Name(path).constData(), &status);
        return status;
    }
    QStringList Copies() const
    {
        return QDir(FData.filePath("Corvane/Old copies")).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList Entries() const { return QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // Saves the bytes as the other user; "saved", or the message of the failed save.
    static std::string SaveAsOtherUser(const QString& path, const std::string& bytes, rlim_t limit = RLIM_INFINITY)
    {
        return RunAsOtherUser([&] {
            const TFileSizeLimit sizeLimit(limit);
            QString error;
            return os::WriteFileAtomically(path, bytes, &error) ? std::string("saved") : error.toStdString();
        });
    }

    QTemporaryDir FFolder;
    QTemporaryDir FData;
};

#define REQUIRE_OTHER_USER()                                                                         \
    if (!CanRunAsOtherUser())                                                                        \
    GTEST_SKIP() << "only the super-user can act as another user here"

} // namespace

// The file, or the link that leads to it, is written in place: the same inode with its owner
// and mode, the link still a link, and no copy of the old bytes left behind.
TEST_F(ReplacedInPlace, AFileInAFolderThatRefusesNewFilesIsWrittenInPlace)
{
    REQUIRE_OTHER_USER();
    ASSERT_EQ(::symlink("file.txt", Name(Path("link.txt")).constData()), 0);
    for (const char* name : {"file.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        const struct stat before = Status(Path());
        const std::string bytes = std::string("new bytes through ") + name + '\n';
        EXPECT_EQ(SaveAsOtherUser(Path(name), bytes), "saved");
        EXPECT_EQ(Content(Path()), QByteArray::fromStdString(bytes));
        const struct stat after = Status(Path());
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_gid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_TRUE(S_ISLNK(Status(Path("link.txt")).st_mode));
        EXPECT_EQ(Copies(), QStringList());
        EXPECT_EQ(Entries(), (QStringList{"file.txt", "link.txt"}));
    }
    EXPECT_EQ(Status(FData.filePath("Corvane/Old copies")).st_mode & 0777, 0700u) << "the copies are private";
}

// A failed save, whatever its reason, names the file and the reason and leaves the file as
// it was; a failed write in place puts the old bytes back from their copy.
TEST_F(ReplacedInPlace, AFailedSaveNamesTheFileAndTheReasonAndKeepsTheOldBytes)
{
    REQUIRE_OTHER_USER();
    const struct {
        mode_t Folder;
        mode_t Mode;
        rlim_t Limit;
        int Reason;
    } cases[] = {
        {0755, 0644, RLIM_INFINITY, EACCES},  // the other user may write neither
        {0777, 0444, RLIM_INFINITY, EACCES},  // nor replace a file it may not write
        {0755, 0666, 1000, EFBIG},            // written in place, cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.Reason));
        ASSERT_EQ(::chmod(Name(FFolder.path()).constData(), c.Folder), 0);
        ASSERT_EQ(::chmod(Name(Path()).constData(), c.Mode), 0);
        const ino_t inode = Status(Path()).st_ino;
        EXPECT_EQ(SaveAsOtherUser(Path(), std::string(5000, 'x'), c.Limit),
                  "Cannot write file \"" + Path().toStdString() + "\": " + std::strerror(c.Reason)
                      + ". The file on disk is unchanged.");
        EXPECT_EQ(Content(Path()), "old bytes\n");
        EXPECT_EQ(Status(Path()).st_ino, inode);
        EXPECT_EQ(Copies(), QStringList());
        EXPECT_EQ(Entries(), QStringList{"file.txt"});
    }
}

// A temporary file that could not take the file's owner would give the file to the user who
// saves it: such a file is written in place instead.
TEST_F(ReplacedInPlace, AFileOfAnotherOwnerInAWritableFolderKeepsItsOwner)
{
    REQUIRE_OTHER_USER();
    ASSERT_EQ(::chmod(Name(FFolder.path()).constData(), 0777), 0);
    EXPECT_EQ(SaveAsOtherUser(Path(), "new\n"), "saved");
    EXPECT_EQ(Content(Path()), "new\n");
    EXPECT_EQ(Status(Path()).st_uid, 0u);
    EXPECT_EQ(Entries(), QStringList{"file.txt"});

    // Where no copy of the old bytes can be kept, the file is replaced as before, by the user.
    ASSERT_EQ(::chmod(Name(FData.filePath("Corvane/Old copies")).constData(), 0500), 0);
    EXPECT_EQ(SaveAsOtherUser(Path(), "newer\n"), "saved");
    EXPECT_EQ(Content(Path()), "newer\n");
    EXPECT_EQ(Status(Path()).st_uid, OtherUser);
    EXPECT_EQ(Entries(), QStringList{"file.txt"});
}

// Another name of the same file sees the new bytes: the file is written in place.
TEST_F(ReplacedInPlace, AHardLinkedFileStaysOneFile)
{
    ASSERT_EQ(::link(Name(Path()).constData(), Name(Path("second.txt")).constData()), 0);
    ASSERT_TRUE(os::WriteFileAtomically(Path(), "new\n"));
    EXPECT_EQ(Content(Path("second.txt")), "new\n");
    EXPECT_EQ(Status(Path()).st_nlink, 2u);
    EXPECT_EQ(Copies(), QStringList());
}

// When even the old bytes cannot be written back, they stay in their copy, which the failure
// names.
TEST_F(ReplacedInPlace, OldBytesThatCannotBePutBackStayInTheirCopy)
{
    const std::string old(3000, 'o');
    Put(Path(), old);
    ASSERT_EQ(::link(Name(Path()).constData(), Name(Path("second.txt")).constData()), 0);
    os::TFileReplacement file(Path());
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.InPlace());
    {
        const TFileSizeLimit limit(1000);  // below the old bytes too
        EXPECT_FALSE(file.Write(std::string(5000, 'n')));
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(file.Error(), EFBIG);
    ASSERT_EQ(Copies().size(), 1);
    EXPECT_EQ(file.KeptCopy(), QDir(FData.filePath("Corvane/Old copies")).filePath(Copies().front()));
    EXPECT_EQ(Content(file.KeptCopy()), QByteArray::fromStdString(old));
    EXPECT_EQ(os::SaveFailureMessage("/f.txt", file.Error(), "\"/copy\""),
              "Cannot write file \"/f.txt\": File too large. Its old bytes could not be put back "
              "either; they are in \"/copy\".");
}

// On a full disk the save fails with the system's reason and the old file stays, whether it is
// replaced or, by a user who may not add files to its folder, written in place.
TEST_F(ReplacedInPlace, AFullDiskIsNamedAndLosesNothing)
{
    ASSERT_TRUE(QDir(FFolder.path()).mkdir("small"));
    const QString path = FFolder.filePath("small/file.txt");
    const TSmallFileSystem disk(FFolder.filePath("small"), 64);
    if (!disk.Active())
        GTEST_SKIP() << "no small file system can be mounted here";
    Put(path, "old bytes\n");
    QFile filler(FFolder.filePath("small/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    filler.close();
    const std::string full = "Cannot write file \"" + path.toStdString()
        + "\": No space left on device. The file on disk is unchanged.";
    QString error;
    EXPECT_FALSE(os::WriteFileAtomically(path, std::string(8192, 'x'), &error));
    EXPECT_EQ(error.toStdString(), full);
    EXPECT_EQ(Content(path), "old bytes\n");
    EXPECT_EQ(QDir(FFolder.filePath("small")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"file.txt", "filler"}));
    if (!CanRunAsOtherUser())
        return;
    EXPECT_EQ(SaveAsOtherUser(path, std::string(8192, 'x')), full);
    EXPECT_EQ(Content(path), "old bytes\n");
    EXPECT_EQ(Copies(), QStringList());
}
