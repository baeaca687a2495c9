#pragma once

#include "host_runtime/HostInterfaces.h"
#include "host_runtime/VirtualFileSystemApi.h"

#include <QString>

// The virtual file system functions that the host's program exports, over the ordinary file
// system. A stream created for writing writes through an os::TFileReplacement of its target,
// which it commits only when it is destroyed after it was written (a write of any count, 0
// included, or a size set) and every write succeeded: a stream destroyed without a write, or
// after a failed one, leaves the target as it was. VFS_IOResult tells why the last failed
// stream operation failed.
HOST_PROTOCOL_EXPORT TVFS_ChangeFileName VFSAPI_VFS_ChangeFileName;
HOST_PROTOCOL_EXPORT TVFS_ExtractFileExt VFSAPI_VFS_ExtractFileExt;
HOST_PROTOCOL_EXPORT TVFS_FileExists VFSAPI_VFS_FileExists;
HOST_PROTOCOL_EXPORT TVFS_GetFileEditorName VFSAPI_VFS_GetFileEditorName;
HOST_PROTOCOL_EXPORT TVFS_StreamCreate VFSAPI_VFS_StreamCreate;
HOST_PROTOCOL_EXPORT TVFS_StreamDestroy VFSAPI_VFS_StreamDestroy;
HOST_PROTOCOL_EXPORT TVFS_StreamRead VFSAPI_VFS_StreamRead;
HOST_PROTOCOL_EXPORT TVFS_StreamWrite VFSAPI_VFS_StreamWrite;
HOST_PROTOCOL_EXPORT TVFS_StreamSeek VFSAPI_VFS_StreamSeek;
HOST_PROTOCOL_EXPORT TVFS_StreamSetSize VFSAPI_VFS_StreamSetSize;
HOST_PROTOCOL_EXPORT TVFS_IOResult VFSAPI_VFS_IOResult;

namespace host {

// Where the old bytes of the target of the last stream that could not put them back after a
// failed write are; empty when there is none. Asking forgets it.
QString TakeKeptCopy();

} // namespace host
