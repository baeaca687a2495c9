#include "host_runtime/VirtualFileSystem.h"

#include "platform/os/DynamicLibrary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace rt {

// The first ten names must stay in the order of TCalledFunction, whose values index this table; a
// name inserted among them would make wrappers call the wrong function through the wrong
// signature. Names after those ten are found by text only.
constexpr std::array<const char*, VirtualFileSystemFunctionCount> VirtualFileSystemFunctionNames = {
    // The functions the module calls.
    "VFSAPI_VFS_ChangeFileName", "VFSAPI_VFS_ExtractFileExt", "VFSAPI_VFS_FileExists",
    "VFSAPI_VFS_GetFileEditorName", "VFSAPI_VFS_StreamCreate", "VFSAPI_VFS_StreamDestroy",
    "VFSAPI_VFS_StreamRead", "VFSAPI_VFS_StreamWrite", "VFSAPI_VFS_StreamSeek",
    "VFSAPI_VFS_StreamSetSize",
    // The others, bound but not called.
    "VFSAPI_VFS_MapVirtualDrive", "VFSAPI_VFS_UnMapVirtualDrive", "VFSAPI_VFS_RenameVirtualDrive",
    "VFSAPI_VFS_GetMappedDriveCount", "VFSAPI_VFS_GetMappedDriveName", "VFSAPI_VFSAssign",
    "VFSAPI_VFSAssignFile", "VFSAPI_VFSCloseFile", "VFSAPI_VFS_Reset", "VFSAPI_VFS_Rewrite",
    "VFSAPI_VFS_Truncate", "VFSAPI_VFS_Seek", "VFSAPI_VFSBlockRead", "VFSAPI_VFSBlockWrite",
    "VFSAPI_VFS_EOF", "VFSAPI_VFS_FilePos", "VFSAPI_VFS_FileSize", "VFSAPI_VFS_IOResult",
    "VFSAPI_VFS_CreateDir", "VFSAPI_VFSCreateFile", "VFSAPI_VFS_DeleteDir", "VFSAPI_VFS_DeleteFile",
    "VFSAPI_VFS_RenameFile", "VFSAPI_CopyFileToVFSFile", "VFSAPI_CopyVFSFileToFile",
    "VFSAPI_VFS_ExportToFile", "VFSAPI_VFS_ImportFile", "VFSAPI_VFS_MakeShortCut",
    "VFSAPI_VFS_CopyFile", "VFSAPI_VFS_CopyLink", "VFSAPI_VFS_MoveFile", "VFSAPI_VFS_MakePath",
    "VFSAPI_VFS_DirectoryExists", "VFSAPI_VFS_IsValidPath", "VFSAPI_VFS_IsVFSFileName",
    "VFSAPI_VFS_IsNullAddress", "VFSAPI_VFS_FileSizeByName", "VFSAPI_VFS_GetExternalPathForDrive",
    "VFSAPI_VFS_GetExternalPathForFile", "VFSAPI_VFS_GetFullPathForFile",
    "VFSAPI_VFS_GetFullPathDisplay", "VFSAPI_VFS_ExpandRelativePath", "VFSAPI_VFS_ExtractFileDir",
    "VFSAPI_VFS_ExtractFilePath", "VFSAPI_VFS_ExtractFileDrive", "VFSAPI_VFS_ExtractFileOffset",
    "VFSAPI_VFS_ExtractFileName", "VFSAPI_VFS_ExtractRelativePath", "VFSAPI_VFS_PreviousFolder",
    "VFSAPI_VFS_ProcessPath", "VFSAPI_VFS_ResolveShortCut", "VFSAPI_VFS_FindClose",
    "VFSAPI_VFS_FindNext", "VFSAPI_VFS_FindFirst", "VFSAPI_VFS_StreamLoadFromFile",
    "VFSAPI_VFS_StreamSaveToFile", "VFSAPI_VFS_GetFileAttributesByName",
    "VFSAPI_VFS_RestoreFromRecycleBin", "VFSAPI_VFS_SetFileAttributesByName",
    "VFSAPI_VFS_SetFileEditorName", "VFSAPI_VFS_ExportToFileEx", "VFSAPI_VFS_ImportFileEx",
    "VFSAPI_VFS_CopyFileEx", "VFSAPI_VFS_CopyLinkEx", "VFSAPI_VFS_MoveFileEx",
    "VFSAPI_VFS_GetShortcutInfo", "VFSAPI_VFS_UpdateShortCut", "VFSAPI_VFS_CreateStorageDevice",
};
// An array with too few initialisers is filled up with null pointers, so this catches a count that
// was raised without adding the name; too many names do not compile at all.
static_assert(std::ranges::none_of(VirtualFileSystemFunctionNames, [](const char* name) { return name == nullptr; }),
              "every entry of the table has its name");

namespace {

// Positions of the called functions in the table.
enum TCalledFunction : std::size_t {
    ChangeFileName, ExtractFileExt, FileExists, GetFileEditorName, StreamCreate, StreamDestroy,
    StreamRead, StreamWrite, StreamSeek, StreamSetSize,
};

// Shared by all wrappers and constant-initialised, so no later static initialiser can wipe
// addresses that a start-up has stored.
constinit std::array<void*, VirtualFileSystemFunctionCount> Bound{};

// The cast is unchecked: F has to be the signature that belongs to the index, as the wrappers
// below pair them.
template <typename F>
F* Function(TCalledFunction index)
{
    return reinterpret_cast<F*>(Bound[index]);
}

// Cuts the zero padding off a result buffer. The length search is bounded by the buffer's size, so
// a result that fills it without a terminator comes back whole.
std::string Answer(const std::string& buffer)
{
    return std::string(buffer.c_str(), strnlen(buffer.c_str(), buffer.size()));
}

} // namespace

