/*
 * Builds one table of text-editing menu items and hands it out as a span, turns a key stroke into
 * the sequence a menu shows, and enters the keys in the host's short-cut table. The table is made
 * once, at the first request, and both the menus and the short cuts draw on it, so an item's key
 * and process are changed in one place. Fixed items come first, then the bookmark items, which are
 * made in two loops. An item whose key code is 0 still has its place in the table but gets no
 * short cut.
 */
#include "MenuCommands.h"

#include <Qt>

#include <string>
#include <vector>

namespace host {

namespace {

// The initialisers give the fields of TKeyStroke by position: key code, Alt, Shift, Ctrl. The
// flags are plain bools, so a swapped pair would compile and bind another key without a warning.
constexpr TKeyStroke Ctrl(int32_t Key) { return {Key, false, false, true}; }
constexpr TKeyStroke CtrlShift(int32_t Key) { return {Key, false, true, true}; }
constexpr TKeyStroke Plain(int32_t Key) { return {Key, false, false, false}; }
constexpr TKeyStroke Alt(int32_t Key) { return {Key, true, false, false}; }
constexpr TKeyStroke AltShift(int32_t Key) { return {Key, true, true, false}; }
// Marks an item without a key: KeySequenceOf and AddTextEditShortCuts both test for key code 0 and
// pass over it.
constexpr TKeyStroke NoKey{};

// Puts the whole list together, the fixed rows first and then the ten toggle and ten go-to
// bookmark rows. The order counts, because the main window keeps its actions in the order of this
// list and a new row moves the index of all rows after it.
std::vector<TMenuCommand> BuildCommands()
{
    using S = TCommandState;
    // Rows that stop after the key take the defaults of TMenuCommand: no state query and not
    // checkable. The word-wrap rows write out S::None only to reach the Checkable field behind it.
    // Several rows may share one process and differ in their parameter text, as the wrap and
    // encoding rows do.
    std::vector<TMenuCommand> commands = {
        {"EditMenu", "&Undo", "TextEdit:Undo", "", Ctrl(Qt::Key_Z), S::CanUndo},
        {"EditMenu", "&Redo", "TextEdit:Redo", "", Ctrl(Qt::Key_Y), S::CanRedo},
        {"EditMenu", "Cu&t", "TextEdit:CutToClipboard", "", Ctrl(Qt::Key_X), S::CanCut},
        {"EditMenu", "&Copy", "TextEdit:CopyToClipboard", "", Ctrl(Qt::Key_C), S::CanCopy},
        {"EditMenu", "&Paste", "TextEdit:Paste", "", Ctrl(Qt::Key_V), S::CanPaste},
        {"EditMenu", "Select &All", "TextEdit:SelectAll", "", Ctrl(Qt::Key_A)},
        {"EditMenu", "&Delete Line", "TextEdit:DeleteLine", "", Ctrl(Qt::Key_K)},
        {"EditMenu", "D&uplicate Selection", "TextEdit:DuplicateSelection", "", Ctrl(Qt::Key_D), S::CanCopy},
        {"EditMenu", "Upper C&ase", "TextEdit:UpperCaseSelection", "", Ctrl(Qt::Key_U), S::CanCopy},
        {"EditMenu", "&Lower Case", "TextEdit:LowerCaseSelection", "", CtrlShift(Qt::Key_U), S::CanCopy},
        {"EditMenu", "&Indent", "TextEdit:IndentBlock", "", Ctrl(Qt::Key_I), S::CanCopy},
        {"EditMenu", "U&nindent", "TextEdit:UnindentBlock", "", CtrlShift(Qt::Key_I), S::CanCopy},
        {"EditMenu", "&Quote", "TextEdit:QuoteSelection", "", CtrlShift(Qt::Key_Q), S::CanCopy},
        {"EditMenu", "Toggle Co&mment", "TextEdit:ToggleComment", "", Ctrl(Qt::Key_Slash)},
        {"SearchMenu", "&Find...", "TextEdit:Find", "", Ctrl(Qt::Key_F)},
        {"SearchMenu", "&Replace...", "TextEdit:Replace", "", Ctrl(Qt::Key_H)},
        {"SearchMenu", "Find &Again", "TextEdit:SearchAgain", "", Plain(Qt::Key_F3)},
        {"SearchMenu", "&Go to Line...", "TextEdit:GotoLineFromParams", "", Ctrl(Qt::Key_G)},
        {"SearchMenu", "Go to &Matching Bracket", "TextEdit:GotoMatchingBracket", "", Ctrl(Qt::Key_B)},
        {"FoldMenu", "&Fold Region", "TextEdit:FoldRegion", "", CtrlShift(Qt::Key_BracketLeft)},
        {"FoldMenu", "&Unfold Region", "TextEdit:UnfoldRegion", "", CtrlShift(Qt::Key_BracketRight)},
        {"FoldMenu", "Fold &All", "TextEdit:FoldAll", "", Alt(Qt::Key_0)},
        {"FoldMenu", "U&nfold All", "TextEdit:UnfoldAll", "", AltShift(Qt::Key_0)},
        {"FoldMenu", "Fold Level &1", "TextEdit:FoldLevel1", "", Alt(Qt::Key_1)},
        {"FoldMenu", "Fold Level &2", "TextEdit:FoldLevel2", "", Alt(Qt::Key_2)},
        {"FoldMenu", "Fold Level &3", "TextEdit:FoldLevel3", "", Alt(Qt::Key_3)},
        {"FoldMenu", "Fold Level &4", "TextEdit:FoldLevel4", "", Alt(Qt::Key_4)},
        {"ViewMenu", "&No Word Wrap", "TextEdit:SetWordWrapMode", "Limit=None", NoKey, S::None, true},
        {"ViewMenu", "Wrap at &Window", "TextEdit:SetWordWrapMode", "Limit=Window", NoKey, S::None, true},
        {"ViewMenu", "Wrap at &Margin", "TextEdit:SetWordWrapMode", "Limit=Margin", NoKey, S::None, true},
        {"ReopenEncodingMenu", "&UTF-8", "TextEdit:ReopenInEncoding", "Encoding=UTF-8", NoKey},
        {"ReopenEncodingMenu", "UTF-16 &LE", "TextEdit:ReopenInEncoding", "Encoding=UTF-16 LE", NoKey},
        {"ReopenEncodingMenu", "UTF-16 &BE", "TextEdit:ReopenInEncoding", "Encoding=UTF-16 BE", NoKey},
        {"ReopenEncodingMenu", "UTF-32 L&E", "TextEdit:ReopenInEncoding", "Encoding=UTF-32 LE", NoKey},
        {"ReopenEncodingMenu", "UTF-32 B&E", "TextEdit:ReopenInEncoding", "Encoding=UTF-32 BE", NoKey},
        {"ReopenEncodingMenu", "&Windows-1252", "TextEdit:ReopenInEncoding", "Encoding=Windows-1252", NoKey},
        {"ReopenEncodingMenu", "Latin-&1", "TextEdit:ReopenInEncoding", "Encoding=Latin-1", NoKey},
        {"SaveEncodingMenu", "&UTF-8", "TextEdit:SaveInEncoding", "Encoding=UTF-8", NoKey},
        {"SaveEncodingMenu", "UTF-8 with &BOM", "TextEdit:SaveInEncoding", "Encoding=UTF-8 with BOM", NoKey},
        {"SaveEncodingMenu", "UTF-16 &LE", "TextEdit:SaveInEncoding", "Encoding=UTF-16 LE with BOM", NoKey},
        {"SaveEncodingMenu", "UTF-16 B&E", "TextEdit:SaveInEncoding", "Encoding=UTF-16 BE with BOM", NoKey},
        {"SaveEncodingMenu", "UTF-32 LE", "TextEdit:SaveInEncoding", "Encoding=UTF-32 LE with BOM", NoKey},
        {"SaveEncodingMenu", "UTF-32 BE", "TextEdit:SaveInEncoding", "Encoding=UTF-32 BE with BOM", NoKey},
        {"SaveEncodingMenu", "&Windows-1252", "TextEdit:SaveInEncoding", "Encoding=Windows-1252", NoKey},
        {"SaveEncodingMenu", "Latin-&1", "TextEdit:SaveInEncoding", "Encoding=Latin-1", NoKey},
        {"ToolsMenu", "&Preferences...", "TextEdit:EditPreferences", "", NoKey},
        {"ToolsMenu", "&Language Setup...", "TextEdit:SetupLanguage", "", NoKey},
        {"ToolsMenu", "Edit Syntax &Scheme...", "TextEdit:EditSyntaxScheme", "", NoKey},
        {"ToolsMenu", "&Expand Code Template", "TextEdit:ExpandCodeTemplate", "", Ctrl(Qt::Key_J)},
    };
    // Bookmarks: Ctrl+Shift+digit toggles, Ctrl+digit goes to; 0 is bookmark 10.
    static const char* const ToggleTexts[] = {"Toggle Bookmark &1", "Toggle Bookmark &2", "Toggle Bookmark &3",
        "Toggle Bookmark &4", "Toggle Bookmark &5", "Toggle Bookmark &6", "Toggle Bookmark &7",
        "Toggle Bookmark &8", "Toggle Bookmark &9", "Toggle Bookmark 1&0"};
    static const char* const GotoTexts[] = {"Go to Bookmark &1", "Go to Bookmark &2", "Go to Bookmark &3",
        "Go to Bookmark &4", "Go to Bookmark &5", "Go to Bookmark &6", "Go to Bookmark &7",
        "Go to Bookmark &8", "Go to Bookmark &9", "Go to Bookmark 1&0"};
    // The text and process arrays are read with the same index, where entry i belongs to bookmark
    // i + 1, so they must keep the same length and order. The names are spelled out as literals
    // because TMenuCommand holds bare pointers: a string joined inside the loop would be gone when
    // the menu reads it.
    static const char* const ToggleProcesses[] = {"TextEdit:ToggleBookmark1", "TextEdit:ToggleBookmark2",
        "TextEdit:ToggleBookmark3", "TextEdit:ToggleBookmark4", "TextEdit:ToggleBookmark5",
        "TextEdit:ToggleBookmark6", "TextEdit:ToggleBookmark7", "TextEdit:ToggleBookmark8",
        "TextEdit:ToggleBookmark9", "TextEdit:ToggleBookmark10"};
    static const char* const GotoProcesses[] = {"TextEdit:GotoBookmark1", "TextEdit:GotoBookmark2",
        "TextEdit:GotoBookmark3", "TextEdit:GotoBookmark4", "TextEdit:GotoBookmark5",
        "TextEdit:GotoBookmark6", "TextEdit:GotoBookmark7", "TextEdit:GotoBookmark8",
        "TextEdit:GotoBookmark9", "TextEdit:GotoBookmark10"};
    for (int i = 0; i < 10; ++i) {
        // The remainder puts bookmark 10 on the 0 key: i = 0 gives Key_1, i = 8 gives Key_9, and i
        // = 9 gives 10 % 10 = 0, so Key_0. This relies on Qt numbering its digit keys in sequence.
        const int32_t key = Qt::Key_0 + (i + 1) % 10;
        commands.push_back({"ToggleBookmarkMenu", ToggleTexts[i], ToggleProcesses[i], "", CtrlShift(key)});
    }
    // A second loop rather than one shared loop keeps all toggle rows ahead of all go-to rows in
    // the list. The digits map as above, here with Ctrl alone.
    for (int i = 0; i < 10; ++i) {
        const int32_t key = Qt::Key_0 + (i + 1) % 10;
        commands.push_back({"GotoBookmarkMenu", GotoTexts[i], GotoProcesses[i], "", Ctrl(key)});
    }
    return commands;
}

} // namespace

std::span<const TMenuCommand> MenuCommands()
{
    // Built at the first call and kept until the program ends. The returned span points into this
    // vector, so the vector must not grow or be rebuilt after that.
    static const std::vector<TMenuCommand> commands = BuildCommands();
    return commands;
}

QKeySequence KeySequenceOf(const TKeyStroke& Key)
{
    // An empty sequence stands for no short cut; without this test a stroke with no key would go
    // on to be built from a zero code.
    if (Key.KeyCode == 0)
        return {};
    // Qt's modifier flags lie in bits above the key codes, so they can be joined with OR and the
    // key stays intact. Ctrl+Shift+U becomes 0x04000000 | 0x02000000 | 0x55 = 0x06000055.
    int modifiers = 0;
    if (Key.Ctrl)
        modifiers |= Qt::CTRL;
    if (Key.Shift)
        modifiers |= Qt::SHIFT;
    if (Key.Alt)
        modifiers |= Qt::ALT;
    return QKeySequence(modifiers | Key.KeyCode);
}

void AddTextEditShortCuts(TUIServices& Services)
{
    // Only the key and the process are passed on, not the parameter text. That works because the
    // rows with parameters all have NoKey; a key given to a wrap or encoding row would enter the
    // table without its parameter.
    for (const TMenuCommand& command : MenuCommands())
        if (command.Key.KeyCode != 0)
            Services.AddShortCut(command.Key, command.Process);
    // With Shift held, X reports the digit keys as the symbols above them; on a US layout
    // Ctrl+Shift+1 arrives as Ctrl+Shift+"!". Those toggle the bookmarks too.
    static constexpr int32_t ShiftedDigits[] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,
        Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand,
        Qt::Key_Asterisk, Qt::Key_ParenLeft};
    // The symbols are indexed by the digit printed on the key, not by the bookmark: index 1 is the
    // exclamation mark and toggles bookmark 1, while index 0 is the right parenthesis and toggles
    // bookmark 10. The flags are again Alt off, Shift on, Ctrl on.
    for (int digit = 0; digit <= 9; ++digit)
        Services.AddShortCut({ShiftedDigits[digit], false, true, true},
                             "TextEdit:ToggleBookmark" + std::to_string(digit == 0 ? 10 : digit));
}

} // namespace host
