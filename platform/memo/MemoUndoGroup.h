#pragma once

#include <Qsci/qsciscintillabase.h>

// Small pieces shared by the text's units: the UTF-8 byte class and the undo step of one
// operation.
namespace memo {

inline bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Undo steps of one operation: everything the editor does while it lives is undone at once.
class TUndoGroup {
public:
    explicit TUndoGroup(QsciScintillaBase* editor) : FEditor(editor)
    {
        FEditor->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    }
    ~TUndoGroup() { FEditor->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION); }
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    QsciScintillaBase* FEditor;
};

} // namespace memo
