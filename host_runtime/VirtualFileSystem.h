#pragma once

#include "host_runtime/VirtualFileSystemApi.h"
#include "platform/streaming/Stream.h"

#include <array>
#include <cstdint>
#include <string>

// The binding to the host's virtual file system: every function the host may export under
// "VFSAPI_", looked up at start-up, and wrappers for those the module calls. A wrapper
// whose function the host does not export answers as if no file existed and no stream
// could be opened.
namespace rt {

constexpr std::size_t VirtualFileSystemFunctionCount = 78;

// The exported names, in the order of the binding table.
extern const std::array<const char*, VirtualFileSystemFunctionCount> VirtualFileSystemFunctionNames;

// Finds an exported function by name; null when there is none.
using TSymbolResolver = void* (*)(const char* name);

// Fills the table from the resolver, every name not found left empty.
void BindVirtualFileSystem(TSymbolResolver resolve);
// Start-up: binds to the functions that the process's main program exports.
void StartUpVirtualFileSystem();
// Shut-down: empties every entry.
void ShutDownVirtualFileSystem();

// The bound address of a name of the table, null when it is empty or not a name of it.
void* BoundVirtualFileSystemFunction(const char* name);

std::string VFSChangeFileName(const std::string& fileName, const std::string& newName);
std::string VFSExtractFileExt(const std::string& fileName);
bool VFSFileExists(const std::string& fileName);
std::string VFSGetFileEditorName(const std::string& fileName);
int32_t VFSStreamCreate(const std::string& fileName, int32_t mode);
void VFSStreamDestroy(int32_t handle);
int32_t VFSStreamRead(int32_t handle, void* buffer, int32_t count);
int32_t VFSStreamWrite(int32_t handle, const void* buffer, int32_t count);
int32_t VFSStreamSeek(int32_t handle, int32_t offset, int32_t origin);
void VFSStreamSetSize(int32_t handle, int32_t size);
// The host's error number of the last stream operation that failed, cleared by asking; 0 when
// none failed or the host does not say.
int32_t VFSIOResult();

// A stream of the host's virtual file system, open from construction to destruction.
// Offsets and sizes are 32-bit there: a move outside that range answers -1 and such a size
// fails with "Error setting stream size".
class TVFS_Stream : public streaming::TStream {
public:
    // Mode: VfsOpenRead or VfsCreate.
    TVFS_Stream(const std::string& fileName, int32_t mode);
    ~TVFS_Stream() override;

    // The host's handle, 0 when the host gave none.
    int32_t Handle() const { return FHandle; }

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, streaming::TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

private:
    int32_t FHandle;
};

} // namespace rt
