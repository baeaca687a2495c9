#pragma once

#include "host_runtime/HostInterfaces.h"

#include <cstddef>
#include <string>

// The host client binding: the functions that the host's main program exports, looked up
// at start-up. A function the host does not offer stays null and its call answers empty.
namespace rt {

// Every path function writes a zero-terminated answer into a buffer of this size.
constexpr std::size_t ClientPathBufferSize = 4096;

using TClientGetClientInterface = void (*)(IClient** Client);
using TClientPathFunction = void (*)(const char* Path, char* Buffer);
using TClientForceExtension = void (*)(const char* Path, const char* Extension, char* Buffer);

struct THostClientFunctions {
    TClientGetClientInterface GetClientInterface = nullptr;
    TClientPathFunction ExtractFileDirFromPath = nullptr;
    TClientPathFunction ExtractFileNameFromPath = nullptr;
    TClientForceExtension ForceFileNameExtension = nullptr;
};

const THostClientFunctions& HostClientFunctions();

// Start-up: looks the functions up in the main program and takes the host's client as the
// current client. Shut-down forgets the functions.
void StartUpHostClient();
void ShutDownHostClient();

// The host's answers; empty when the host does not offer the function.
std::string ClientExtractFileDirFromPath(const std::string& Path);
std::string ClientExtractFileNameFromPath(const std::string& Path);
std::string ClientForceFileNameExtension(const std::string& Path, const std::string& Extension);

} // namespace rt
