#pragma once

#include <Qt>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;

// The key tables of the editor view: each key mapping binds keys with their modifiers to
// the view's and the text's commands; a key that no binding takes may type its text.
namespace memo {

class TDCMemo;
class TMemoSource;

struct TKeyBinding {
    int Key;
    Qt::KeyboardModifiers Modifiers;  // Qt::KeypadModifier only for keys of the keypad
    std::function<void(TDCMemo&, TMemoSource&)> Run;
};

// The names of the key mappings, "Default" first.
std::vector<std::string> KeyMappingNames();
// The bindings of the mapping of that name; the "Default" mapping for a name it does not know.
const std::vector<TKeyBinding>& KeyMapping(const std::string& name);
// The binding of the mapping that takes the key with the modifiers, or null.
const TKeyBinding* FindKeyBinding(const std::vector<TKeyBinding>& mapping, int key, Qt::KeyboardModifiers modifiers);

// The key as the tables name it: with Shift, Qt names the symbol a digit key gives
// ("!" for 1); the tables name the digit. On X the digit row is found by its key codes,
// whatever the keyboard layout; elsewhere the US layout's symbols stand for the digits.
int TableKey(const QKeyEvent* event);

// Whether the key types its text: printable, without a command modifier (Ctrl, Alt or
// Meta; Ctrl+Alt together is AltGr on some systems and types).
bool IsTyping(const QKeyEvent* event, Qt::KeyboardModifiers modifiers);

} // namespace memo
