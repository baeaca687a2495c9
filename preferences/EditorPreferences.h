#pragma once

#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <string>

// The editor preferences that all text windows share: typing and cursor behaviour, display
// options, tab stops, margin, font, background colour, key mapping, print options and the
// encoding of files that are not UTF-8.
namespace preferences {

class TTextEditorPreferences {
public:
    TTextEditorPreferences() { SetDefaults(); }
    TTextEditorPreferences(const TTextEditorPreferences&) = delete;

    // Every field to its default.
    void SetDefaults();
    // Every field of Source; of the font its colour, name, pitch, size and style.
    void Assign(const TTextEditorPreferences& Source);

    bool operator==(const TTextEditorPreferences&) const = default;

    bool InsertMode;
    bool AutoIndentMode;
    bool SmartTab;
    bool BackspaceUnindents;
    bool ShowLineNumbers;
    bool GroupUndo;
    bool CursorBeyondEOF;
    bool CursorBeyondEOL;  // true: the caret may go past the line's end
    bool PersistentBlocks;
    bool OverwriteBlocks;
    bool DoubleClickLine;
    bool FindTextAtCursor;
    bool UseSyntaxHighlighting;
    bool OverwriteCursorAsBlock;
    bool UseTabCharacter;
    bool CursorOnTabs;
    bool OptimalFill;
    bool DisableDragging;
    bool UseSpecialSymbols;
    int32_t BlockIndent;
    std::string TabStops;  // a short text: comma-separated columns
    graphics::TColor WindowColor;
    graphics::TFont Font;
    bool WordWrap;
    bool WrapAtMargin;
    bool VisibleMargin;
    int32_t MarginWidth;
    std::string KeyMapping;  // a short text; never stored
    bool PrintHeader;
    bool PrintLineNumbers;
    bool PrintSyntax;
    bool PrintInColour;
    bool ShowPrintProgress;
    bool WrapLinesForPrinting;
    double PrintIndent;  // inches
    // How a file that is not UTF-8 and has no byte-order mark is read: "Windows-1252" or "Latin-1".
    std::string FallbackEncoding;

private:
    TTextEditorPreferences& operator=(const TTextEditorPreferences&) = default;
};

// The module's one shared set, which exists from the module's start-up to its unload.
TTextEditorPreferences& SharedPreferences();
// Start-up and shut-down work of the module: create the shared set with the defaults,
// and free it.
void CreateSharedPreferences();
void FreeSharedPreferences();

} // namespace preferences
