/*
 * Sets, copies and shares the editor's preferences. One heap object serves as the shared set:
 * CreateSharedPreferences must run before SharedPreferences is called, and references obtained
 * from it end with FreeSharedPreferences.
 */
#include "preferences/EditorPreferences.h"

#include <cassert>
#include <utility>

namespace preferences {

void TTextEditorPreferences::SetDefaults()
{
    // The constructor relies on this function to fill the plain fields, which have no initialisers
    // of their own; a new one needs a line here or it starts with an indeterminate value.
    // Font.Charset is left alone.
    InsertMode = true;
    AutoIndentMode = true;
    SmartTab = false;
    BackspaceUnindents = true;
    ShowLineNumbers = false;
    GroupUndo = true;
    CursorBeyondEOF = true;
    CursorBeyondEOL = true;
    PersistentBlocks = false;
    OverwriteBlocks = true;
    DoubleClickLine = false;
    FindTextAtCursor = false;
    UseSyntaxHighlighting = true;
    OverwriteCursorAsBlock = false;
    UseTabCharacter = false;
    CursorOnTabs = false;
    OptimalFill = false;
    DisableDragging = false;
    UseSpecialSymbols = false;
    BlockIndent = 1;
    TabStops = "4,7";
    WindowColor = graphics::RGB(255, 255, 232);
    Font.Color = graphics::clWindowText;
    Font.Name = "Courier New";
    Font.Pitch = graphics::TFontPitch::fpDefault;
    Font.SetSize(10);
    Font.Style = 0;
    WordWrap = false;
    WrapAtMargin = false;
    VisibleMargin = false;
    MarginWidth = 80;
    KeyMapping = "Default";
    PrintHeader = true;
    PrintLineNumbers = false;
    PrintSyntax = true;
    PrintInColour = false;
    ShowPrintProgress = true;
    WrapLinesForPrinting = false;
    PrintIndent = 0;
    FallbackEncoding = "Windows-1252";
}

void TTextEditorPreferences::Assign(const TTextEditorPreferences& Source)
{
    // Saved first because the memberwise assignment below overwrites the whole font, charset
    // included.
    const uint8_t charset = Font.Charset;  // the one font property that is not copied
    *this = Source;
    Font.Charset = charset;
}

namespace {
// Trivially destructible, so that no static destructor runs before the unit's shut-down.
constinit TTextEditorPreferences* Shared = nullptr;
}

TTextEditorPreferences& SharedPreferences()
{
    assert(Shared && "the shared preferences exist from start-up to unload");
    return *Shared;
}

void CreateSharedPreferences()
{
    // A second call keeps the existing set and its values.
    if (!Shared)
        Shared = new TTextEditorPreferences;
}

// The pointer is cleared as the object goes, so a repeated call deletes null, which does nothing,
// and a later create builds a new set.
void FreeSharedPreferences() { delete std::exchange(Shared, nullptr); }

} // namespace preferences
