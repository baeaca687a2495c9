#pragma once

#include <string>

// The font family the editor draws with for a family name: the name itself when the
// system has that family, else the system's fixed-pitch font (a family named in stored
// settings may not exist here, as "Courier New" on most Linux systems).
namespace memo {

std::string DrawnFontFamily(const std::string& family);

} // namespace memo
