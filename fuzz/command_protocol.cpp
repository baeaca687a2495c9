// The text window's "Command=" protocol on any request in a buffer of any size: it reads
// only within the size, and whatever it writes back is a whole parameter text, terminated
// within the size. Input: one byte of buffer size (1 to 256), then the request's bytes,
// copied into the buffer as far as they fit (without a terminator when they fill it).
#include "PostedEvents.h"

#include "editor_window/Editor1.h"
#include "preferences/EditorPreferences.h"

#include <QApplication>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The allocations that the system libraries under Qt keep until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\nleak:libglib\n"; }

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

TTextWindow& Window()
{
    static int argc = 1;
    static char name[] = "fuzz_command_protocol";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    static TTextWindow* window = [] {
        preferences::CreateSharedPreferences();
        return TTextWindow::Create(nullptr, nullptr).release();
    }();
    return *window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TTextWindow& window = Window();
    window.Source().LoadFromBytes("int main(void)\n{\n    return 0;\n}\n\nstatic int x;\n");
    window.Source().SetCaretPos({4, 2});
    const std::size_t bufferSize = std::size_t(data[0]) + 1;
    std::vector<char> buffer(bufferSize, '\0');  // exactly the size, for the address checks
    const std::size_t length = std::min(size - 1, bufferSize);
    std::memcpy(buffer.data(), data + 1, length);
    const std::vector<char> before = buffer;
    window.ProcessCommand(buffer.data(), int32_t(bufferSize));
    if (buffer != before)
        Require(std::memchr(buffer.data(), '\0', bufferSize) != nullptr);
    FlushPostedEvents();
    return 0;
}
