/*
 * Builds one table of key bindings on first use and answers lookups in it for a key and its
 * modifiers. A key event is first turned into the key the table names (TableKey), because the
 * search compares keys exactly and Shift changes the key Qt reports for a digit. The binding found
 * carries a function that runs on the view and its text source. A key without a binding can then
 * be tested for whether it types its own text. Nothing here keeps state between calls except the
 * table, which is constant once built.
 */
#include "platform/memo/MemoKeys.h"

#include "platform/memo/DCMemo.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace memo {

namespace {

// The "Default" key mapping.
const std::vector<TKeyBinding>& DefaultKeyMapping()
{
    // Built by the first call and never changed after, so references to the list and pointers to
    // its bindings stay valid. The search takes the first match, so a later entry with the same
    // key and modifiers would never run.
    static const std::vector<TKeyBinding> bindings = [] {
        std::vector<TKeyBinding> list;
        const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                    alt = Qt::AltModifier;
        // One call adds three bindings: move, select with Shift, and column select with Shift+Alt.
        // Key_Left with ctrl thus gives Ctrl+Left, Ctrl+Shift+Left and Ctrl+Shift+Alt+Left. The
        // move is captured by value because the bindings outlive this builder.
        auto movement = [&](int key, Qt::KeyboardModifiers modifiers, TMovement move) {
            list.push_back({key, modifiers, [move](TDCMemo&, TMemoSource& s) { s.MoveCaret(move); }});
            list.push_back({key, modifiers | shift, [move](TDCMemo&, TMemoSource& s) { s.SelectTo(move); }});
            list.push_back({key, modifiers | shift | alt, [move](TDCMemo&, TMemoSource& s) { s.ColumnSelectTo(move); }});
        };
        movement(Qt::Key_Left, none, TMovement::Left);
        movement(Qt::Key_Right, none, TMovement::Right);
        movement(Qt::Key_Up, none, TMovement::Up);
        movement(Qt::Key_Down, none, TMovement::Down);
        movement(Qt::Key_Left, ctrl, TMovement::WordLeft);
        movement(Qt::Key_Right, ctrl, TMovement::WordRight);
        movement(Qt::Key_Home, none, TMovement::LineStart);
        movement(Qt::Key_End, none, TMovement::LineEnd);
        movement(Qt::Key_Home, ctrl, TMovement::DocumentStart);
        movement(Qt::Key_End, ctrl, TMovement::DocumentEnd);
        movement(Qt::Key_PageUp, none, TMovement::PageUp);
        movement(Qt::Key_PageDown, none, TMovement::PageDown);
        movement(Qt::Key_PageUp, ctrl, TMovement::WindowTop);
        movement(Qt::Key_PageDown, ctrl, TMovement::WindowBottom);
        // Serves only source commands without arguments; those that need an argument or the view
        // are added to the list directly.
        auto bind = [&](int key, Qt::KeyboardModifiers modifiers, void (TMemoSource::*op)()) {
            list.push_back({key, modifiers, [op](TDCMemo&, TMemoSource& s) { (s.*op)(); }});
        };
        list.push_back({Qt::Key_Up, ctrl, [](TDCMemo&, TMemoSource& s) { s.ScrollLines(-1); }});
        list.push_back({Qt::Key_Down, ctrl, [](TDCMemo&, TMemoSource& s) { s.ScrollLines(1); }});
        bind(Qt::Key_Backspace, none, &TMemoSource::DeleteCharBack);
        // Modifiers must match exactly, so Shift+Backspace needs its own entry or it would find no
        // binding.
        bind(Qt::Key_Backspace, shift, &TMemoSource::DeleteCharBack);
        bind(Qt::Key_Delete, none, &TMemoSource::DeleteChar);
        bind(Qt::Key_Backspace, ctrl, &TMemoSource::DeleteWordLeft);
        bind(Qt::Key_Delete, ctrl, &TMemoSource::DeleteWordRight);
        bind(Qt::Key_T, ctrl, &TMemoSource::DeleteWordRight);
        bind(Qt::Key_Y, ctrl, &TMemoSource::DeleteLine);
        bind(Qt::Key_Y, ctrl | shift, &TMemoSource::DeleteToLineEnd);
        bind(Qt::Key_Return, none, &TMemoSource::LineBreak);
        // The one entry with KeypadModifier, since Qt reports the keypad's Enter as Key_Enter with
        // that modifier and the main one as Key_Return.
        bind(Qt::Key_Enter, Qt::KeypadModifier, &TMemoSource::LineBreak);
        bind(Qt::Key_N, ctrl, &TMemoSource::BreakLine);
        bind(Qt::Key_Tab, none, &TMemoSource::TabKey);
        // Qt reports Shift+Tab as Key_Backtab with Shift still set, so the entry names both.
        bind(Qt::Key_Backtab, shift, &TMemoSource::BackTab);
        bind(Qt::Key_Z, ctrl, &TMemoSource::Undo);
        bind(Qt::Key_Backspace, alt, &TMemoSource::Undo);
        bind(Qt::Key_Z, ctrl | shift, &TMemoSource::Redo);
        bind(Qt::Key_C, ctrl, &TMemoSource::CopyToClipboard);
        bind(Qt::Key_Insert, ctrl, &TMemoSource::CopyToClipboard);
        bind(Qt::Key_X, ctrl, &TMemoSource::CutToClipboard);
        bind(Qt::Key_Delete, shift, &TMemoSource::CutToClipboard);
        bind(Qt::Key_V, ctrl, &TMemoSource::Paste);
        bind(Qt::Key_Insert, shift, &TMemoSource::Paste);
        bind(Qt::Key_A, ctrl, &TMemoSource::SelectAll);
        bind(Qt::Key_I, ctrl | shift, &TMemoSource::IndentBlock);
        bind(Qt::Key_U, ctrl | shift, &TMemoSource::UnindentBlock);
        bind(Qt::Key_D, ctrl, &TMemoSource::DuplicateSelection);
        bind(Qt::Key_F, ctrl, &TMemoSource::Find);
        bind(Qt::Key_R, ctrl, &TMemoSource::Replace);
        bind(Qt::Key_F3, none, &TMemoSource::SearchAgain);
        list.push_back({Qt::Key_Insert, none, [](TDCMemo&, TMemoSource&) { SetInsertMode(!InsertMode()); }});
        list.push_back({Qt::Key_J, ctrl, [](TDCMemo& view, TMemoSource&) { view.ExpandCodeTemplate(); }});
        // Digits 1 to 9 name bookmarks 1 to 9, and 0 names bookmark 10. The Ctrl+Shift entries
        // rely on TableKey to turn a shifted symbol back into its digit.
        for (int digit = 0; digit <= 9; ++digit) {
            const int number = digit == 0 ? 10 : digit;
            list.push_back({Qt::Key_0 + digit, ctrl, [number](TDCMemo& view, TMemoSource&) { view.GotoBookmark(number); }});
            list.push_back({Qt::Key_0 + digit, ctrl | shift, [number](TDCMemo& view, TMemoSource&) { view.ToggleBookmark(number); }});
        }
        // folding: Ctrl+Shift+[ and ], with the braces that Shift gives on most layouts; Alt+0
        // folds all, Alt+Shift+0 unfolds all, Alt+digit folds that level
        for (const int key : {Qt::Key_BracketLeft, Qt::Key_BraceLeft})
            list.push_back({key, ctrl | shift, [](TDCMemo& view, TMemoSource&) { view.FoldRegion(true); }});
        for (const int key : {Qt::Key_BracketRight, Qt::Key_BraceRight})
            list.push_back({key, ctrl | shift, [](TDCMemo& view, TMemoSource&) { view.FoldRegion(false); }});
        list.push_back({Qt::Key_0, alt, [](TDCMemo& view, TMemoSource&) { view.FoldAll(true); }});
        list.push_back({Qt::Key_0, alt | shift, [](TDCMemo& view, TMemoSource&) { view.FoldAll(false); }});
        // Starts at 1 because Alt+0 is already taken by the entry that folds all.
        for (int level = 1; level <= 9; ++level)
            list.push_back({Qt::Key_0 + level, alt, [level](TDCMemo& view, TMemoSource&) { view.FoldLevel(level); }});
        list.push_back({Qt::Key_B, ctrl, [](TDCMemo& view, TMemoSource&) { view.GotoMatchingBracket(); }});
        return list;
    }();
    return bindings;
}

// The empty test is needed because all_of is true for an empty text, which keys such as the arrows
// give. Tab is let in by name, as isPrint refuses control characters.
bool IsPrintable(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
}

} // namespace

