#pragma once

#include <cstdint>

// Option sets and small values of the editor control pack.
namespace memo {

// A caret position: X is the column (tabs expanded, virtual space counted), Y the line,
// both 0-based.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Display options of the view (`TDCMemo::Options`).
enum TMemoOption : uint32_t {
    moDrawGutter = 1u << 0,
    moLineNumbersOnGutter = 1u << 1,
    moLineNumbers = 1u << 2,
    moThumbTracking = 1u << 3,
    moColorSyntax = 1u << 4,
    moDblClickLine = 1u << 5,
    moOverwriteCaret = 1u << 6,
    moDisableDrag = 1u << 7,
    moDrawSpecialSymbols = 1u << 8,
    moBreakWordAtMargin = 1u << 9,
    moDrawMargin = 1u << 10,
};
using TMemoOptions = uint32_t;

// Editing options of the text (`StringsOptions`).
enum TStringsOption : uint32_t {
    soAutoIndent = 1u << 0,
    soSmartTab = 1u << 1,
    soBackUnindents = 1u << 2,
    soGroupUndo = 1u << 3,
    soBeyondFileEnd = 1u << 4,
    soLimitEOL = 1u << 5,
    soPersistentBlocks = 1u << 6,
    soOverwriteBlocks = 1u << 7,
    soFindTextAtCursor = 1u << 8,
    soUseTabCharacter = 1u << 9,
    soCursorOnTabs = 1u << 10,
    soOptimalFill = 1u << 11,
    soKeepTabs = 1u << 12,               // inserted and pasted text keeps its tab characters
    soKeepTrailingBlanks = 1u << 13,     // the line end counts trailing blanks
    soCopyWithoutSelection = 1u << 14,   // cut and copy with nothing selected empty the clipboard
};
using TStringsOptions = uint32_t;

// Print options of the view (`PrintOptions`).
enum TPrintOption : uint32_t {
    poPrintHeader = 1u << 0,
    poLineNumbers = 1u << 1,
    poPrintSyntax = 1u << 2,
    poInColor = 1u << 3,
    poShowProgress = 1u << 4,
    poWrapLines = 1u << 5,
    poPrintSel = 1u << 6,
};
using TPrintOptions = uint32_t;

// Which kinds of block (selection) the view allows.
enum class TBlockOption : uint8_t { bkNone, bkStream, bkColumn, bkBoth };

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TBorderStyle : uint8_t { bsNone, bsSingle };

// Which of the view's own colours a text style changes: none.
enum class TUpdateMemoColors : uint8_t { mcNone };

// Bits of the state set that `OnStateChange` reports.
enum TMemoState : uint32_t {
    msCaretMoved = 1u << 0,
    msInsertModeChanged = 1u << 4,
    msCommandsChanged = 1u << 6,  // the view's own commands may be available otherwise
};
using TMemoStates = uint32_t;

// Caret movements shared by the move, select and column-select commands.
enum class TMovement : uint8_t {
    Left, Right, Up, Down, WordLeft, WordRight, LineStart, LineEnd,
    DocumentStart, DocumentEnd, PageUp, PageDown, WindowTop, WindowBottom,
};

// The bookmarks are numbered 1 to 10.
constexpr int32_t FirstBookmark = 1, LastBookmark = 10;

// The insert (true) or overwrite mode, one state for the whole process.
bool InsertMode();
void SetInsertMode(bool insert);

} // namespace memo
