#pragma once

#include <QString>

// Folders of the source tree and of the built host program folder.
inline QString sourceDir() { return QStringLiteral(NORVIK_SOURCE_DIR); }
inline QString hostProgramDir() { return QStringLiteral(NORVIK_BIN_DIR); }
