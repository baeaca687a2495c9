// The host's virtual file system over ordinary files: path answers, file existence, streams
// that read, write, move and size (a written stream replacing its target only when closed
// after writes that all succeeded, in place where its folder refuses new files), the reason
// of a failure through VFS_IOResult, and the module's binding to these exports.
#include "host/core/VfsApi.h"
#include "host_runtime/VirtualFileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/StreamErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Each test gets a temporary folder of its own, which is removed with the fixture. The helpers
// prepare and check the files through QFile, apart from the stream exports, so a stream that
// misreports its own work is still found out by what lies on the disk.
class VfsApi : public ::testing::Test {
protected:
    // The exports take a path as bytes. encodeName gives the bytes Qt itself opens files with, so
    // the exports and the QFile helpers reach the same file.
    std::string Path(const char* name) const { return QFile::encodeName(FFolder.filePath(name)).toStdString(); }

    // A failed assertion here leaves just this helper; the test that called it goes on. The file
    // is flushed and closed when the QFile goes out of scope.
    void WriteFile(const char* name, const std::string& bytes) const
    {
        QFile file(FFolder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    // The marker for a file that cannot be opened keeps a missing file from passing for an empty
    // one where a test expects "".
    std::string ReadFile(const char* name) const
    {
        QFile file(FFolder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
    }
    // Hidden entries are listed too, so that a leftover working file with a dot name would show up
    // in the comparisons.
    QStringList Entries() const { return QDir(FFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    int32_t Create(const char* name) const { return VFSAPI_VFS_StreamCreate(Path(name).c_str(), rt::VfsCreate); }
    // The length goes along separately, so zero bytes count as data and an empty view is a write
    // of 0 bytes.
    int32_t Write(int32_t handle, std::string_view bytes) const
    {
        return VFSAPI_VFS_StreamWrite(handle, bytes.data(), int32_t(bytes.size()));
    }

    QTemporaryDir FFolder;
};

} // namespace

TEST(VfsApiPaths, ChangeFileNameReplacesTheNamePartWithinTheCallersBuffer)
{
    // What follows the last slash is replaced, or the whole path when it has none. A path ending
    // in a slash has an empty name part, so the new name is appended.
    const struct {
        const char* path;
        const char* name;
        const char* answer;
    } cases[] = {
        {"/home/user/old.txt", "new.c", "/home/user/new.c"},
        {"old.txt", "new", "new"},
        {"/old", "n", "/n"},
        {"/home/user/", "x.h", "/home/user/x.h"},
        {"/a/b", "", "/a/"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The buffer is exactly as long as both names and the terminator; guard bytes follow.
        const std::size_t size = std::strlen(c.path) + std::strlen(c.name) + 1;
        // For "/old" and "n" the size is 4 + 1 + 1 = 6 and the string holds 14 characters. The
        // answer "/n" ends within the first 6; the 8 behind them must still be '#' afterwards.
        std::string buffer(size + 8, '#');
        VFSAPI_VFS_ChangeFileName(c.path, c.name, buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.answer);
        EXPECT_EQ(buffer.substr(size), "########");
    }
}

TEST(VfsApiPaths, ExtractFileExtTakesTheLastDotOfTheName)
{
    // A dot in a folder name does not count, so "/src.d/Makefile" has no extension. A leading dot
    // does, so ".bashrc" is all extension, and a final dot is an extension of one character.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/src/main.cpp", ".cpp"}, {"/src/archive.tar.gz", ".gz"}, {"/src.d/Makefile", ""},
        {"/home/.bashrc", ".bashrc"}, {"name.", "."}, {"plain", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        char buffer[rt::VfsResultBufferSize];
        VFSAPI_VFS_ExtractFileExt(c.path, buffer);
        EXPECT_STREQ(buffer, c.extension) << c.path;
    }
    // An answer that cannot fit is empty.
    const std::string longName = "a." + std::string(rt::VfsResultBufferSize, 'x');
    // The extension is the dot and as many letters as the buffer has bytes, too long even without
    // its terminator. The buffer starts uninitialised, so the empty answer has to be written by
    // the call.
    char buffer[rt::VfsResultBufferSize];
    VFSAPI_VFS_ExtractFileExt(longName.c_str(), buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(VfsApi, FileExistsForFilesOnly)
{
    WriteFile("here.txt", "x");
    EXPECT_EQ(VFSAPI_VFS_FileExists(Path("here.txt").c_str()), 1);
    EXPECT_EQ(VFSAPI_VFS_FileExists(Path("missing.txt").c_str()), 0);
    // A folder exists but is no file. The empty and the null path are answered with 0 as well.
    EXPECT_EQ(VFSAPI_VFS_FileExists(FFolder.path().toLocal8Bit().constData()), 0);
    EXPECT_EQ(VFSAPI_VFS_FileExists(""), 0);
    EXPECT_EQ(VFSAPI_VFS_FileExists(nullptr), 0);
}

TEST_F(VfsApi, WrittenStreamReplacesTheTargetOnlyWhenClosed)
{
    WriteFile("doc.txt", "old text");
    const int32_t handle = Create("doc.txt");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(Write(handle, "new "), 4);
    EXPECT_EQ(Write(handle, "text\r\n"), 6);
    // Both writes have succeeded by now, yet a reader still sees the old text; the new bytes
    // appear under this name at the close.
    EXPECT_EQ(ReadFile("doc.txt"), "old text");
    VFSAPI_VFS_StreamDestroy(handle);
    EXPECT_EQ(ReadFile("doc.txt"), "new text\r\n");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});
}

TEST_F(VfsApi, StreamDestroyedWithoutAWriteLeavesTheTargetAsItWas)
{
    WriteFile("doc.txt", "old text");
    // Opening with VfsCreate does not truncate by itself. Without a write there is nothing to put
    // in place, and no working file may stay behind.
    VFSAPI_VFS_StreamDestroy(Create("doc.txt"));
    EXPECT_EQ(ReadFile("doc.txt"), "old text");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});

    // An empty write is a write: the file becomes empty.
    const int32_t handle = Create("doc.txt");
    EXPECT_EQ(Write(handle, ""), 0);
    VFSAPI_VFS_StreamDestroy(handle);
    EXPECT_EQ(ReadFile("doc.txt"), "");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});
}

TEST_F(VfsApi, FailedWriteKeepsTheOldFile)
{
    WriteFile("doc.txt", "old text");
    const int32_t handle = Create("doc.txt");
    ASSERT_NE(handle, 0);
    {
        // The limit covers the write alone. The calls after this block run without it, so the
        // failures they report come from what the stream remembers.
        TFileSizeLimit limit(4096);
        const std::string big(8192, 'x');
        // Either -1 or a short count is a failure here; the test does not fix which one the caller
        // gets.
        EXPECT_NE(Write(handle, big), int32_t(big.size()));
    }
    EXPECT_EQ(VFSAPI_VFS_IOResult(), EFBIG);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0) << "asking clears it";
    // These four bytes would fit now. Accepting them would let the close replace the old file with
    // one that lacks the big block.
    EXPECT_EQ(Write(handle, "tail"), -1) << "the save stays failed";
    VFSAPI_VFS_StreamDestroy(handle);
    // StreamDestroy returns nothing, so VFS_IOResult is how a caller learns that the save was
    // lost. The code was cleared by the reads above and must be set again by now.
    EXPECT_EQ(VFSAPI_VFS_IOResult(), EFBIG) << "the bytes did not reach the file";
    EXPECT_EQ(ReadFile("doc.txt"), "old text");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});
}

