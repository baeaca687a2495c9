// The code template reader on any bytes: no crash, no sanitizer finding; what was read is
// written and read back unchanged.
#include "platform/memo/CodeTemplates.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    memo::TMemoCodeTemplates templates;
    templates.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
    memo::TMemoCodeTemplates again;
    again.LoadFromText(templates.SaveToText());
    if (!(again == templates))
        std::abort();
    return 0;
}
