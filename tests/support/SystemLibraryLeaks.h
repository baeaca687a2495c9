#pragma once

// The leak checker's suppressions of what the system libraries under Qt keep until exit:
// the tests' own, and those of a program a test starts.
inline constexpr char SystemLibraryLeaks[] = "leak:libfontconfig\nleak:libdbus\nleak:libglib\n";
