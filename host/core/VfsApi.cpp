#include "host/core/VfsApi.h"

#include "host/core/DocumentKinds.h"
#include "platform/os/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

namespace host {
namespace {

std::string_view Text(const char* text) { return text ? text : ""; }
QString PathOf(const char* name) { return QFile::decodeName(name ? name : ""); }

// Writes the answer with its terminator into buffer[0..size); an answer that does not fit
// whole is written as an empty text.
void WriteAnswer(std::string_view answer, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    if (answer.size() >= size)
        answer = {};
    if (!answer.empty())
        std::memcpy(buffer, answer.data(), answer.size());
    buffer[answer.size()] = '\0';
}

// Where the file-name part of a path begins.
std::size_t NameStart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The system's error number of the last stream operation that failed, until it is asked for;
// negated when the old bytes of the stream's target could not be put back.
int LastStreamError = 0;
// Where those old bytes are.
QString LastKeptCopy;

// An open stream over a file: read as it is, or written through a replacement of it.
class TFileStream {
public:
    // Mode 0 (with any sharing flags) reads the file; VfsCreate writes it anew. Null when
    // the file cannot be opened so, or for any other mode.
    static std::unique_ptr<TFileStream> Open(const QString& path, int32_t mode)
    {
        auto stream = std::unique_ptr<TFileStream>(new TFileStream);
        if (mode == rt::VfsCreate) {
            stream->FReplacement = std::make_unique<os::TFileReplacement>(path);
            if (!stream->FReplacement->Open())
                return Refused(stream->FReplacement->Error());
        } else if ((mode & 3) == rt::VfsOpenRead) {
            if (QFileInfo(path).isDir())
                return Refused(EISDIR);
            stream->FRead = std::make_unique<QFile>(path);
            if (!stream->FRead->open(QIODevice::ReadOnly))
                return Refused(errno);
        } else {
            return Refused(EINVAL);
        }
        return stream;
    }

    // Replaces the target of a written stream, unless nothing was written; a write that
    // failed leaves the target as it was.
    ~TFileStream()
    {
        if (!FReplacement)
            return;
        if (!FWritten)
            FReplacement->Cancel();
        else if (!FReplacement->Commit())
            NoteFailure();
    }

    int32_t Read(void* buffer, int32_t count)
    {
        if (count < 0 || !buffer || !FRead)
            return -1;
        return Answer(FRead->read(static_cast<char*>(buffer), count));
    }

    int32_t Write(const void* buffer, int32_t count)
    {
        if (!FReplacement)
            return -1;
        FWritten = true;
        if (count < 0 || (count > 0 && !buffer)) {
            FReplacement->Cancel();  // the stream's target stays as it was
            LastStreamError = EINVAL;
            return -1;
        }
        if (!FReplacement->Write(std::string_view(static_cast<const char*>(buffer), std::size_t(count)))) {
            NoteFailure();
            return -1;
        }
        return count;
    }

    int32_t Seek(int32_t offset, int32_t origin)
    {
        qint64 base;
        switch (origin) {
        case 0: base = 0; break;
        case 1: base = FRead ? FRead->pos() : FReplacement->Position(); break;
        case 2: base = FRead ? FRead->size() : FReplacement->Size(); break;
        default: return -1;
        }
        const qint64 target = base + offset;
        const bool moved = target >= 0 && (FRead ? FRead->seek(target) : FReplacement->Seek(target));
        return moved ? Answer(target) : -1;
    }

    void SetSize(int32_t size)
    {
        if (!FReplacement)
            return;
        FWritten = true;
        if (size < 0) {
            FReplacement->Cancel();
            LastStreamError = EINVAL;
        } else if (!FReplacement->Resize(size)) {
            NoteFailure();
        }
    }

private:
    TFileStream() = default;

    static int32_t Answer(qint64 value)
    {
        return value < 0 || value > std::numeric_limits<int32_t>::max() ? -1 : int32_t(value);
    }

    static std::unique_ptr<TFileStream> Refused(int error)
    {
        LastStreamError = error ? error : EIO;
        return nullptr;
    }
    // The failure of the replacement, unless it was refused before (and said why then).
    void NoteFailure()
    {
        const int error = FReplacement->Error();
        if (!FReplacement->KeptCopy().isEmpty()) {
            LastKeptCopy = FReplacement->KeptCopy();
            LastStreamError = -error;
        } else if (error) {
            LastStreamError = error;
        }
    }

