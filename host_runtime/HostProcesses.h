#pragma once

#include "host_runtime/HostInterfaces.h"

#include <cstdint>
#include <stdexcept>

// Running processes of the host, or of other modules through the host. A caller writes the
// request into its own buffer as a parameter text, runs the process with the buffer's size,
// and reads the answer back from the same buffer.
namespace rt {

// An object did not offer an interface that it was required to.
class EIntfCastError : public std::runtime_error {
public:
    EIntfCastError() : std::runtime_error("Interface not supported") {}
};

// Runs the named process through the current client's process runner; true when the host
// reports success. False, calling nothing, without a current client. The host may rewrite
// parameters[0..size) with its answer; a null buffer goes with size 0. Throws
// EIntfCastError when the client offers no process runner.
bool RunHostProcess(const char* processName, char* parameters, int32_t size, IUnknown* context);

// The current client's process context, or null without a current client.
TRef<IUnknown> GetProcessContext();

} // namespace rt
