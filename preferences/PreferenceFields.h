#pragma once

#include "preferences/EditorPreferences.h"

#include <cstdint>
#include <string>
#include <variant>

// The preferences as the settings file stores them and the preferences dialog shows them:
// one row a preference, with its key and, for a boolean that the dialog has a check box for,
// the box's name.
namespace preferences {

using TPreferenceField = std::variant<bool TTextEditorPreferences::*, int32_t TTextEditorPreferences::*,
                                      std::string TTextEditorPreferences::*,
                                      graphics::TColor TTextEditorPreferences::*,
                                      double TTextEditorPreferences::*>;

struct TPreferenceEntry {
    const char* Key;
    TPreferenceField Field;
    const char* Check = nullptr;
};

// Keys 1 to 34 of "Text Preferences", in the order in which they are written and read;
// the font's keys follow them.
inline constexpr TPreferenceEntry PreferenceFields[] = {
    {"InsertMode", &TTextEditorPreferences::InsertMode, "InsertModeCheck"},
    {"AutoIndentMode", &TTextEditorPreferences::AutoIndentMode, "AutoIndentCheck"},
    {"SmartTab", &TTextEditorPreferences::SmartTab, "SmartTabCheck"},
    {"BackspaceUnindents", &TTextEditorPreferences::BackspaceUnindents, "BackspaceUnindentsCheck"},
    {"ShowLineNumbers", &TTextEditorPreferences::ShowLineNumbers, "ShowLineNumbersCheck"},
    {"GroupUndo", &TTextEditorPreferences::GroupUndo, "GroupUndoCheck"},
    {"CursorBeyondEOF", &TTextEditorPreferences::CursorBeyondEOF, "CursorBeyondEOFCheck"},
    {"CursorBeyondEOL", &TTextEditorPreferences::CursorBeyondEOL, "CursorBeyondEOLCheck"},
    {"PersistentBlocks", &TTextEditorPreferences::PersistentBlocks, "PersistentBlocksCheck"},
    {"OverwriteBlocks", &TTextEditorPreferences::OverwriteBlocks, "OverwriteBlocksCheck"},
    {"DoubleClickLine", &TTextEditorPreferences::DoubleClickLine, "DoubleClickLineCheck"},
    {"FindTextAtCursor", &TTextEditorPreferences::FindTextAtCursor, "FindTextAtCursorCheck"},
    // The key's spelling is kept on purpose: settings files carry it.
    {"UnseSyntaxHighlighting", &TTextEditorPreferences::UseSyntaxHighlighting, "UseSyntaxHighlightCheck"},
    {"OverwriteCursorAsBlock", &TTextEditorPreferences::OverwriteCursorAsBlock, "OverwriteCursorCheck"},
    {"UseTabCharacter", &TTextEditorPreferences::UseTabCharacter, "UseTabCheck"},
    {"CursorOnTabs", &TTextEditorPreferences::CursorOnTabs, "CursorOnTabsCheck"},
    {"OptimalFill", &TTextEditorPreferences::OptimalFill, "OptimalFillCheck"},
    {"DisableDragging", &TTextEditorPreferences::DisableDragging, "DisableDraggingCheck"},
    {"UseSpecialSymbols", &TTextEditorPreferences::UseSpecialSymbols, "UseSpecialSymbolsCheck"},
    {"WindowColor", &TTextEditorPreferences::WindowColor},
    {"BlockIndent", &TTextEditorPreferences::BlockIndent},
    {"TabStops", &TTextEditorPreferences::TabStops},
    {"WordWrap", &TTextEditorPreferences::WordWrap, "WrapCheck"},
    {"WrapAtMargin", &TTextEditorPreferences::WrapAtMargin},
    {"VisibleMargin", &TTextEditorPreferences::VisibleMargin, "VisibleMarginCheck"},
    {"MarginWidth", &TTextEditorPreferences::MarginWidth},
    {"PrintHeader", &TTextEditorPreferences::PrintHeader},
    {"PrintLineNumbers", &TTextEditorPreferences::PrintLineNumbers},
    {"PrintSyntax", &TTextEditorPreferences::PrintSyntax},
    {"PrintInColour", &TTextEditorPreferences::PrintInColour},
    {"ShowPrintProgress", &TTextEditorPreferences::ShowPrintProgress},
    {"WrapLinesForPrinting", &TTextEditorPreferences::WrapLinesForPrinting},
    {"PrintIndent", &TTextEditorPreferences::PrintIndent},
    {"FallbackEncoding", &TTextEditorPreferences::FallbackEncoding},
};

} // namespace preferences
