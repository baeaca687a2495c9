#pragma once

#include "editor_window/TextEditorControls.h"
#include "host_runtime/HostInterfaces.h"
#include "host_runtime/Rt_forms.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/MemoTypes.h"
#include "platform/os/FileStamp.h"
#include "platform/text/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace streaming {
class TStream;
}
class TTextPanel;
class TDiskChangeBar;
class TDiskWatch;
enum class TDiskNotice;
class TDocumentJournal;

// The editor window of one text document: owns the text source, the highlighting parser
// and the editor view, knows the document's search panel, loads and saves the file through
// the host's virtual file system, picks the language from the file's extension, applies
// the shared editor preferences, shows the file decoded from its encoding and saves it
// back in it, keeps ten numbered bookmarks, reports the caret and the
// state on the host's status bar, and carries out the window commands of the document.
// Commands that answer through a parameter text write into the caller's buffer of `size`
// bytes, whole or not at all.
class TTextWindow : public rt::TServerViewForm {
    Q_OBJECT
protected:
    // The key to a window's constructor: only Create makes one, so every window, a derived
    // one too, is made through Create.
    class TConstruction {
        friend class TTextWindow;
        TConstruction() = default;
    };

public:
    // Makes a window in two steps: the constructor, then the source, parser and view from
    // the class hooks of the finished object (so that a derived window's own hooks run) and
    // SetupEditor. Further arguments go to the constructor of `Window`, which takes the key
    // first and passes it on.
    template <typename Window = TTextWindow, typename... Arguments>
    static std::unique_ptr<Window> Create(QWidget* owner, TTextPanel* panel, Arguments&&... arguments)
    {
        auto window = std::make_unique<Window>(TConstruction(), owner, panel, std::forward<Arguments>(arguments)...);
        window->CreateEditor();
        return window;
    }
    // Only the form: the window has no editor until Create gives it one.
    TTextWindow(TConstruction, QWidget* owner, TTextPanel* panel);
    ~TTextWindow() override;

    TTextPanel* Panel() const { return FPanel; }
    TTextSource& Source() const { return *FSource; }
    dcsyntax::TSyntaxParser& Parser() const { return *FParser; }
    TTextView& View() const { return *FView; }
    // The recovery journal of the text.
    TDocumentJournal& Journal() const { return *FJournal; }
    // The line of bookmark n (1 to 10), -1 when it is not set.
    int32_t Bookmark(int32_t n) const;
    // The title handed to printing (never set, so empty).
    const std::string& PrintTitle() const { return FPrintTitle; }

    // Hooks: the language key of an extension, and the classes of the objects the window
    // works with (a derived window may answer derived ones).
    virtual std::string LanguageKeyForExtension(const std::string& extension);
    virtual std::unique_ptr<TTextSource> TextSourceClass();
    virtual std::unique_ptr<dcsyntax::TSyntaxParser> ParserClass();
    virtual std::unique_ptr<TTextView> ViewClass();

    // Loads the file when it exists and the name has a folder part, then prepares for it
    // and follows the file on disk. The text is the bytes decoded from their encoding (see
    // ReadStream). Stream errors are thrown.
    virtual bool LoadFile(const std::string& fileName);
    // Saves the whole text to the file. The bytes are built before the first write; a
    // failed write throws streaming::EStreamError, leaves the old file and keeps the text
    // modified. Over a file that another program changed since the window read or wrote
    // it, the user is asked first; false, with nothing written, when the user declines.
    virtual bool SaveFile(const std::string& ignored, const std::string& fileName);
    // Writes the text in the file's encoding; throws streaming::EStreamError, writing
    // nothing, for a character that the encoding cannot hold.
    virtual void WriteStream(streaming::TStream& stream);
    // Reads the bytes, decided their encoding and shows them decoded (Editor1Encoding.cpp).
    virtual void ReadStream(streaming::TStream& stream);
    virtual void SetupEditor();
    virtual void EditorStateChanged(memo::TDCMemo* sender, memo::TMemoStates states);
    virtual void ToggleBookmark(int32_t n);
    virtual void GotoBookmark(int32_t n);
    virtual void ClearBookmark(int32_t n);

    // The language from the extension, the preferences applied, bookmarks cleared, the
    // text unmodified; always true.
    bool PrepareForFile(const std::string& fileName);
    void ApplyPreferences();
    void EditSyntaxScheme();
    void SetupLanguage();
    // Reads the file again through LoadFile, keeping the caret, the scroll position and the
    // bookmarks on their lines where those lines still exist; a failure is shown. A text
    // with unsaved changes asks first.
    void ReloadFromDisk();

    // "Limit" = "Margin", "Window" or "None" (any letter case); other values are ignored.
    void SetWordWrapMode(const char* params);
    // Whether that mode is on; no answer for a missing or other "Limit".
    std::optional<bool> IsWordWrapMode(const char* params) const;

