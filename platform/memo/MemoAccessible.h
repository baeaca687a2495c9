#pragma once

#include "platform/memo/MemoSourceListener.h"

#include <QMetaObject>

#include <cstdint>

class QsciScintillaBase;

namespace memo {

// From now on the pack's own accessible object stands for the Scintilla editors of the
// class (the views' editor class): text, caret and selection for assistive technology,
// with offsets in UTF-16 code units as in Qt's text widgets, each found in a line's time.
// It does its work only when asked or while an assistive technology is active, never on
// each caret move. Installed once per process; the module's unload takes it back.
void InstallEditorAccessible(const QMetaObject& editorClass);

// The longest text of a change, in bytes, that a text-change event names.
constexpr int64_t LongestNamedChange = 1 << 16;
// Whether a text-change event would name a changed text of that many bytes: only while an
// assistive technology is active, and only up to LongestNamedChange.
bool NamesChangedText(int64_t length);
// Tells an active assistive technology that the text of the editor changed: an insertion or
// a removal with its text, or an update for a whole text replaced or a change too long to
// name (named when both its texts are short). Offsets are found as the accessible object
// finds them; while no assistive technology is active, this does nothing.
void TellTextChange(QsciScintillaBase& editor, const TTextChange& change);

} // namespace memo
