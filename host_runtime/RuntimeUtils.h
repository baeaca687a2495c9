#pragma once

#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <string>
#include <string_view>

class QPainter;
class QRect;

// The environment as the module sees it: folders, temporary files, key and cursor state,
// date and time texts, and the gradient fill of panels. Paths are 8-bit texts in the
// file system's encoding.
namespace rt {

// Shell folder numbers that have a counterpart on this platform.
constexpr int32_t ShellFolderDesktop = 0;
constexpr int32_t ShellFolderPersonal = 5;
constexpr int32_t ShellFolderAppData = 26;      // the XDG config home
constexpr int32_t ShellFolderLocalAppData = 28; // the XDG data home

// The handle of the process's main program (the host): its load address.
uintptr_t GetMainProgramHandle();

// The folder of a shell folder number; empty for a number without a counterpart.
std::string GetSpecialFolderPath(int32_t folder);

// The per-user settings folder of the host's maker, "<XDG config home>/Corvane", created
// when it does not exist.
std::string GetMakerSettingsFolder();

// A new, empty file with a unique name beginning "Pro" in the temporary folder; empty when
// none could be created. The file is left for the caller.
std::string MakeTempFileName();

// True when the name carries a folder part and names an existing file (not a folder).
bool FileExistsWithFolder(std::string_view fileName);

// Today's date and the time now, in the user's short date and long time formats.
std::string CurrentDateText();
std::string CurrentTimeText();

bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

// The hourglass over the whole application, and back to each widget's own cursor.
void ShowWaitCursor();
void ShowArrowCursor();

// Fills the rectangle with 256 horizontal bands that run from the top colour to the bottom
// colour.
void FillGradient(QPainter& painter, const QRect& rect, graphics::TColor top, graphics::TColor bottom);

// The host's path operations; empty texts when the host does not offer them.
std::string HostExtractFileDir(const std::string& path);
std::string HostExtractFileName(const std::string& path);
std::string HostForceFileExtension(const std::string& path, const std::string& extension);

} // namespace rt
