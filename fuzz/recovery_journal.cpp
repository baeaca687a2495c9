#include "platform/os/RecoveryJournal.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Reads any bytes as a recovery journal and makes its edits in a short text: a journal
// that fits the text by JournalFits applies edit by edit, one that does not stops at an
// edit that leaves the text as it was.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto journal = os::ParseJournal(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!journal) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    std::string text = "int main(void)\n{\n    return 0;\n}\n";
    const bool fits = os::JournalFits(*journal, int64_t(text.size()));
    for (const os::TJournalEdit& edit : journal->Edits) {
        const std::string before = text;
        if (!os::ApplyJournalEdit(text, edit)) {
            if (fits || text != before)
                __builtin_trap();
            return 0;
        }
    }
    if (!fits)
        __builtin_trap();
    return 0;
}