void BindVirtualFileSystem(TSymbolResolver resolve)
{
    // Every entry is written, null included, so binding again leaves no address from an earlier
    // resolver.
    for (std::size_t i = 0; i < VirtualFileSystemFunctionCount; ++i)
        Bound[i] = resolve(VirtualFileSystemFunctionNames[i]);
}

void StartUpVirtualFileSystem() { BindVirtualFileSystem(os::FindMainProgramSymbol); }

void ShutDownVirtualFileSystem() { Bound.fill(nullptr); }

// Compares the names' characters, case included, not their pointers. The name must not be null.
void* BoundVirtualFileSystemFunction(const char* name)
{
    for (std::size_t i = 0; i < VirtualFileSystemFunctionCount; ++i)
        if (std::string_view(VirtualFileSystemFunctionNames[i]) == name)
            return Bound[i];
    return nullptr;
}

std::string VFSChangeFileName(const std::string& fileName, const std::string& newName)
{
    const auto function = Function<TVFS_ChangeFileName>(ChangeFileName);
    if (!function)
        return {};
    // The longest possible answer is both texts joined, plus the terminator: "a.pas" and "b.txt"
    // get 5 + 5 + 1 = 11 bytes.
    std::string buffer(fileName.size() + newName.size() + 1, '\0');
    function(fileName.c_str(), newName.c_str(), buffer.data());
    return Answer(buffer);
}

std::string VFSExtractFileExt(const std::string& fileName)
{
    const auto function = Function<TVFS_ExtractFileExt>(ExtractFileExt);
    if (!function)
        return {};
    // The call passes no size, so the buffer has to be as large as the interface promises the
    // host.
    std::string buffer(VfsResultBufferSize, '\0');
    function(fileName.c_str(), buffer.data());
    return Answer(buffer);
}

bool VFSFileExists(const std::string& fileName)
{
    const auto function = Function<TVFS_FileExists>(FileExists);
    return function && function(fileName.c_str()) != 0;
}

std::string VFSGetFileEditorName(const std::string& fileName)
{
    const auto function = Function<TVFS_GetFileEditorName>(GetFileEditorName);
    if (!function)
        return {};
    std::string buffer(VfsResultBufferSize, '\0');
    function(fileName.c_str(), buffer.data());
    return Answer(buffer);
}

// An unbound function answers 0, the same as a failed open, so callers need just one test.
int32_t VFSStreamCreate(const std::string& fileName, int32_t mode)
{
    const auto function = Function<TVFS_StreamCreate>(StreamCreate);
    return function ? function(fileName.c_str(), mode) : 0;
}

void VFSStreamDestroy(int32_t handle)
{
    if (const auto function = Function<TVFS_StreamDestroy>(StreamDestroy))
        function(handle);
}

// Without the function the answer is -1 and not 0, so it cannot be taken for a read that moved no
// bytes.
int32_t VFSStreamRead(int32_t handle, void* buffer, int32_t count)
{
    const auto function = Function<TVFS_StreamRead>(StreamRead);
    return function ? function(handle, buffer, count) : -1;
}

int32_t VFSStreamWrite(int32_t handle, const void* buffer, int32_t count)
{
    const auto function = Function<TVFS_StreamWrite>(StreamWrite);
    return function ? function(handle, buffer, count) : -1;
}

int32_t VFSStreamSeek(int32_t handle, int32_t offset, int32_t origin)
{
    const auto function = Function<TVFS_StreamSeek>(StreamSeek);
    return function ? function(handle, offset, origin) : -1;
}

void VFSStreamSetSize(int32_t handle, int32_t size)
{
    if (const auto function = Function<TVFS_StreamSetSize>(StreamSetSize))
        function(handle, size);
}

int32_t VFSIOResult()
{
    const auto function = reinterpret_cast<TVFS_IOResult*>(BoundVirtualFileSystemFunction("VFSAPI_VFS_IOResult"));
    return function ? function() : 0;
}

namespace {
bool FitsIn32Bits(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}
} // namespace

// A failed open does not throw; it shows only in Handle() being 0.
TVFS_Stream::TVFS_Stream(const std::string& fileName, int32_t mode)
    : FHandle(VFSStreamCreate(fileName, mode))
{
}

TVFS_Stream::~TVFS_Stream() { VFSStreamDestroy(FHandle); }

int32_t TVFS_Stream::Read(void* buffer, int32_t count) { return VFSStreamRead(FHandle, buffer, count); }

int32_t TVFS_Stream::Write(const void* buffer, int32_t count)
{
    return VFSStreamWrite(FHandle, buffer, count);
}

// An offset that does not fit is refused before the cast, which would otherwise wrap: 4294967296
// would turn into 0 and be a valid move. The origin is passed on as its number, so its values have
// to match the host's 0, 1 and 2.
int64_t TVFS_Stream::Seek(int64_t offset, streaming::TSeekOrigin origin)
{
    return FitsIn32Bits(offset) ? VFSStreamSeek(FHandle, int32_t(offset), origin) : -1;
}

void TVFS_Stream::SetSize(int64_t size)
{
    // The host's function returns nothing, so a size it cannot take is reported by an exception.
    // Without the check 4294967296 would be cut to 0.
    if (!FitsIn32Bits(size))
        throw streaming::EStreamError("Error setting stream size");
    VFSStreamSetSize(FHandle, int32_t(size));
}

} // namespace rt
