#pragma once

#include "host/core/UIServices.h"

#include <QKeySequence>

#include <span>

// The host's text-editing menu items: each runs a "TextEdit:" process of the host's process
// table on the active document, and the key beside it goes into the host's short-cut table,
// so the editor view hands that key to the host, which runs the same process.
namespace host {

// Which state query of the document enables an item (none: enabled with any document).
enum class TCommandState { None, CanUndo, CanRedo, CanCut, CanCopy, CanPaste };

struct TMenuCommand {
    const char* Menu;       // the menu's object name: "EditMenu", "SearchMenu", ...
    const char* Text;       // the item's text, with its mnemonic
    const char* Process;    // "TextEdit:Undo"
    const char* Parameters; // the parameter text the process gets
    TKeyStroke Key;         // KeyCode 0: no key
    TCommandState State = TCommandState::None;
    // A checked item: the "Limit" of the word-wrap mode asked with IsWordWrapMode.
    bool Checkable = false;
};

std::span<const TMenuCommand> MenuCommands();

// The key sequence that a key stroke shows as in a menu.
QKeySequence KeySequenceOf(const TKeyStroke& Key);

// Puts the keys of every menu command into the short-cut table.
void AddTextEditShortCuts(TUIServices& Services);

} // namespace host
