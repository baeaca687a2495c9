#pragma once

#include <cstdint>
#include <string>

// Dynamic libraries and the functions they export.
namespace os {

// A function or variable that the process's main program exports, or null.
void* FindMainProgramSymbol(const char* name);

// The base address of the loaded library (or program) that holds the address: its instance
// handle. 0 when the address lies in none.
uintptr_t LibraryBaseOf(const void* address);

// The file of the loaded library (or program) that holds the address; empty when none.
std::string LibraryFileOf(const void* address);

// A library loaded by path; closed when the object dies.
class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
    TDynamicLibrary(TDynamicLibrary&& other) noexcept;
    TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;
    ~TDynamicLibrary();

    // Loads the library; false with the loader's message in Error() when that fails.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return FHandle != nullptr; }

    // An exported symbol, or null.
    void* Symbol(const char* name) const;
    const std::string& Error() const { return FError; }

private:
    void* FHandle = nullptr;
    std::string FError;
};

} // namespace os
