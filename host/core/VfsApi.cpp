#include "host/core/VfsApi.h"

#include "host/core/DocumentKinds.h"
#include "platform/os/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string_view>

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

// An open stream over a file.
class TFileStream {
public:
    // Mode 0 (with any sharing flags) reads the file; VfsCreate writes it anew. Null when
    // the file cannot be opened so, or for any other mode.
    static std::unique_ptr<TFileStream> Open(const QString& path, int32_t mode)
    {
        std::unique_ptr<QFileDevice> file;
        if (mode == rt::VfsCreate) {
            auto save = std::make_unique<QSaveFile>(path);
            // Unbuffered, so that a failing write is told to the writer at once.
            if (!os::OpenToReplace(*save))
                return nullptr;
            file = std::move(save);
        } else if ((mode & 3) == rt::VfsOpenRead) {
            auto read = std::make_unique<QFile>(path);
            if (QFileInfo(path).isDir() || !read->open(QIODevice::ReadOnly))
                return nullptr;
            file = std::move(read);
        } else {
            return nullptr;
        }
        return std::unique_ptr<TFileStream>(new TFileStream(std::move(file)));
    }

    // Replaces the target of a written stream, unless nothing was written or a write failed;
    // an uncommitted temporary file is removed with its QSaveFile.
    ~TFileStream()
    {
        if (auto* save = qobject_cast<QSaveFile*>(FFile.get()); save && FWritten && !FWriteFailed)
            save->commit();
    }

    int32_t Read(void* buffer, int32_t count)
    {
        if (count < 0 || !buffer)
            return -1;
        return Answer(FFile->read(static_cast<char*>(buffer), count));
    }

    int32_t Write(const void* buffer, int32_t count)
    {
        FWritten = true;
        const bool valid = count == 0 || (count > 0 && buffer);
        const qint64 written = !valid ? -1 : count == 0 ? 0 : FFile->write(static_cast<const char*>(buffer), count);
        if (written != count)
            FWriteFailed = true;
        return Answer(written);
    }

    int32_t Seek(int32_t offset, int32_t origin)
    {
        qint64 base;
        switch (origin) {
        case 0: base = 0; break;
        case 1: base = FFile->pos(); break;
        case 2: base = FFile->size(); break;
        default: return -1;
        }
        const qint64 target = base + offset;
        if (target < 0 || !FFile->seek(target))
            return -1;
        return Answer(target);
    }

    void SetSize(int32_t size)
    {
        FWritten = true;
        if (size < 0 || !FFile->resize(size))
            FWriteFailed = true;
    }

private:
    explicit TFileStream(std::unique_ptr<QFileDevice> file) : FFile(std::move(file)) {}

    static int32_t Answer(qint64 value)
    {
        return value < 0 || value > std::numeric_limits<int32_t>::max() ? -1 : int32_t(value);
    }

    std::unique_ptr<QFileDevice> FFile;
    bool FWritten = false; // a write of any size, an empty one included, or a size set
    bool FWriteFailed = false;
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