// A folder that refuses new files: its files that may be written are written in place, a new
// file cannot be made and the system says why.
TEST_F(VfsApi, InAFolderThatRefusesNewFilesOnlyTheFilesThereAreWritten)
{
    // The file has to exist before the folder starts refusing new ones.
    WriteFile("doc.txt", "old text");
    ReadOnlyFolder readOnly(FFolder.path());
    if (!readOnly.Active())
        GTEST_SKIP() << "this file system lets every write through";
    EXPECT_EQ(Create("new.txt"), 0);
    const int32_t error = VFSAPI_VFS_IOResult();
    // Either code may stand for the refusal, depending on how the system turns the new file down.
    EXPECT_TRUE(error == EACCES || error == EPERM) << std::strerror(error);
    const int32_t handle = Create("doc.txt");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(Write(handle, "new"), 3);
    VFSAPI_VFS_StreamDestroy(handle);
    EXPECT_EQ(VFSAPI_VFS_IOResult(), 0);
    EXPECT_EQ(ReadFile("doc.txt"), "new");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});
}

// A file with a second name is written in place; when even its old bytes cannot be written
// back after a failed write, the stream says so and names where they are.
TEST_F(VfsApi, OldBytesThatCannotBePutBackAreNamed)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const std::string old(3000, 'o');
    WriteFile("doc.txt", old);
    // The hard link makes both names lead to the same file. Putting a new file under one name
    // would part them, which is why the bytes are written in place.
    ASSERT_EQ(::link(Path("doc.txt").c_str(), Path("second.txt").c_str()), 0);
    const int32_t handle = Create("doc.txt");
    ASSERT_NE(handle, 0);
    {
        // The 5000 new bytes break off at the limit, and the 3000 old ones do not fit under it
        // either. The stream is closed inside this block so that putting them back fails too.
        TFileSizeLimit limit(1000);  // below the old bytes too
        EXPECT_EQ(Write(handle, std::string(5000, 'n')), -1);
        EXPECT_EQ(VFSAPI_VFS_IOResult(), EFBIG);
        VFSAPI_VFS_StreamDestroy(handle);
    }
    // The sign tells the two outcomes apart: EFBIG means the save failed, -EFBIG that the old
    // contents could not be restored either.
    EXPECT_EQ(VFSAPI_VFS_IOResult(), -EFBIG);
    const QString copy = host::TakeKeptCopy();
    // Only the start of the name is compared, since something unfixed by this test follows the
    // last dot.
    EXPECT_TRUE(copy.startsWith(data.filePath("Corvane/Old copies/doc.txt."))) << copy.toStdString();
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), old);
    EXPECT_EQ(host::TakeKeptCopy(), QString()) << "asking forgets it";
}