    // The file's encoding (Editor1Encoding.cpp): the one chosen in the View menu; else the
    // one chosen for the file before, in this session or an earlier one, while its bytes
    // decode in it; else detected from the bytes (text::DetectEncoding, with the preferences'
    // 8-bit one). The next save writes the text in it. Bytes that do not decode exactly in it
    // are shown as read and saved unchanged.
    text::TEncoding Encoding() const { return FEncoding; }
    // What the status bar shows: the encoding's name, or what the bytes did not decode as.
    std::string EncodingText() const;
    // Reads the file again decoded from the kind, as the window's later loads do, and keeps
    // the choice for the file's loads in later sessions; asks first when the text was changed.
    void ReopenInEncoding(text::TEncodingKind kind);
    // The next saves write the encoding; the text becomes modified.
    void SaveInEncoding(text::TEncoding encoding);
    // The text's bytes in the file's encoding: the engine's own for UTF-8 without a mark,
    // else encoded into `encoded`. Throws as WriteStream does.
    std::string_view BytesToWrite(std::string& encoded) const;

    int32_t LineCount() const;
    std::string GetLineText(int32_t index) const;
    void SetLineText(int32_t index, const std::string& text);
    // The caret to the start of the line, and the whole line selected.
    void SelectLineAt(int32_t line);

    // TransferText, GetCrossProbeTarget and ProcessCommand answer into their buffer; each
    // reads its request from a copy of at most size bytes of it (RequestIn).
    void TransferText(char* params, int32_t size);
    void SetLineFromParams(const char* params);
    void InsertText(const std::string& text);
    void GotoLineFromParams(const char* params);
    void GotoPosition(const char* params);
    void ReceiveCrossProbe(const char* params);
    void GetCrossProbeTarget(char* params, int32_t size);
    void ShowHelpOnWord();

    // The search panel's operations (Editor1FoundInstances.cpp): the panel's list filled
    // with the lines that hold its search text, refreshed keeping the selected entry (the
    // variant enables the panel's history list first), and the editor moved to the line of
    // the selected entry.
    void FillFoundInstances();
    void RefreshFoundInstances();
    void RefreshFoundInstancesWithHistory();
    void JumpToFoundInstance();

    // The "Command=" protocol of other modules: location marks, the debugger link and small
    // queries (Editor1Link.cpp). Answers go into the caller's buffer of `size` bytes, whole
    // or not at all.
    void ProcessCommand(char* params, int32_t size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text in the buffer up to its terminator or its size; empty for no buffer.
    static std::string RequestIn(const char* params, int32_t size);
    // The objects from the class hooks, SetupEditor, and the view as the focus.
    void CreateEditor();
    // The language's keys from the file name and the text: the extension and the hints.
    void ReadLanguageKeys(const std::string& fileName);
    // All the status panels, reported when the view is shown or gets the focus.
    void ReportStatus();
    // The host's status panel of the encoding.
    static constexpr int32_t EncodingPanel = 4;
    void ReportEncoding();
    // The encoding of the bytes just loaded decided, and the text shown decoded from it.
    void DecodeLoadedText();
    // After a save: the file's bytes are in the file's encoding now, so the encoding chosen
    // to read it in, in this window and for later sessions, becomes that one.
    void FollowWrittenEncoding(const std::string& fileName);
    // Throws streaming::EStreamError naming the file and the line of the first character
    // that the file's encoding cannot hold.
    void RefuseUnencodable(const std::string& fileName) const;
    int32_t RequestedLine(const std::string& request) const;
    void LinkWithDebugger(const std::string& request, const std::string& action);
    void FoldCommand(const std::string& request, const std::string& action);
    void BreakPointCommand(const std::string& request, const std::string& command, const std::string& action,
                           char* params, int32_t size);
    // A breakpoint "Action" of the protocol on the line, told to a linked debugger with the
    // request's "Command" and "Action"; another action does nothing.
    void ChangeBreakpoint(const std::string& command, const std::string& action, int32_t line);
    // A click in the gutter toggles the line's breakpoint as the protocol's "Toggle" does.
    void GutterClicked(int32_t line);
    // Runs the linked debugger's call-back process with the text; nothing unless linked.
    void SendToDebugger(std::string text);
    void SendShutDownNotice();

    // The caret to the line and column, and the caret's whole line selected.
    void SelectCaretLine();
    // The file on disk is followed from its version `known` on, and the bar tells when the
    // user may not write it.
    void FollowFile(const std::string& fileName, std::optional<os::TFileStamp> known);
    void ShowDiskNotice(TDiskNotice notice);

    TTextPanel* FPanel;
    TTextSource* FSource = nullptr;
    std::unique_ptr<dcsyntax::TSyntaxParser> FParser;
    TTextView* FView = nullptr;
    std::unique_ptr<TDocumentJournal> FJournal;
    // The debugger link: the linked module, its call-back process, and the reference that
    // it passed with "Link", handed back with every call-back.
    std::string FLinkedServer;
    std::string FCallbackProcess;
    TRef<IUnknown> FLinkReference;
    std::string FPrintTitle;
    TDiskWatch* FDiskWatch = nullptr;
    TDiskChangeBar* FDiskBar = nullptr;  // made at the first notice
    text::TEncoding FEncoding;
    std::optional<text::TEncodingKind> FUndecoded;       // the bytes are shown as read
    std::optional<text::TEncodingKind> FChosenEncoding;  // from the View menu, for every load
    std::optional<text::TEncodingKind> FRememberedEncoding;  // an earlier choice for the file being loaded
};

// The question before a reload throws away unsaved changes.
inline constexpr const char* ReloadLosesChangesQuestion = "Reloading will lose all changes. Continue?";

// Field n (1-based) of a text at a separator: everything up to and including the separator
// removed n - 1 times, the rest cut before its next separator; a text without the
// separator is its own field for every n.
std::string TextField(const std::string& text, char separator, int n);
