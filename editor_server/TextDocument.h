/*
 * Presents an editor window and its search panel to the host as one document that can be loaded,
 * saved, asked for its state and driven by commands. CreateViews has to run before anything else,
 * since the calls reach the text through the window that it makes. The document keeps no text or
 * modified flag of its own, so host calls, line access and commands all work on the same state.
 * Changes to preferences leave the document as a broadcast through the current client. A concrete
 * document supplies the two view names and may replace the window, the editor view or single
 * commands.
 */
#pragma once

#include "host_runtime/ServerFramework.h"
#include "preferences/EditorPreferences.h"

#include <string>

// Declarations are enough here, as the class holds and returns these types only by pointer or
// reference. Code that uses Window() or Panel() has to include their own headers.
class TTextPanel;
class TTextWindow;
class TTextSource;
class TTextView;

// The document of a text file: its search panel and editor window with their two views
// (the panel's first), the host's document calls on the window, the line access of
// ITextDocumentAccess and the 137 commands of ITextEditorCommands. The modified state is the
// text source's. Every command is a virtual operation of its own, so a derived document can
// replace any one of them.
class TTextDocument
    : public rt::TImplements<rt::TServerDocument, ITextDocumentAccess, ITextEditorCommands> {
public:
    ~TTextDocument() override;

    // The host's document calls.
    int32_t LoadDocument() override;
    // Saves to the document's own file name; the text given is not read. False when the
    // user chose not to write over a file that another program changed.
    int32_t SaveDocument(const char* Text) override;
    // True while there are no unsaved changes.
    int32_t GetStateFlag() override;
    int32_t GetModified() override;
    // Takes any non-zero number as true. The journal is flushed on each call, even when the state
    // stays the same.
    void SetModified(int32_t Modified) override;

    // ITextDocumentAccess
    int32_t GetLineCount() override;
    // Indexes start at 0. Returns the length in bytes without the closing zero, or -1 for an index
    // outside the text. The buffer is filled only when the whole line and its zero fit, so a
    // result equal to or above Size means that nothing was copied.
    int32_t GetLine(int32_t Index, char* Buffer, int32_t Size) override;
    void SetLine(int32_t Index, const char* Text) override;
    // Writes the text under another name and throws streaming::EStreamError when that fails. It
    // does not itself rename the document or mark it as saved.
    void SaveToFile(const char* FileName) override;
    void SaveToStream(IStream* Stream) override;
    // Fills the window from the stream without the recovery step that follows a load from a file.
    void LoadFromStream(IStream* Stream) override;
    void ApplyPreferences() override;
    // Tells the host's client that preferences changed, with this document as the sender. Call it
    // after the shared preferences hold their new values.
    void BroadcastPreferencesChanged() override;

    // ITextEditorCommands, in interface order.
    void DeleteSelection(char* Params, int32_t Size) override;
    // The number is part of the command's name; Params and Size are not read. The same holds for
    // the other bookmark commands.
    void ClearBookmark1(char* Params, int32_t Size) override;
    void ClearBookmark10(char* Params, int32_t Size) override;
    void ClearBookmark2(char* Params, int32_t Size) override;
    void ClearBookmark3(char* Params, int32_t Size) override;
    void ClearBookmark4(char* Params, int32_t Size) override;
    void ClearBookmark5(char* Params, int32_t Size) override;
    void ClearBookmark6(char* Params, int32_t Size) override;
    void ClearBookmark7(char* Params, int32_t Size) override;
    void ClearBookmark8(char* Params, int32_t Size) override;
    void ClearBookmark9(char* Params, int32_t Size) override;
    void CopyToClipboard(char* Params, int32_t Size) override;
    // The window gets the caller's buffer itself, with its size.
    void GetCrossProbeTarget(char* Params, int32_t Size) override;
    // Reads Params as a text that must have its closing zero within Size bytes; otherwise the
    // window gets an empty text. GotoLineFromParams, InsertText, SetLineFromParams and
    // SetWordWrapMode follow the same rule.
    void ReceiveCrossProbe(char* Params, int32_t Size) override;
    void CutToClipboard(char* Params, int32_t Size) override;
    void DeleteChar(char* Params, int32_t Size) override;
    void DeleteCharBack(char* Params, int32_t Size) override;
    void DeleteLine(char* Params, int32_t Size) override;
    void DeleteWordLeft(char* Params, int32_t Size) override;
    void DeleteToLineEnd(char* Params, int32_t Size) override;
    void DeleteWordRight(char* Params, int32_t Size) override;
    void DuplicateSelection(char* Params, int32_t Size) override;
    void EditSyntaxScheme(char* Params, int32_t Size) override;
    void ProcessCommand(char* Params, int32_t Size) override;
    void ColumnSelectPageDown(char* Params, int32_t Size) override;
    void ColumnSelectPageUp(char* Params, int32_t Size) override;
    void ColumnSelectWordLeft(char* Params, int32_t Size) override;
    void ColumnSelectWordRight(char* Params, int32_t Size) override;
    void ColumnSelectWindowBottom(char* Params, int32_t Size) override;
    void ColumnSelectDocumentStart(char* Params, int32_t Size) override;
    void ColumnSelectDocumentEnd(char* Params, int32_t Size) override;
    void ColumnSelectLineStart(char* Params, int32_t Size) override;
    void ColumnSelectLineEnd(char* Params, int32_t Size) override;
    void ColumnSelectWindowTop(char* Params, int32_t Size) override;
    void SelectLeft(char* Params, int32_t Size) override;
    void SelectWordLeft(char* Params, int32_t Size) override;
    void ColumnSelectDown(char* Params, int32_t Size) override;
    void ColumnSelectLeft(char* Params, int32_t Size) override;
    void ColumnSelectRight(char* Params, int32_t Size) override;
    void ColumnSelectUp(char* Params, int32_t Size) override;
    void SelectPageDown(char* Params, int32_t Size) override;
    void SelectRight(char* Params, int32_t Size) override;
    void SelectWordRight(char* Params, int32_t Size) override;
    void SelectDocumentStart(char* Params, int32_t Size) override;
    void SelectLineStart(char* Params, int32_t Size) override;
    void SelectWindowBottom(char* Params, int32_t Size) override;
    void SelectDocumentEnd(char* Params, int32_t Size) override;
    void SelectLineEnd(char* Params, int32_t Size) override;
    void SelectPageUp(char* Params, int32_t Size) override;
    void SelectDown(char* Params, int32_t Size) override;
    void SelectUp(char* Params, int32_t Size) override;
    void SelectWindowTop(char* Params, int32_t Size) override;
    void Find(char* Params, int32_t Size) override;
    // Has no effect on a read-only text.
    void Replace(char* Params, int32_t Size) override;
    // Also changes the stored search options: a failed search will be reported, and without a
    // selection the scope becomes global.
    void SearchAgain(char* Params, int32_t Size) override;
    void TransferText(char* Params, int32_t Size) override;
    void GotoLineFromParams(char* Params, int32_t Size) override;
    void IndentBlock(char* Params, int32_t Size) override;
    void BreakLine(char* Params, int32_t Size) override;
    void NewLine(char* Params, int32_t Size) override;
    void BackTab(char* Params, int32_t Size) override;
    void Tab(char* Params, int32_t Size) override;
    void InsertText(char* Params, int32_t Size) override;
    void GotoBookmark1(char* Params, int32_t Size) override;
    void GotoBookmark10(char* Params, int32_t Size) override;
    void GotoBookmark2(char* Params, int32_t Size) override;
    void GotoBookmark3(char* Params, int32_t Size) override;
    void GotoBookmark4(char* Params, int32_t Size) override;
    void GotoBookmark5(char* Params, int32_t Size) override;
    void GotoBookmark6(char* Params, int32_t Size) override;
    void GotoBookmark7(char* Params, int32_t Size) override;
    void GotoBookmark8(char* Params, int32_t Size) override;
    void GotoBookmark9(char* Params, int32_t Size) override;
    void ShowHelpOnWord(char* Params, int32_t Size) override;
    void JumpToFoundInstance(char* Params, int32_t Size) override;
    void CaretDown(char* Params, int32_t Size) override;
    void CaretLeft(char* Params, int32_t Size) override;
    void CaretWordLeft(char* Params, int32_t Size) override;
    void CaretRight(char* Params, int32_t Size) override;
    void CaretWordRight(char* Params, int32_t Size) override;
    void CaretLineStart(char* Params, int32_t Size) override;
    void CaretDocumentEnd(char* Params, int32_t Size) override;
    void CaretWindowBottom(char* Params, int32_t Size) override;
    void CaretLineEnd(char* Params, int32_t Size) override;
    void CaretTextEnd(char* Params, int32_t Size) override;
    void CaretDocumentStart(char* Params, int32_t Size) override;
    void CaretWindowTop(char* Params, int32_t Size) override;
    void CaretUp(char* Params, int32_t Size) override;
    // Stands here for the interface order; its body is with the document-level commands at the end
    // of the source file.
    void OpenFileAtCursor(char* Params, int32_t Size) override;
    void CaretPageDown(char* Params, int32_t Size) override;
    void CaretPageUp(char* Params, int32_t Size) override;
    void Paste(char* Params, int32_t Size) override;
    void PrintDirect(char* Params, int32_t Size) override;
    void QuoteSelection(char* Params, int32_t Size) override;
    // Lends the editor window. The caller must not delete it, as it belongs to its view.
    // GetWindow2 returns the same one.
    QWidget* GetWindow(char* Params, int32_t Size) override;
    void Redo(char* Params, int32_t Size) override;
    // Asks the user first and returns ProtocolFalse when they refuse. Otherwise the result is that
    // of LoadDocument, whose exceptions pass through.
    int32_t Reload(char* Params, int32_t Size) override;
    void ScrollDown(char* Params, int32_t Size) override;
    void ScrollUp(char* Params, int32_t Size) override;
    void SelectAll(char* Params, int32_t Size) override;
    void SelectLine(char* Params, int32_t Size) override;
    void SelectWord(char* Params, int32_t Size) override;
    void Reserved(char* Params, int32_t Size) override;
    void ToggleBookmark1(char* Params, int32_t Size) override;
    void ToggleBookmark10(char* Params, int32_t Size) override;
    void ToggleBookmark2(char* Params, int32_t Size) override;
    void ToggleBookmark3(char* Params, int32_t Size) override;
    void ToggleBookmark4(char* Params, int32_t Size) override;
    void ToggleBookmark5(char* Params, int32_t Size) override;
    void ToggleBookmark6(char* Params, int32_t Size) override;
    void ToggleBookmark7(char* Params, int32_t Size) override;
    void ToggleBookmark8(char* Params, int32_t Size) override;
    void ToggleBookmark9(char* Params, int32_t Size) override;
    void LowerCaseSelection(char* Params, int32_t Size) override;
    void UpperCaseSelection(char* Params, int32_t Size) override;
    void SetLineFromParams(char* Params, int32_t Size) override;
    // Stores and broadcasts the preferences only when the view reports that the edit was accepted.
    void EditPreferences(char* Params, int32_t Size) override;
    void Print(char* Params, int32_t Size) override;
    void SetupLanguage(char* Params, int32_t Size) override;
    void LowerCaseWord(char* Params, int32_t Size) override;
    void UpperCaseWord(char* Params, int32_t Size) override;
    void ExpandCodeTemplate(char* Params, int32_t Size) override;
    // Acts on the shared preferences, so it is not a setting of this document alone.
    // ToggleInsertMode works the same way.
    void ToggleAutoIndent(char* Params, int32_t Size) override;
    void ToggleInsertMode(char* Params, int32_t Size) override;
    void Undo(char* Params, int32_t Size) override;
    void UnindentBlock(char* Params, int32_t Size) override;
    void RefreshFoundInstances(char* Params, int32_t Size) override;
    // Brings the panel's indicators into line with the view's bookmarks, both the set and the
    // unset ones.
    void RefreshBookmarkIndicators(char* Params, int32_t Size) override;
    void RefreshFoundInstancesWithHistory(char* Params, int32_t Size) override;
    void SetWordWrapMode(char* Params, int32_t Size) override;
    QWidget* GetWindow2(char* Params, int32_t Size) override;
    // The answer goes to Value2, which may be null; Value3 to Value6 are not written. The other
    // Can queries use the same place.
    void CanCopy(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4, int32_t* Value5,
                 int32_t* Value6) override;
    void CanPaste(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4, int32_t* Value5,
                  int32_t* Value6) override;
    void CanCut(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4, int32_t* Value5,
                int32_t* Value6) override;
    void CanUndo(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4, int32_t* Value5,
                 int32_t* Value6) override;
    void CanRedo(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4, int32_t* Value5,
                 int32_t* Value6) override;
    // Unlike the Can queries it answers in Value6, and only when the window has an answer. Set
    // Value6 to a default before the call. Params may be null, but otherwise has to end with a
    // zero.
    void IsWordWrapMode(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                        int32_t* Value5, int32_t* Value6) override;

    // Null until CreateViews has run. The pointer is lent and lasts no longer than the editor
    // view.
    TTextWindow* Window() const { return FWindow; }
    TTextPanel* Panel() const { return FPanel; }

protected:
    // Protected because the class is abstract: objects are made through a derived document.
    TTextDocument(IServerModule* Module, std::string Kind, std::string FileName);

    // Builds the panel, then the window, then the editor and panel views; adds the panel
    // view first.
    void CreateViews() override;
    // Makes the window for the panel and prepares it for the document's file.
    virtual void CreateWindow();
    // Replace this to use a derived window class. The caller receives a plain pointer to a new
    // window, which must be built on the given panel.
    virtual TTextWindow* NewWindow(TTextPanel* Panel);
    // Replace this to use a derived view class. It is called once the window exists, with the
    // window as Form, and must return a newly made view.
    virtual rt::TServerDocumentView* NewEditorView(int32_t Panel, std::string Name, QWidget* Form);
    // Asked for while CreateViews runs, so the answer must not depend on a loaded text. The same
    // goes for PanelViewName.
    virtual std::string EditorViewName() const = 0;
    virtual std::string PanelViewName() const = 0;

private:
    // Both shortcuts follow FWindow without a null test. They are const yet return a reference
    // that can be changed, because the text and the view belong to the window and not to this
    // object.
    TTextSource& Source() const;
    TTextView& View() const;
    // Copies the view's preferences into the shared ones, writes them and tells the host.
    void StoreViewPreferences();
    // Flips one truth of the shared preferences and tells the host; the file is not written.
    void ToggleSharedPreference(bool preferences::TTextEditorPreferences::*Field);

    // These two are set once, the panel before the window, and must not be used after the views
    // have been released.
    TTextPanel* FPanel = nullptr;   // freed through its view
    TTextWindow* FWindow = nullptr; // freed through its view
};
