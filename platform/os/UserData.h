#pragma once

#include <string>

// The user's own data folder of the program's maker, apart from the settings: the recovery
// journals and what the editor remembers of files live there.
namespace os {

// $XDG_DATA_HOME/Corvane when XDG_DATA_HOME is absolute, else ~/.local/share/Corvane (or
// /tmp/Corvane without a home).
std::string UserDataFolder();
// Makes the folder and each missing folder above it, for the user alone (mode 0700).
void MakeUserFolder(const std::string& folder);

} // namespace os
