/*
 * Checks the host function table and its wrappers when the host offers nothing. Starting up looks
 * the names up in the running program, which exports none of them, so the wrappers must give their
 * fallback answers instead of calling through a null pointer. The last test binds through a
 * resolver of its own, to show that a found name fills its slot alone and that shutting down
 * clears it.
 */
#include "host_runtime/VirtualFileSystem.h"

#include "tests/support/StreamErrors.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace {

// The test program exports no "VFSAPI_" function: the binding finds none.
class VirtualFileSystemWithoutHost : public ::testing::Test {
protected:
    VirtualFileSystemWithoutHost() { rt::StartUpVirtualFileSystem(); }
    ~VirtualFileSystemWithoutHost() override { rt::ShutDownVirtualFileSystem(); }
};

} // namespace

TEST_F(VirtualFileSystemWithoutHost, EveryWrapperFallsBack)
{
    for (const char* name : rt::VirtualFileSystemFunctionNames)
        EXPECT_EQ(rt::BoundVirtualFileSystemFunction(name), nullptr) << name;
    const std::string file = std::string(NORVIK_SOURCE_DIR) + "/CMakeLists.txt";
    EXPECT_FALSE(rt::VFSFileExists(file));
    EXPECT_EQ(rt::VFSGetFileEditorName(file), "");
    EXPECT_EQ(rt::VFSExtractFileExt(file), "");
    EXPECT_EQ(rt::VFSChangeFileName(file, "other.txt"), "");
    EXPECT_EQ(rt::VFSStreamCreate(file, rt::VfsOpenRead), 0);
    char byte = 'x';
    EXPECT_EQ(rt::VFSStreamRead(0, &byte, 1), -1);
    EXPECT_EQ(rt::VFSStreamWrite(0, &byte, 1), -1);
    EXPECT_EQ(rt::VFSStreamSeek(0, 0, 0), -1);
    // These two return nothing, so getting past them with a zero handle is the check.
    rt::VFSStreamSetSize(0, 0);
    rt::VFSStreamDestroy(0);
    EXPECT_EQ(byte, 'x');
}

TEST_F(VirtualFileSystemWithoutHost, StreamReadsAndWritesNothing)
{
    rt::TVFS_Stream stream(std::string(NORVIK_SOURCE_DIR) + "/CMakeLists.txt", rt::VfsOpenRead);
    EXPECT_EQ(stream.Handle(), 0);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), -1);
    EXPECT_EQ(stream.Write(buffer, sizeof buffer), -1);
    EXPECT_EQ(stream.Seek(0, streaming::soEnd), -1);
    // The raw calls answer -1; these helpers turn the same failure into an error with a message.
    EXPECT_EQ(StreamErrorOf([&] { stream.ReadToEnd(); }), "Stream read error");
    EXPECT_EQ(StreamErrorOf([&] { stream.WriteBuffer("text"); }), "Stream write error");
}

TEST(VirtualFileSystemBinding, TableHoldsEveryNameOnceAndShutDownEmptiesIt)
{
    std::set<std::string> names(rt::VirtualFileSystemFunctionNames.begin(), rt::VirtualFileSystemFunctionNames.end());
    // A set drops duplicates, so a name listed twice would lower the count.
    EXPECT_EQ(names.size(), 78u);
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("VFSAPI_", 0), 0u) << name;

    // Static, so that the lambda can name it without a capture. Its address serves as a
    // recognisable pointer and is never called.
    static int marker;
    rt::BindVirtualFileSystem([](const char* name) -> void* {
        return std::string_view(name) == "VFSAPI_VFS_CreateStorageDevice" ? &marker : nullptr;
    });
    EXPECT_EQ(rt::BoundVirtualFileSystemFunction("VFSAPI_VFS_CreateStorageDevice"), &marker);
    EXPECT_EQ(rt::BoundVirtualFileSystemFunction("VFSAPI_VFS_FileExists"), nullptr);
    rt::ShutDownVirtualFileSystem();
    EXPECT_EQ(rt::BoundVirtualFileSystemFunction("VFSAPI_VFS_CreateStorageDevice"), nullptr);
}