    std::unique_ptr<QFile> FRead;
    std::unique_ptr<os::TFileReplacement> FReplacement;
    bool FWritten = false; // a write of any size, an empty one included, or a size set
};

// The open streams by handle; 0 is no stream.
class TStreamTable {
public:
    int32_t Add(std::unique_ptr<TFileStream> stream)
    {
        do
            FLast = FLast == std::numeric_limits<int32_t>::max() ? 1 : FLast + 1;
        while (FStreams.contains(FLast));
        FStreams.emplace(FLast, std::move(stream));
        return FLast;
    }
    TFileStream* Find(int32_t handle) const
    {
        const auto found = FStreams.find(handle);
        return found == FStreams.end() ? nullptr : found->second.get();
    }
    void Remove(int32_t handle) { FStreams.erase(handle); }

private:
    std::map<int32_t, std::unique_ptr<TFileStream>> FStreams;
    int32_t FLast = 0;
};

TStreamTable& Streams()
{
    static TStreamTable streams;
    return streams;
}

} // namespace

QString TakeKeptCopy() { return std::exchange(LastKeptCopy, QString()); }

} // namespace host

using host::Streams;
using host::Text;

// The path with its file-name part replaced: the folder part, "/" included, then NewName.
// Never longer than both texts together, the size of the caller's buffer less one.
void VFSAPI_VFS_ChangeFileName(const char* FileName, const char* NewName, char* Buffer)
{
    const std::string_view path = Text(FileName), name = Text(NewName);
    std::string answer(path.substr(0, host::NameStart(path)));
    answer += name;
    host::WriteAnswer(answer, Buffer, path.size() + name.size() + 1);
}

// The extension of the file-name part, its dot included; empty when it has none.
void VFSAPI_VFS_ExtractFileExt(const char* FileName, char* Buffer)
{
    const std::string_view path = Text(FileName);
    const std::size_t dot = path.rfind('.');
    const bool inName = dot != std::string_view::npos && dot >= host::NameStart(path);
    host::WriteAnswer(inName ? path.substr(dot) : std::string_view(), Buffer, rt::VfsResultBufferSize);
}

uint8_t VFSAPI_VFS_FileExists(const char* FileName)
{
    return QFileInfo(host::PathOf(FileName)).isFile() ? 1 : 0;
}

void VFSAPI_VFS_GetFileEditorName(const char* FileName, char* Buffer)
{
    host::WriteAnswer(host::DocumentKindForFile(Text(FileName)), Buffer, rt::VfsResultBufferSize);
}

int32_t VFSAPI_VFS_StreamCreate(const char* FileName, int32_t Mode)
{
    auto stream = host::TFileStream::Open(host::PathOf(FileName), Mode);
    return stream ? Streams().Add(std::move(stream)) : 0;
}

void VFSAPI_VFS_StreamDestroy(int32_t Handle) { Streams().Remove(Handle); }

int32_t VFSAPI_VFS_StreamRead(int32_t Handle, void* Buffer, int32_t Count)
{
    host::TFileStream* stream = Streams().Find(Handle);
    return stream ? stream->Read(Buffer, Count) : -1;
}

int32_t VFSAPI_VFS_StreamWrite(int32_t Handle, const void* Buffer, int32_t Count)
{
    host::TFileStream* stream = Streams().Find(Handle);
    return stream ? stream->Write(Buffer, Count) : -1;
}

int32_t VFSAPI_VFS_StreamSeek(int32_t Handle, int32_t Offset, int32_t Origin)
{
    host::TFileStream* stream = Streams().Find(Handle);
    return stream ? stream->Seek(Offset, Origin) : -1;
}

void VFSAPI_VFS_StreamSetSize(int32_t Handle, int32_t Size)
{
    if (host::TFileStream* stream = Streams().Find(Handle))
        stream->SetSize(Size);
}

int32_t VFSAPI_VFS_IOResult()
{
    return std::exchange(host::LastStreamError, 0);
}
