/*
 * Binds functions exported by the host's main program by name and wraps the path functions as
 * calls on std::string. StartUpHostClient fills one shared table and registers the host's client;
 * the wrappers read that table, so before start-up and after shut-down they answer empty texts.
 */
#include "host_runtime/HostClient.h"

#include "host_runtime/ServerFramework.h"
#include "platform/os/DynamicLibrary.h"

#include <cstring>

namespace rt {

namespace {
constinit THostClientFunctions Functions;

template <typename F>
F Lookup(const char* name)
{
    // The cast is unchecked: F must match the signature the host exports under that name.
    return reinterpret_cast<F>(os::FindMainProgramSymbol(name));
}

// The answer the host wrote, read up to its terminator or the buffer's end.
std::string Answer(const char* buffer)
{
    return std::string(buffer, strnlen(buffer, ClientPathBufferSize));
}
} // namespace

const THostClientFunctions& HostClientFunctions() { return Functions; }

void StartUpHostClient()
{
    Functions.GetClientInterface = Lookup<TClientGetClientInterface>("ClientAPI_GetClientInterface");
    Functions.ExtractFileDirFromPath = Lookup<TClientPathFunction>("ClientAPI_ExtractFileDirFromPath");
    Functions.ExtractFileNameFromPath = Lookup<TClientPathFunction>("ClientAPI_ExtractFileNameFromPath");
    Functions.ForceFileNameExtension = Lookup<TClientForceExtension>("ClientAPI_ForceFileNameExtension");
    if (Functions.GetClientInterface) {
        TRef<IClient> client;
        Functions.GetClientInterface(client.Slot());
        // The host's client outlives every module; it is held without a reference.
        SetCurrentClient(client.get());
    }
}

// Clears only the function table; the current client set at start-up is not reset here.
void ShutDownHostClient() { Functions = {}; }

std::string ClientExtractFileDirFromPath(const std::string& Path)
{
    if (!Functions.ExtractFileDirFromPath)
        return {};
    // Zero-filled, so a host function that writes nothing yields an empty answer.
    char buffer[ClientPathBufferSize] = {};
    Functions.ExtractFileDirFromPath(Path.c_str(), buffer);
    return Answer(buffer);
}

std::string ClientExtractFileNameFromPath(const std::string& Path)
{
    if (!Functions.ExtractFileNameFromPath)
        return {};
    char buffer[ClientPathBufferSize] = {};
    Functions.ExtractFileNameFromPath(Path.c_str(), buffer);
    return Answer(buffer);
}

std::string ClientForceFileNameExtension(const std::string& Path, const std::string& Extension)
{
    if (!Functions.ForceFileNameExtension)
        return {};
    char buffer[ClientPathBufferSize] = {};
    // The host function gets no buffer size, so it must itself keep within ClientPathBufferSize
    // bytes.
    Functions.ForceFileNameExtension(Path.c_str(), Extension.c_str(), buffer);
    return Answer(buffer);
}

} // namespace rt
