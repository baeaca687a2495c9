/*
 * Derives the data folder from the environment anew at each call, and creates folders level by
 * level.
 */
#include "platform/os/UserData.h"

#include <cstdlib>

#include <sys/stat.h>

namespace os {

std::string UserDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"))
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/Corvane";
}

void MakeUserFolder(const std::string& folder)
{
    // Starting at 1 skips the root: /a/b makes /a, then /a/b. Levels that exist just fail.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
}

} // namespace os
