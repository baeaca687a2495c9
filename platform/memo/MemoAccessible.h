#pragma once

#include <QMetaObject>

namespace memo {

// From now on the pack's own accessible object stands for the Scintilla editors of the
// class (the views' editor class): text, caret and selection for assistive technology,
// with offsets in UTF-16 code units as in Qt's text widgets, each found in a line's time.
// It does its work only when asked or while an assistive technology is active, never on
// each caret move. Installed once per process; the module's unload takes it back.
void InstallEditorAccessible(const QMetaObject& editorClass);

} // namespace memo