TEST_F(VfsApi, WrittenStreamMovesAndSetsItsSize)
{
    const int32_t handle = Create("doc.txt");
    // The text goes from "hello world" to "Jello world" by overwriting at 0, which leaves the
    // position at 1. Moving by -3 from there would give -2 and is refused. Cutting to 5 bytes
    // leaves "Jello", and the end is then at 5.
    EXPECT_EQ(Write(handle, "hello world"), 11);
    EXPECT_EQ(VFSAPI_VFS_StreamSeek(handle, 0, 0), 0);
    EXPECT_EQ(Write(handle, "J"), 1);
    EXPECT_EQ(VFSAPI_VFS_StreamSeek(handle, -3, 1), -1);
    VFSAPI_VFS_StreamSetSize(handle, 5);
    EXPECT_EQ(VFSAPI_VFS_StreamSeek(handle, 0, 2), 5);
    char byte;
    // A stream opened for writing refuses to read.
    EXPECT_EQ(VFSAPI_VFS_StreamRead(handle, &byte, 1), -1);
    VFSAPI_VFS_StreamDestroy(handle);
    EXPECT_EQ(ReadFile("doc.txt"), "Jello");
}

TEST_F(VfsApi, ReadStreamReadsAndMoves)
{
    WriteFile("doc.txt", "0123456789");
    const int32_t handle = VFSAPI_VFS_StreamCreate(Path("doc.txt").c_str(), rt::VfsOpenRead);
    ASSERT_NE(handle, 0);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. The steps
    // build on each other: 3 from the start, then 2 further gives 5. The unknown origin 7 is
    // refused and must leave the position at 5 for the read below.
    const struct {
        int32_t offset, origin, position;
    } moves[] = {{0, 2, 10}, {-1, 2, 9}, {-100, 0, -1}, {3, 0, 3}, {2, 1, 5}, {0, 7, -1}};
    for (const auto& move : moves)
        EXPECT_EQ(VFSAPI_VFS_StreamSeek(handle, move.offset, move.origin), move.position)
            << move.offset << " from " << move.origin;
    char buffer[16] = {};
    // Five bytes are left from position 5, fewer than asked for. The buffer was zeroed, so they
    // form a terminated string.
    EXPECT_EQ(VFSAPI_VFS_StreamRead(handle, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "56789");
    // At the end of the file a read gives 0, which keeps it apart from the -1 of an error.
    EXPECT_EQ(VFSAPI_VFS_StreamRead(handle, buffer, sizeof buffer), 0);
    EXPECT_EQ(Write(handle, "x"), -1);
    // This call has no result; that it changes nothing on a read stream shows in the file contents
    // below.
    VFSAPI_VFS_StreamSetSize(handle, 0);
    VFSAPI_VFS_StreamDestroy(handle);
    EXPECT_EQ(ReadFile("doc.txt"), "0123456789");
}

TEST_F(VfsApi, UnopenableFilesAndUnknownHandles)
{
    QDir(FFolder.path()).mkdir("folder");
    // In the fifth case doc.txt could well be created, so it is the mode 2 that is refused.
    const struct {
        std::string name;
        int32_t mode;
    } cases[] = {
        {Path("missing.txt"), rt::VfsOpenRead}, {Path("folder"), rt::VfsOpenRead},
        {Path("folder"), rt::VfsCreate}, {Path("missing/new.txt"), rt::VfsCreate},
        {Path("doc.txt"), 2}, {"", rt::VfsOpenRead},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VFSAPI_VFS_StreamCreate(c.name.c_str(), c.mode), 0) << c.name << " mode " << c.mode;
    // The refused creations leave neither a target nor a working file.
    EXPECT_EQ(Entries(), QStringList{"folder"});

    char byte = 'x';
    // A handle that was not given out fails with -1 where there is a result and does nothing where
    // there is none. Destroying 0 must do no harm, because 0 is what a failed StreamCreate returns
    // and callers may pass it straight on.
    EXPECT_EQ(VFSAPI_VFS_StreamRead(12345, &byte, 1), -1);
    EXPECT_EQ(VFSAPI_VFS_StreamWrite(12345, &byte, 1), -1);
    EXPECT_EQ(VFSAPI_VFS_StreamSeek(12345, 0, 0), -1);
    VFSAPI_VFS_StreamSetSize(12345, 0);
    VFSAPI_VFS_StreamDestroy(12345);
    VFSAPI_VFS_StreamDestroy(0);
}

// The module's binding finds the exports of this program and works through them.
class VfsBinding : public VfsApi {
protected:
    // The binding is started after the base has made the folder and shut down before the folder
    // goes. Streams local to a test body are closed before either.
    VfsBinding() { rt::StartUpVirtualFileSystem(); }
    ~VfsBinding() override { rt::ShutDownVirtualFileSystem(); }
};

TEST_F(VfsBinding, FindsTheCalledFunctionsOnly)
{
    for (std::size_t i = 0; i < rt::VirtualFileSystemFunctionCount; ++i) {
        const char* name = rt::VirtualFileSystemFunctionNames[i];
        // This relies on the order of the name table: its first ten entries and VFS_IOResult must
        // be bound, while the remaining names must give null. Moving an entry across that border
        // changes what is expected here.
        const bool called = i < 10 || std::string_view(name) == "VFSAPI_VFS_IOResult";
        EXPECT_EQ(rt::BoundVirtualFileSystemFunction(name) != nullptr, called) << name;
    }
    EXPECT_EQ(rt::VFSChangeFileName("/home/user/old.txt", "new.c"), "/home/user/new.c");
    EXPECT_EQ(rt::VFSExtractFileExt("/home/user/old.txt"), ".txt");
    EXPECT_EQ(rt::VFSGetFileEditorName("/home/user/old.txt"), "Text");
}

TEST_F(VfsBinding, DocumentBytesGoThroughUnchanged)
{
    using namespace std::string_literals;
    // The s suffix keeps the whole literal; built from a plain char pointer, the string would end
    // at the zero byte after "line".
    const std::string bytes = "line 1\r\nline\0 2\rnot \xff\xfe utf-8\nend"s;
    {
        // The block ends the stream before the file is looked at, since the bytes reach the target
        // at the close.
        rt::TVFS_Stream stream(Path("doc.txt"), rt::VfsCreate);
        ASSERT_NE(stream.Handle(), 0);
        stream.WriteBuffer(bytes);
    }
    EXPECT_TRUE(rt::VFSFileExists(Path("doc.txt")));
    rt::TVFS_Stream stream(Path("doc.txt"), rt::VfsOpenRead);
    EXPECT_EQ(stream.ReadToEnd(), bytes);
}

TEST_F(VfsBinding, AnEmptyTextSavedEmptiesTheFile)
{
    WriteFile("doc.txt", "old text");
    {
        rt::TVFS_Stream stream(Path("doc.txt"), rt::VfsCreate);
        // The wrapper has to pass the empty text on as a write. Dropped as nothing to do, it would
        // leave "old text" in place.
        stream.WriteBuffer("");
    }
    EXPECT_EQ(ReadFile("doc.txt"), "");
}

TEST_F(VfsBinding, FailedSaveRaisesAndKeepsTheOldFile)
{
    WriteFile("doc.txt", "old text");
    {
        rt::TVFS_Stream stream(Path("doc.txt"), rt::VfsCreate);
        // Declared after the stream, the limit is lifted first when the block ends. The stream
        // then closes with room enough and must still keep the old file, because its write had
        // failed.
        TFileSizeLimit limit(4096);
        EXPECT_EQ(StreamErrorOf([&] { stream.WriteBuffer(std::string(8192, 'x')); }), "Stream write error");
    }
    EXPECT_EQ(ReadFile("doc.txt"), "old text");
    EXPECT_EQ(Entries(), QStringList{"doc.txt"});

    // The constructor does not raise for a file that cannot be opened. It leaves the handle at 0,
    // and the error comes with the first read.
    rt::TVFS_Stream missing(Path("missing.txt"), rt::VfsOpenRead);
    EXPECT_EQ(missing.Handle(), 0);
    EXPECT_EQ(StreamErrorOf([&] { missing.ReadToEnd(); }), "Stream read error");
}
