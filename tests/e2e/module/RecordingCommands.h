/*
 * Stands in for a text document's command handling by writing down which command was called
 * instead of doing it. The template adds the command interface on top of a given base class and
 * inherits the constructors, so a document class can derive from it unchanged. Commands go through
 * Record, which appends a line to the shared log with any parameter text and its capacity; state
 * queries go through Query, which logs the name and fills two of the output values. No state is
 * kept between calls except the log, so commands may arrive in any order.
 */
#pragma once

#include "host_runtime/InterfacedObject.h"

#include <string>

// Where the commands are recorded, one a line: the name, and the parameter text and its
// capacity when there is one.
std::string& CommandLog();

// The command surface of a text document, every command recording its name; the state
// queries answer true.
template <typename Base>
class TRecordingCommands : public rt::TImplements<Base, ITextEditorCommands> {
public:
    using rt::TImplements<Base, ITextEditorCommands>::TImplements;

    // Each override hands its own name to Record as a literal, along with the untouched Params and
    // Size. The literal is typed by hand, so renaming a method means changing both places:
    // "override" makes the compiler reject a method that no longer matches the interface, but
    // nothing checks the string, and the routing tests compare it letter by letter.
    void DeleteSelection(char* Params, int32_t Size) override { Record("DeleteSelection", Params, Size); }
    // The bookmark number is part of the command name, not a parameter, so every number needs its
    // own method. Their order here has no effect on callers, because dispatch follows the
    // interface's declaration. "ClearBookmark1" is a prefix of "ClearBookmark10", and the newline
    // that ends each log line is what keeps the two apart.
    void ClearBookmark1(char* Params, int32_t Size) override { Record("ClearBookmark1", Params, Size); }
    void ClearBookmark10(char* Params, int32_t Size) override { Record("ClearBookmark10", Params, Size); }
    void ClearBookmark2(char* Params, int32_t Size) override { Record("ClearBookmark2", Params, Size); }
    void ClearBookmark3(char* Params, int32_t Size) override { Record("ClearBookmark3", Params, Size); }
    void ClearBookmark4(char* Params, int32_t Size) override { Record("ClearBookmark4", Params, Size); }
    void ClearBookmark5(char* Params, int32_t Size) override { Record("ClearBookmark5", Params, Size); }
    void ClearBookmark6(char* Params, int32_t Size) override { Record("ClearBookmark6", Params, Size); }
    void ClearBookmark7(char* Params, int32_t Size) override { Record("ClearBookmark7", Params, Size); }
    void ClearBookmark8(char* Params, int32_t Size) override { Record("ClearBookmark8", Params, Size); }
    void ClearBookmark9(char* Params, int32_t Size) override { Record("ClearBookmark9", Params, Size); }
    void CopyToClipboard(char* Params, int32_t Size) override { Record("CopyToClipboard", Params, Size); }
    // Nothing is written back into Params, here or in the other commands: Record takes it as
    // const, so the caller finds its buffer as it was, even after a command whose name suggests an
    // answer.
    void GetCrossProbeTarget(char* Params, int32_t Size) override { Record("GetCrossProbeTarget", Params, Size); }
    void ReceiveCrossProbe(char* Params, int32_t Size) override { Record("ReceiveCrossProbe", Params, Size); }
    void CutToClipboard(char* Params, int32_t Size) override { Record("CutToClipboard", Params, Size); }
    // The deleting commands change no text and need no selection or caret, so they can be called
    // on a document without content.
    void DeleteChar(char* Params, int32_t Size) override { Record("DeleteChar", Params, Size); }
    void DeleteCharBack(char* Params, int32_t Size) override { Record("DeleteCharBack", Params, Size); }
    void DeleteLine(char* Params, int32_t Size) override { Record("DeleteLine", Params, Size); }
    void DeleteWordLeft(char* Params, int32_t Size) override { Record("DeleteWordLeft", Params, Size); }
    void DeleteToLineEnd(char* Params, int32_t Size) override { Record("DeleteToLineEnd", Params, Size); }
    void DeleteWordRight(char* Params, int32_t Size) override { Record("DeleteWordRight", Params, Size); }
    void DuplicateSelection(char* Params, int32_t Size) override { Record("DuplicateSelection", Params, Size); }
    void EditSyntaxScheme(char* Params, int32_t Size) override { Record("EditSyntaxScheme", Params, Size); }
    // The parameter text is logged, not interpreted: no other command is run from it, and the line
    // carries the name ProcessCommand itself.
    void ProcessCommand(char* Params, int32_t Size) override { Record("ProcessCommand", Params, Size); }
    // The column variants share their endings with the plain Select commands, which are mixed in
    // among them below. The prefix in the literal is all that tells the two families apart in the
    // log, so a copied line with a stale string would report the wrong one.
    void ColumnSelectPageDown(char* Params, int32_t Size) override { Record("ColumnSelectPageDown", Params, Size); }
    void ColumnSelectPageUp(char* Params, int32_t Size) override { Record("ColumnSelectPageUp", Params, Size); }
    void ColumnSelectWordLeft(char* Params, int32_t Size) override { Record("ColumnSelectWordLeft", Params, Size); }
    void ColumnSelectWordRight(char* Params, int32_t Size) override { Record("ColumnSelectWordRight", Params, Size); }
    void ColumnSelectWindowBottom(char* Params, int32_t Size) override { Record("ColumnSelectWindowBottom", Params, Size); }
    void ColumnSelectDocumentStart(char* Params, int32_t Size) override { Record("ColumnSelectDocumentStart", Params, Size); }
    void ColumnSelectDocumentEnd(char* Params, int32_t Size) override { Record("ColumnSelectDocumentEnd", Params, Size); }
    void ColumnSelectLineStart(char* Params, int32_t Size) override { Record("ColumnSelectLineStart", Params, Size); }
    void ColumnSelectLineEnd(char* Params, int32_t Size) override { Record("ColumnSelectLineEnd", Params, Size); }
    void ColumnSelectWindowTop(char* Params, int32_t Size) override { Record("ColumnSelectWindowTop", Params, Size); }
    void SelectLeft(char* Params, int32_t Size) override { Record("SelectLeft", Params, Size); }
    void SelectWordLeft(char* Params, int32_t Size) override { Record("SelectWordLeft", Params, Size); }
    void ColumnSelectDown(char* Params, int32_t Size) override { Record("ColumnSelectDown", Params, Size); }
    void ColumnSelectLeft(char* Params, int32_t Size) override { Record("ColumnSelectLeft", Params, Size); }
    void ColumnSelectRight(char* Params, int32_t Size) override { Record("ColumnSelectRight", Params, Size); }
    void ColumnSelectUp(char* Params, int32_t Size) override { Record("ColumnSelectUp", Params, Size); }
    void SelectPageDown(char* Params, int32_t Size) override { Record("SelectPageDown", Params, Size); }
    void SelectRight(char* Params, int32_t Size) override { Record("SelectRight", Params, Size); }
    void SelectWordRight(char* Params, int32_t Size) override { Record("SelectWordRight", Params, Size); }
    void SelectDocumentStart(char* Params, int32_t Size) override { Record("SelectDocumentStart", Params, Size); }
    void SelectLineStart(char* Params, int32_t Size) override { Record("SelectLineStart", Params, Size); }
    void SelectWindowBottom(char* Params, int32_t Size) override { Record("SelectWindowBottom", Params, Size); }
    void SelectDocumentEnd(char* Params, int32_t Size) override { Record("SelectDocumentEnd", Params, Size); }
    void SelectLineEnd(char* Params, int32_t Size) override { Record("SelectLineEnd", Params, Size); }
    void SelectPageUp(char* Params, int32_t Size) override { Record("SelectPageUp", Params, Size); }
    void SelectDown(char* Params, int32_t Size) override { Record("SelectDown", Params, Size); }
    void SelectUp(char* Params, int32_t Size) override { Record("SelectUp", Params, Size); }
    void SelectWindowTop(char* Params, int32_t Size) override { Record("SelectWindowTop", Params, Size); }
    // SearchAgain does not depend on an earlier Find; each call yields its own line whatever came
    // before.
    void Find(char* Params, int32_t Size) override { Record("Find", Params, Size); }
    void Replace(char* Params, int32_t Size) override { Record("Replace", Params, Size); }
    void SearchAgain(char* Params, int32_t Size) override { Record("SearchAgain", Params, Size); }
    // With the text "LineNumber=4" in a buffer of 300 bytes, the log gains "TransferText
    // LineNumber=4 (300)" and a newline.
    void TransferText(char* Params, int32_t Size) override { Record("TransferText", Params, Size); }
    // No line number is parsed out of the parameters, so malformed text is logged just like valid
    // text.
    void GotoLineFromParams(char* Params, int32_t Size) override { Record("GotoLineFromParams", Params, Size); }
    void IndentBlock(char* Params, int32_t Size) override { Record("IndentBlock", Params, Size); }
    void BreakLine(char* Params, int32_t Size) override { Record("BreakLine", Params, Size); }
    void NewLine(char* Params, int32_t Size) override { Record("NewLine", Params, Size); }
    void BackTab(char* Params, int32_t Size) override { Record("BackTab", Params, Size); }
    void Tab(char* Params, int32_t Size) override { Record("Tab", Params, Size); }
    void InsertText(char* Params, int32_t Size) override { Record("InsertText", Params, Size); }
    // Works without a bookmark having been set, since none of the bookmark commands stores a
    // position.
    void GotoBookmark1(char* Params, int32_t Size) override { Record("GotoBookmark1", Params, Size); }
    void GotoBookmark10(char* Params, int32_t Size) override { Record("GotoBookmark10", Params, Size); }
    void GotoBookmark2(char* Params, int32_t Size) override { Record("GotoBookmark2", Params, Size); }
    void GotoBookmark3(char* Params, int32_t Size) override { Record("GotoBookmark3", Params, Size); }
    void GotoBookmark4(char* Params, int32_t Size) override { Record("GotoBookmark4", Params, Size); }
    void GotoBookmark5(char* Params, int32_t Size) override { Record("GotoBookmark5", Params, Size); }
    void GotoBookmark6(char* Params, int32_t Size) override { Record("GotoBookmark6", Params, Size); }
    void GotoBookmark7(char* Params, int32_t Size) override { Record("GotoBookmark7", Params, Size); }
    void GotoBookmark8(char* Params, int32_t Size) override { Record("GotoBookmark8", Params, Size); }
    void GotoBookmark9(char* Params, int32_t Size) override { Record("GotoBookmark9", Params, Size); }
    void ShowHelpOnWord(char* Params, int32_t Size) override { Record("ShowHelpOnWord", Params, Size); }
    // The host reaches this through the process "TextEdit:JumpToLineFromPanel"; the log shows the
    // method's name, not the process's, which is how a test can tell that the mapping took place.
    void JumpToFoundInstance(char* Params, int32_t Size) override { Record("JumpToFoundInstance", Params, Size); }
    void CaretDown(char* Params, int32_t Size) override { Record("CaretDown", Params, Size); }
    void CaretLeft(char* Params, int32_t Size) override { Record("CaretLeft", Params, Size); }
    void CaretWordLeft(char* Params, int32_t Size) override { Record("CaretWordLeft", Params, Size); }
    void CaretRight(char* Params, int32_t Size) override { Record("CaretRight", Params, Size); }
    void CaretWordRight(char* Params, int32_t Size) override { Record("CaretWordRight", Params, Size); }
    void CaretLineStart(char* Params, int32_t Size) override { Record("CaretLineStart", Params, Size); }
    void CaretDocumentEnd(char* Params, int32_t Size) override { Record("CaretDocumentEnd", Params, Size); }
    void CaretWindowBottom(char* Params, int32_t Size) override { Record("CaretWindowBottom", Params, Size); }
    void CaretLineEnd(char* Params, int32_t Size) override { Record("CaretLineEnd", Params, Size); }
    void CaretTextEnd(char* Params, int32_t Size) override { Record("CaretTextEnd", Params, Size); }
    void CaretDocumentStart(char* Params, int32_t Size) override { Record("CaretDocumentStart", Params, Size); }
    void CaretWindowTop(char* Params, int32_t Size) override { Record("CaretWindowTop", Params, Size); }
    void CaretUp(char* Params, int32_t Size) override { Record("CaretUp", Params, Size); }
    void OpenFileAtCursor(char* Params, int32_t Size) override { Record("OpenFileAtCursor", Params, Size); }
    void CaretPageDown(char* Params, int32_t Size) override { Record("CaretPageDown", Params, Size); }
    void CaretPageUp(char* Params, int32_t Size) override { Record("CaretPageUp", Params, Size); }
    // Neither the clipboard nor a printer is touched by these commands, so a test can run them
    // without preparing either.
    void Paste(char* Params, int32_t Size) override { Record("Paste", Params, Size); }
    void PrintDirect(char* Params, int32_t Size) override { Record("PrintDirect", Params, Size); }
    void QuoteSelection(char* Params, int32_t Size) override { Record("QuoteSelection", Params, Size); }
    // The call is logged before the null return, so it leaves a trace even though no widget is
    // ever supplied. A caller must cope with a null window.
    QWidget* GetWindow(char* Params, int32_t Size) override { Record("GetWindow", Params, Size); return nullptr; }
    void Redo(char* Params, int32_t Size) override { Record("Redo", Params, Size); }
    // Unlike most commands this one has a result. It reports ProtocolTrue each time, without
    // reading a file, so the failure path of a caller cannot be exercised with it.
    int32_t Reload(char* Params, int32_t Size) override { Record("Reload", Params, Size); return ProtocolTrue; }
    void ScrollDown(char* Params, int32_t Size) override { Record("ScrollDown", Params, Size); }
    void ScrollUp(char* Params, int32_t Size) override { Record("ScrollUp", Params, Size); }
    void SelectAll(char* Params, int32_t Size) override { Record("SelectAll", Params, Size); }
    void SelectLine(char* Params, int32_t Size) override { Record("SelectLine", Params, Size); }
    void SelectWord(char* Params, int32_t Size) override { Record("SelectWord", Params, Size); }
    // Recorded like the others, so that a call would show up in the log; the routing test expects
    // the matching process name to be refused and the log to stay empty.
    void Reserved(char* Params, int32_t Size) override { Record("Reserved", Params, Size); }
    // No on or off state is held: two calls give two identical lines, and a later Goto or Clear is
    // not affected.
    void ToggleBookmark1(char* Params, int32_t Size) override { Record("ToggleBookmark1", Params, Size); }
    void ToggleBookmark10(char* Params, int32_t Size) override { Record("ToggleBookmark10", Params, Size); }
    void ToggleBookmark2(char* Params, int32_t Size) override { Record("ToggleBookmark2", Params, Size); }
    void ToggleBookmark3(char* Params, int32_t Size) override { Record("ToggleBookmark3", Params, Size); }
    void ToggleBookmark4(char* Params, int32_t Size) override { Record("ToggleBookmark4", Params, Size); }
    void ToggleBookmark5(char* Params, int32_t Size) override { Record("ToggleBookmark5", Params, Size); }
    void ToggleBookmark6(char* Params, int32_t Size) override { Record("ToggleBookmark6", Params, Size); }
    void ToggleBookmark7(char* Params, int32_t Size) override { Record("ToggleBookmark7", Params, Size); }
    void ToggleBookmark8(char* Params, int32_t Size) override { Record("ToggleBookmark8", Params, Size); }
    void ToggleBookmark9(char* Params, int32_t Size) override { Record("ToggleBookmark9", Params, Size); }
    void LowerCaseSelection(char* Params, int32_t Size) override { Record("LowerCaseSelection", Params, Size); }
    void UpperCaseSelection(char* Params, int32_t Size) override { Record("UpperCaseSelection", Params, Size); }
    void SetLineFromParams(char* Params, int32_t Size) override { Record("SetLineFromParams", Params, Size); }
    // Reached through the process "TextEdit:SetupPreferences", whereas SetupLanguage below has a
    // process of the same name.
    void EditPreferences(char* Params, int32_t Size) override { Record("EditPreferences", Params, Size); }
    void Print(char* Params, int32_t Size) override { Record("Print", Params, Size); }
    void SetupLanguage(char* Params, int32_t Size) override { Record("SetupLanguage", Params, Size); }
    void LowerCaseWord(char* Params, int32_t Size) override { Record("LowerCaseWord", Params, Size); }
    void UpperCaseWord(char* Params, int32_t Size) override { Record("UpperCaseWord", Params, Size); }
    // The process "TextEdit:ShowCodeTemplates" ends up here.
    void ExpandCodeTemplate(char* Params, int32_t Size) override { Record("ExpandCodeTemplate", Params, Size); }
    void ToggleAutoIndent(char* Params, int32_t Size) override { Record("ToggleAutoIndent", Params, Size); }
    void ToggleInsertMode(char* Params, int32_t Size) override { Record("ToggleInsertMode", Params, Size); }
    void Undo(char* Params, int32_t Size) override { Record("Undo", Params, Size); }
    void UnindentBlock(char* Params, int32_t Size) override { Record("UnindentBlock", Params, Size); }
    // The process "TextEdit:UpdateFoundInstanceList" ends up here. The variant with history logs a
    // longer name, so an exact comparison tells which of the two ran.
    void RefreshFoundInstances(char* Params, int32_t Size) override { Record("RefreshFoundInstances", Params, Size); }
    void RefreshBookmarkIndicators(char* Params, int32_t Size) override { Record("RefreshBookmarkIndicators", Params, Size); }
    void RefreshFoundInstancesWithHistory(char* Params, int32_t Size) override { Record("RefreshFoundInstancesWithHistory", Params, Size); }
    // Has no influence on IsWordWrapMode, which answers true whether or not this was called.
    void SetWordWrapMode(char* Params, int32_t Size) override { Record("SetWordWrapMode", Params, Size); }
    QWidget* GetWindow2(char* Params, int32_t Size) override { Record("GetWindow2", Params, Size); return nullptr; }
    // The queries leave the parameter text out of the log, and the three unnamed outputs between
    // Value2 and Value6 are not written. A caller that reads those must set them beforehand.
    void CanCopy(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("CanCopy", Value2, Value6); }
    void CanPaste(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("CanPaste", Value2, Value6); }
    void CanCut(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("CanCut", Value2, Value6); }
    void CanUndo(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("CanUndo", Value2, Value6); }
    void CanRedo(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("CanRedo", Value2, Value6); }
    void IsWordWrapMode(char* Params, int32_t* Value2, int32_t*, int32_t*, int32_t*, int32_t* Value6) override { Query("IsWordWrapMode", Value2, Value6); }

private:
    // Params may be null but otherwise must end in a zero byte, because it is read as a C string;
    // Size is only printed and does not limit the reading.
    void Record(const char* Name, const char* Params, int32_t Size)
    {
        // Taken by reference so that the appends land in the shared log; a copy would be lost on
        // return.
        std::string& log = CommandLog();
        log += Name;
        // The test is for null, not for empty text. A null pointer gives just "Undo", while an
        // empty string with capacity 256 gives "Undo", two spaces and "(256)", so the log shows
        // whether a buffer was passed.
        if (Params)
            log += std::string(" ") + Params + " (" + std::to_string(Size) + ")";
        log += "\n";
    }
    // Value2 and Value6 are written without a null check, so both must point to valid storage.
    // They always receive the same value.
    void Query(const char* Name, int32_t* Value2, int32_t* Value6)
    {
        // Queries share the log with the commands, so one made between two commands appears
        // between their lines and counts in an exact comparison.
        CommandLog() += std::string(Name) + "\n";
        *Value2 = *Value6 = ProtocolTrue;
    }
};
