/*
 * Wraps the dynamic loader: symbol lookup in the main program, lookup of the library behind an
 * address, and an owner for one loaded library. In TDynamicLibrary a null handle means that
 * nothing is open, and closing, symbol lookup and moving all rely on that.
 */
#include "platform/os/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace os {

void* FindMainProgramSymbol(const char* name)
{
    // The main program stays loaded for the life of the process; this handle needs no close.
    static void* const mainProgram = dlopen(nullptr, RTLD_LAZY);
    return mainProgram ? dlsym(mainProgram, name) : nullptr;
}

uintptr_t LibraryBaseOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
}

std::string LibraryFileOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

// The source is left with a null handle, so its destructor does not close the library a second
// time.
TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FError(std::move(other.FError))
{
}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept
{
    if (this != &other) {
        // The library held so far is closed before its handle is overwritten, or it would stay
        // loaded.
        Close();
        FHandle = std::exchange(other.FHandle, nullptr);
        FError = std::move(other.FError);
    }
    return *this;
}

TDynamicLibrary::~TDynamicLibrary() { Close(); }

bool TDynamicLibrary::Open(const std::string& path)
{
    // The old library goes first, so a failed Open leaves the object closed and earlier symbols
    // must not be used.
    Close();
    // RTLD_NOW binds all functions here, so an unresolved one fails Open and not a later call.
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        // Reading dlerror clears it, so the message is fetched once.
        const char* message = dlerror();
        FError = message ? message : "cannot load " + path;
    }
    return FHandle != nullptr;
}

void TDynamicLibrary::Close()
{
    if (FHandle)
        dlclose(std::exchange(FHandle, nullptr));
}

void* TDynamicLibrary::Symbol(const char* name) const
{
    return FHandle ? dlsym(FHandle, name) : nullptr;
}

} // namespace os