std::vector<std::string> KeyMappingNames() { return {"Default"}; }

const std::vector<TKeyBinding>& KeyMapping(const std::string&) { return DefaultKeyMapping(); }

const TKeyBinding* FindKeyBinding(const std::vector<TKeyBinding>& mapping, int key, Qt::KeyboardModifiers modifiers)
{
    // Keys of the keypad match ordinary bindings once this bit is gone: Key_Left with
    // KeypadModifier finds the plain Left entry.
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    for (const TKeyBinding& binding : mapping) {
        // Such a binding is compared with the modifiers as they came, since the stripped ones
        // could never equal it. Ctrl with keypad Enter therefore finds nothing, and a binding
        // joining KeypadModifier with another modifier would never match.
        const bool keypadEnter = binding.Modifiers == Qt::KeypadModifier;
        if (binding.Key == key && (keypadEnter ? modifiers == binding.Modifiers : plain == binding.Modifiers))
            return &binding;
    }
    return nullptr;
}

int TableKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return event->key();
    // X key codes 10 to 19 are the digit row 1 to 9, 0
    constexpr quint32 firstDigitRowCode = 10, lastDigitRowCode = 19;
    const quint32 code = event->nativeScanCode();
    // Code 10 gives Key_1, 18 gives Key_9 and 19 gives Key_0. The platform is checked because scan
    // codes number keys differently elsewhere.
    if (code >= firstDigitRowCode && code <= lastDigitRowCode && QGuiApplication::platformName() == "xcb")
        return code == lastDigitRowCode ? Qt::Key_0 : Qt::Key_1 + int(code - firstDigitRowCode);
    // The position in the array is the digit: Key_ParenRight at 0 stands for 0, Key_Ampersand at 7
    // for 7. Reordering it would change which digit is found.
    static constexpr int shiftedDigits[] = {Qt::Key_ParenRight, Qt::Key_Exclam,     Qt::Key_At,       Qt::Key_NumberSign,
                                            Qt::Key_Dollar,     Qt::Key_Percent,    Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                            Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    const int* found = std::find(std::begin(shiftedDigits), std::end(shiftedDigits), event->key());
    // Keys that are not in the array, such as arrows or letters, pass through unchanged.
    return found == std::end(shiftedDigits) ? event->key() : Qt::Key_0 + int(found - std::begin(shiftedDigits));
}

bool IsTyping(const QKeyEvent* event, Qt::KeyboardModifiers modifiers)
{
    // Shift and KeypadModifier are left out, so capitals and keypad digits still count as typing.
    const Qt::KeyboardModifiers command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Needs exactly Ctrl and Alt; with Meta held as well the key is a command.
    const bool altGr = command == (Qt::ControlModifier | Qt::AltModifier);
    return (!command || altGr) && IsPrintable(event->text());
}

} // namespace memo
