// The functions that the host's program exports to its modules. Paths use "/".
#include "host/core/Client.h"
#include "host/core/Host.h"
#include "host_runtime/HostClient.h"

#include <string_view>

namespace {

// Writes the answer with its terminator into a buffer of the path buffer size; an answer
// that does not fit whole is written as an empty text.
void WritePath(std::string_view Answer, char* Buffer)
{
    if (!Buffer)
        return;
    if (Answer.size() >= rt::ClientPathBufferSize)
        Answer = {};
    Answer.copy(Buffer, Answer.size());
    Buffer[Answer.size()] = '\0';
}

std::string_view Text(const char* text) { return text ? text : ""; }

std::size_t NameStart(std::string_view Path)
{
    const std::size_t slash = Path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

HOST_PROTOCOL_EXPORT void ClientAPI_GetClientInterface(IClient** Client)
{
    host::THost* host = host::THost::Current();
    AssignResult(Client, host ? host->Client() : nullptr);
}

// The folder part with its final "/" ("/a/b.c" gives "/a/", "b.c" gives ""), ready for a
// name to be appended.
HOST_PROTOCOL_EXPORT void ClientAPI_ExtractFileDirFromPath(const char* Path, char* Buffer)
{
    const std::string_view path = Text(Path);
    WritePath(path.substr(0, NameStart(path)), Buffer);
}

// The name without its folder and its extension ("/a/b.tar.gz" gives "b.tar").
HOST_PROTOCOL_EXPORT void ClientAPI_ExtractFileNameFromPath(const char* Path, char* Buffer)
{
    const std::string_view name = Text(Path).substr(NameStart(Text(Path)));
    WritePath(name.substr(0, name.rfind('.')), Buffer);
}

// The path with its extension replaced by the given one (a "." is added when it has none).
HOST_PROTOCOL_EXPORT void ClientAPI_ForceFileNameExtension(const char* Path, const char* Extension,
                                                          char* Buffer)
{
    const std::string_view path = Text(Path), extension = Text(Extension);
    const std::size_t dot = path.rfind('.');
    const std::string_view stem = dot != std::string_view::npos && dot >= NameStart(path) ? path.substr(0, dot) : path;
    std::string answer(stem);
    if (!extension.empty() && extension.front() != '.')
        answer += '.';
    answer += extension;
    WritePath(answer, Buffer);
}
