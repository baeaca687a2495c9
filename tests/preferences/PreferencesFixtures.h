/*
 * Builds the counterpart of a default preferences object for round-trip tests: flags are flipped
 * from what they hold, while the other fields get fixed values, so the object passed in should
 * hold the defaults.
 */
#pragma once

#include "preferences/EditorPreferences.h"

// Gives every stored field a value other than its default.
inline void ChangeEveryField(preferences::TTextEditorPreferences& p)
{
    // Flipping depends on the incoming value: a second call on the same object would put the flags
    // back where they started.
    p.InsertMode = !p.InsertMode;
    p.AutoIndentMode = !p.AutoIndentMode;
    p.SmartTab = !p.SmartTab;
    p.BackspaceUnindents = !p.BackspaceUnindents;
    p.ShowLineNumbers = !p.ShowLineNumbers;
    p.GroupUndo = !p.GroupUndo;
    p.CursorBeyondEOF = !p.CursorBeyondEOF;
    p.CursorBeyondEOL = !p.CursorBeyondEOL;
    p.PersistentBlocks = !p.PersistentBlocks;
    p.OverwriteBlocks = !p.OverwriteBlocks;
    p.DoubleClickLine = !p.DoubleClickLine;
    p.FindTextAtCursor = !p.FindTextAtCursor;
    p.UseSyntaxHighlighting = !p.UseSyntaxHighlighting;
    p.OverwriteCursorAsBlock = !p.OverwriteCursorAsBlock;
    p.UseTabCharacter = !p.UseTabCharacter;
    p.CursorOnTabs = !p.CursorOnTabs;
    p.OptimalFill = !p.OptimalFill;
    p.DisableDragging = !p.DisableDragging;
    p.UseSpecialSymbols = !p.UseSpecialSymbols;
    // Negative, so that the sign has to survive the file as well.
    p.BlockIndent = -4;
    p.TabStops = "2,9,17";
    p.WindowColor = graphics::clNavy;
    p.Font.Name = "DejaVu Sans Mono";
    p.Font.SetSize(13);
    p.Font.Color = graphics::RGB(1, 2, 3);
    p.Font.Pitch = graphics::TFontPitch::fpFixed;
    p.Font.Style = graphics::fsBold | graphics::fsItalic | graphics::fsUnderline
        | graphics::fsStrikeOut;
    p.WordWrap = !p.WordWrap;
    p.WrapAtMargin = !p.WrapAtMargin;
    p.VisibleMargin = !p.VisibleMargin;
    p.MarginWidth = 132;
    p.PrintHeader = !p.PrintHeader;
    p.PrintLineNumbers = !p.PrintLineNumbers;
    p.PrintSyntax = !p.PrintSyntax;
    p.PrintInColour = !p.PrintInColour;
    p.ShowPrintProgress = !p.ShowPrintProgress;
    p.WrapLinesForPrinting = !p.WrapLinesForPrinting;
    // Reals are stored with two decimals, so 0.75 comes back exactly; 0.755 would not.
    p.PrintIndent = 0.75;
    p.FallbackEncoding = "Latin-1";
}
