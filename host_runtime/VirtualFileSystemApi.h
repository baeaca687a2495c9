#pragma once

#include <cstdint>

// The functions of the host's virtual file system that the module calls, as the host's
// main program exports them: C functions named "VFSAPI_" followed by the name here. Texts
// are zero-terminated 8-bit texts; a stream is a 32-bit handle, 0 for none.
extern "C" {

// The path with its file-name part replaced by NewName, into a buffer of
// strlen(FileName) + strlen(NewName) + 1 bytes.
using TVFS_ChangeFileName = void(const char* FileName, const char* NewName, char* Buffer);
// The extension of the file-name part with its dot, or empty, into a buffer of 4096 bytes.
using TVFS_ExtractFileExt = void(const char* FileName, char* Buffer);
// 1 when the file exists, 0 otherwise.
using TVFS_FileExists = uint8_t(const char* FileName);
// The document kind that opens the file, or empty, into a buffer of 4096 bytes.
using TVFS_GetFileEditorName = void(const char* FileName, char* Buffer);
// A stream on the file: Mode 0 opens it for reading, 65535 creates it; 0 when that fails.
using TVFS_StreamCreate = int32_t(const char* FileName, int32_t Mode);
using TVFS_StreamDestroy = void(int32_t Handle);
// The number of bytes read or written, -1 when the stream could do nothing.
using TVFS_StreamRead = int32_t(int32_t Handle, void* Buffer, int32_t Count);
using TVFS_StreamWrite = int32_t(int32_t Handle, const void* Buffer, int32_t Count);
// Origin 0 beginning, 1 current, 2 end; the new position, -1 when the move fails.
using TVFS_StreamSeek = int32_t(int32_t Handle, int32_t Offset, int32_t Origin);
using TVFS_StreamSetSize = void(int32_t Handle, int32_t Size);
// The system's error number (errno) of the last stream operation that failed since the last
// call, 0 when none did, negated when the old bytes of the stream's file could not be put
// back after a failed write; asking clears it.
using TVFS_IOResult = int32_t();

} // extern "C"

namespace rt {

// Open modes of a stream.
constexpr int32_t VfsOpenRead = 0;
constexpr int32_t VfsCreate = 65535;

// The size of the result buffers of VFS_ExtractFileExt and VFS_GetFileEditorName.
constexpr int32_t VfsResultBufferSize = 4096;

} // namespace rt
