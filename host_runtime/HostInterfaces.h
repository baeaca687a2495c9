#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The one contract between the host and its modules, included by both sides.
//
// - An interface is a struct of pure virtual functions without a virtual destructor, so its
//   table is a plain function table: QueryInterface, AddRef and Release first (slots 0 to 2),
//   then the operations in slot order; a derived interface continues its base's slots.
// - An operation that answers an interface takes the caller's result slot as its last
//   argument: the callee releases what the slot holds, stores the answer (null when there
//   is none) and adds a reference to it.
// - Texts are zero-terminated 8-bit texts; a returned text lives in storage of the returning
//   object until that object changes it or dies. Truth values are int32_t: 0 is false, any
//   other value true, -1 is produced for true. Window handles are uintptr_t.
// - Every object counts its references and dies at its last release.
//
// Deliberate changes from the interfaces' earlier form, which an independent host must know:
// - ITextDocumentAccess::GetLine takes the buffer's size and answers the line's length: the
//   earlier two-argument form copied the whole line into a buffer of unknown size.
// - The commands 1 to 131 of ITextEditorCommands take the capacity of the parameter buffer
//   after the text; a command that answers in place (13, 24, 56) writes its whole answer
//   within that capacity or leaves the buffer as it was.
// - IStream is a plain byte stream (read, write, seek, set size) in place of a
//   structured-storage stream; the text it carries is the same.
// - Commands 95 and 131 answer the window as a QWidget of the shared Qt; AddKeyStroke takes
//   Qt key codes.

class QWidget;

// Exported functions of the host's main program and of a module library.
#define HOST_PROTOCOL_EXPORT extern "C" __attribute__((visibility("default")))

struct TGUID {
    uint32_t D1;
    uint16_t D2;
    uint16_t D3;
    uint8_t D4[8];

    constexpr bool operator==(const TGUID&) const = default;
};

namespace guid_detail {
consteval uint32_t HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint32_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return uint32_t(c - 'a' + 10);
    throw "not a hexadecimal digit";
}

consteval uint32_t Hex(const char* text, int first, int count)
{
    uint32_t value = 0;
    for (int i = first; i < first + count; ++i)
        value = value << 4 | HexDigit(text[i]);
    return value;
}
} // namespace guid_detail

// A GUID from its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
template <std::size_t N>
consteval TGUID MakeGUID(const char (&text)[N])
{
    static_assert(N == 39, "a GUID is written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
    using guid_detail::Hex;
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-'
        || text[37] != '}')
        throw "malformed GUID";
    return TGUID{Hex(text, 1, 8), uint16_t(Hex(text, 10, 4)), uint16_t(Hex(text, 15, 4)),
                 {uint8_t(Hex(text, 20, 2)), uint8_t(Hex(text, 22, 2)), uint8_t(Hex(text, 25, 2)),
                  uint8_t(Hex(text, 27, 2)), uint8_t(Hex(text, 29, 2)), uint8_t(Hex(text, 31, 2)),
                  uint8_t(Hex(text, 33, 2)), uint8_t(Hex(text, 35, 2))}};
}

// Answers of QueryInterface and IStream: a success code is 0 or positive, a failure code
// negative.
constexpr int32_t S_OK = 0;
constexpr int32_t S_FALSE = 1; // success with less done than asked: a read at the stream's end
constexpr int32_t E_NOINTERFACE = int32_t(0x80004002u);
constexpr bool IsFailureCode(int32_t Answer) { return Answer < 0; }

constexpr int32_t ProtocolTrue = -1;
constexpr int32_t ProtocolFalse = 0;
constexpr int32_t ToProtocolBool(bool value) { return value ? ProtocolTrue : ProtocolFalse; }

struct IUnknown {
    static constexpr TGUID IID = MakeGUID("{00000000-0000-0000-C000-000000000046}");

    // On success stores the interface with a reference added and answers S_OK; otherwise
    // stores null and answers E_NOINTERFACE.
    virtual int32_t QueryInterface(const TGUID& IID, void** Object) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
};

struct IClient;
struct IClientUIServices;
struct IServerDocument;
struct IServerDocumentView;
struct IServerView;
struct ICommandLauncher;
struct IProcessControl;
struct IExternalFormHolder;

// A notification that the host delivers to every module.
struct INotification : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{467DF16E-5433-43C2-8B16-7A64603811F2}");

    virtual int32_t GetCode() = 0; // 3
};

// Notification codes.
constexpr int32_t DocumentRenamedCode = 4;     // text: the old file name
constexpr int32_t PreferencesChangedCode = 5; // text: empty

struct IDocumentNotification : INotification {
    using Parent = INotification;
    static constexpr TGUID IID = MakeGUID("{85857F06-B665-4EA4-915E-752F027C32B2}");

    virtual void GetDocument(IServerDocument** Result) = 0; // 4
    virtual const char* GetText() = 0;                     // 5
};

// A module of the host (a server).
struct IServerModule : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{CF7702C4-5044-49E3-BE46-37B9F8FB8203}");

    virtual void ProcessIdle() = 0;                                                        // 3
    virtual void HandleNotification(INotification* Notification) = 0;                     // 4
    virtual void NewDocument(const char* Kind, const char* FileName,
                             IServerDocument** Result) = 0;                               // 5
    virtual void RemoveDocument(IServerDocument* Document) = 0;                            // 6
    virtual void GetClient(IClient** Result) = 0;                                          // 7
    virtual void GetCommandLauncher(ICommandLauncher** Result) = 0;                        // 8
    virtual int32_t GetDocumentCount() = 0;                                                // 9
    virtual void GetDocument(int32_t Index, IServerDocument** Result) = 0;                 // 10
    virtual uintptr_t GetInstanceHandle() = 0;                                             // 11
    virtual const char* GetModuleName() = 0;                                               // 12
    virtual void GetProcessControl(IProcessControl** Result) = 0;                          // 13
    virtual int32_t GetModuleViewCount() = 0;                                              // 14
    virtual void GetModuleView(int32_t Index, IServerView** Result) = 0;                   // 15
    virtual int32_t GetReservedValue() = 0;                                                // 16
};

struct IServerDocument : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{AFC2251E-CC50-4C65-B58F-4C87F5F19584}");

    virtual void AddView(IServerDocumentView* View) = 0;                                   // 3
    virtual void SetModified(int32_t Modified) = 0;                                        // 4
    virtual void SetHostTag1(int32_t Tag) = 0;                                             // 5
    virtual void SetHostTag2(int32_t Tag) = 0;                                             // 6
    virtual void ReservedAction() = 0;                                                     // 7
    virtual int32_t LoadDocument() = 0;                                                    // 8
    virtual int32_t SaveDocument(const char* Text) = 0;                                    // 9
    virtual int32_t GetStateFlag() = 0;                                                    // 10
    virtual int32_t GetViewCount() = 0;                                                    // 11
    virtual const char* GetFileName() = 0;                                                 // 12
    virtual const char* SetFileName(const char* FileName) = 0;                             // 13
    virtual const char* GetKind() = 0;                                                     // 14
    virtual int32_t GetModified() = 0;                                                     // 15
    virtual int32_t GetHostTag1() = 0;                                                     // 16
    virtual int32_t GetHostTag2() = 0;                                                     // 17
    virtual void GetServerModule(IServerModule** Result) = 0;                              // 18
    virtual void GetView(int32_t Index, IServerDocumentView** Result) = 0;                 // 19
    virtual void GetViewByName(const char* Name, IServerDocumentView** Result) = 0;        // 20
    virtual void NotifyViews(INotification* Notification) = 0;                             // 21
};

// A window that the host places inside a window of its own.
struct IExternalForm : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{85961389-4EF1-4825-837C-ACB084EAD26D}");

    virtual void SetHolder(IExternalFormHolder* Holder) = 0;                               // 3
    virtual void Attach() = 0;                                                             // 4
    virtual void Detach() = 0;                                                             // 5
    virtual void GetBounds(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height) = 0; // 6
    virtual const char* GetCaption() = 0;                                                  // 7
    virtual uintptr_t GetWindowHandle() = 0;                                               // 8
    virtual void Hide() = 0;                                                               // 9
    virtual void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;  // 10
    virtual void SetFocus() = 0;                                                           // 11
    virtual void Show() = 0;                                                               // 12
};

struct IServerView : IExternalForm {
    using Parent = IExternalForm;
    static constexpr TGUID IID = MakeGUID("{E41CD335-2DA9-45DA-84BB-7A2065F0E107}");

    virtual int32_t IsPanel() = 0;                                                         // 13
    virtual const char* GetViewName() = 0;                                                 // 14
    virtual const char* GetDocumentKind() = 0;                                             // 15
    virtual void HandleNotification(INotification* Notification) = 0;                     // 16
};

struct IServerDocumentView : IServerView {
    using Parent = IServerView;
    static constexpr TGUID IID = MakeGUID("{CBB0773D-D227-45E6-8479-0C6BB13DC8D3}");

    virtual void GetOwnerDocument(IServerDocument** Result) = 0;                           // 17
    virtual void ReservedViewAction() = 0;                                                 // 18
};

// The host's window into which a view's form is placed.
struct IExternalFormHolder : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{4BAA917E-1FFF-4381-9A43-24952D1796B1}");

    virtual uintptr_t GetParentWindowHandle() = 0; // 3
};

// The host. Slots that modules do not use answer neutrally (0, nothing done).
struct IClient : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADE}");

    virtual int32_t Reserved3() = 0;                                                       // 3
    // Delivers the notification to every module's HandleNotification, the sender's too.
    virtual void BroadcastNotification(INotification* Notification) = 0;                   // 4
    virtual int32_t Reserved5() = 0;                                                       // 5
    virtual int32_t Reserved6() = 0;                                                       // 6
    virtual int32_t Reserved7() = 0;                                                       // 7
    virtual int32_t Reserved8() = 0;                                                       // 8
    virtual uintptr_t GetHelpWindowHandle() = 0;                                           // 9
    virtual int32_t Reserved10() = 0;                                                      // 10
    virtual int32_t Reserved11() = 0;                                                      // 11
    virtual int32_t Reserved12() = 0;                                                      // 12
    // An interface that processes get, unchanged, as their context.
    virtual void GetProcessContext(IUnknown** Result) = 0;                                 // 13
    virtual int32_t Reserved14() = 0;                                                      // 14
    // The owner window of dialogs and message boxes.
    virtual uintptr_t GetDialogParentHandle() = 0;                                         // 15
    virtual int32_t Reserved16() = 0;                                                      // 16
    virtual void GetUIServices(IClientUIServices** Result) = 0;                            // 17
    virtual int32_t Reserved18() = 0;                                                      // 18
    virtual int32_t Reserved19() = 0;                                                      // 19
    virtual int32_t Reserved20() = 0;                                                      // 20
    virtual int32_t Reserved21() = 0;                                                      // 21
    virtual int32_t Reserved22() = 0;                                                      // 22
    virtual int32_t Reserved23() = 0;                                                      // 23
    // Creates and loads a document of the kind in the module that serves it.
    virtual void OpenDocument(const char* Kind, const char* FileName,
                              IServerDocument** Result) = 0;                              // 24
    virtual int32_t Reserved25() = 0;                                                      // 25
    virtual int32_t Reserved26() = 0;                                                      // 26
    virtual int32_t Reserved27() = 0;                                                      // 27
    virtual int32_t Reserved28() = 0;                                                      // 28
    virtual int32_t Reserved29() = 0;                                                      // 29
    virtual int32_t Reserved30() = 0;                                                      // 30
    virtual void ShowDocument(IServerDocument* Document) = 0;                              // 31
    virtual int32_t Reserved32() = 0;                                                      // 32
    virtual int32_t Reserved33() = 0;                                                      // 33
    virtual int32_t Reserved34() = 0;                                                      // 34
    virtual int32_t Reserved35() = 0;                                                      // 35
    virtual int32_t Reserved36() = 0;                                                      // 36
    virtual int32_t Reserved37() = 0;                                                      // 37
    virtual int32_t Reserved38() = 0;                                                      // 38
    // The path of the module file of a server, given as "<server>:<topic>"; an empty text
    // when no loaded module serves it.
    virtual const char* GetServerFileName(const char* ServerTopic) = 0;                    // 39
    virtual int32_t Reserved40() = 0;                                                      // 40
    virtual int32_t Reserved41() = 0;                                                      // 41
};

// The host's short-cut keys and status bar. Reached through IClient::GetUIServices.
struct IClientUIServices : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{6F1B3C52-8E0A-4D27-9B5E-2C7A41D09E38}");

    // Runs the short-cut that the last AddKeyStroke completed.
    virtual void LaunchPendingHotKey() = 0;                                                // 3
    virtual int32_t Reserved4() = 0;                                                       // 4
    // Takes a key press (a Qt key code and the modifier states); true when it completes a
    // short-cut of the host, which the caller then launches and does not handle itself.
    virtual int32_t AddKeyStroke(int32_t KeyCode, int32_t Alt, int32_t Shift,
                                 int32_t Ctrl) = 0;                                       // 5
    virtual int32_t Reserved6() = 0;                                                       // 6
    virtual int32_t Reserved7() = 0;                                                       // 7
    virtual int32_t Reserved8() = 0;                                                       // 8
    virtual int32_t Reserved9() = 0;                                                       // 9
    virtual int32_t Reserved10() = 0;                                                      // 10
    virtual int32_t Reserved11() = 0;                                                      // 11
    virtual void SetStatusText(int32_t Index, const char* Text) = 0;                       // 12
};

// Runs a process "<server>:<process>" of the host or of a module. Asked of the client.
struct IClientProcessRunner : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{8452C443-703F-4881-B7AC-C33550794AA6}");

    virtual int32_t Reserved3() = 0; // 3
    // Nonzero on success. The process may rewrite Parameters in place with its answer, never
    // writing more than Size bytes, the terminating zero included.
    virtual int32_t RunProcess(const char* Name, char* Parameters, int32_t Size,
                               IUnknown* Context) = 0; // 4
};

// A module's own process table.
struct ICommandLauncher : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{B3F5F50A-C728-462B-8C35-0AF07AEFE6D5}");

    // Value is not read; the host passes the capacity of Parameters in it.
    virtual int32_t LaunchCommand(const char* Name, char* Parameters, int32_t Value,
                                  IUnknown* Context) = 0;                                 // 3
    virtual void GetCommandState(const char* Name, char* Parameters, IUnknown* Context,
                                 int32_t* Value1, int32_t* Value2, int32_t* Value3,
                                 uint8_t* Flag1, uint8_t* Flag2) = 0;                     // 4
};

struct IProcessControl : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{BAF46BDA-19A1-4848-BFAC-2BEC078C8911}");

    virtual int32_t GetProcessDepth() = 0;                                                 // 3
    virtual void DecrementProcessDepth(IUnknown* Context, int32_t Value) = 0;              // 4
    virtual void IncrementProcessDepth(IUnknown* Context, int32_t Value) = 0;              // 5
    virtual void SetProcessDepth(int32_t Depth) = 0;                                       // 6
};

// A byte stream with read, write, seek and set size. Answers are success codes (S_OK, or
// S_FALSE from a read that reached the end) or failure codes.
struct IStream : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{0000000C-0000-0000-C000-000000000046}");

    enum : uint32_t { SeekSet = 0, SeekCurrent = 1, SeekEnd = 2 };

    virtual int32_t Read(void* Buffer, uint32_t Count, uint32_t* Done) = 0;                // 3
    virtual int32_t Write(const void* Buffer, uint32_t Count, uint32_t* Done) = 0;         // 4
    virtual int32_t Seek(int64_t Move, uint32_t Origin, uint64_t* NewPosition) = 0;        // 5
    virtual int32_t SetSize(uint64_t NewSize) = 0;                                         // 6
};

// Line and stream access that every text document offers to other modules.
struct ITextDocumentAccess : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{69AC64DC-4D50-48F9-9D70-590F20FCED70}");

    virtual int32_t GetLineCount() = 0; // 3
    // Copies line Index (0-based) with its terminating zero into Buffer when the index names
    // a line and the line fits in Size bytes; otherwise the buffer stays untouched. Answers
    // the line's length without the terminator, or -1 when the index names no line, so a
    // caller whose buffer was short can ask again with length + 1 bytes.
    virtual int32_t GetLine(int32_t Index, char* Buffer, int32_t Size) = 0;   // 4
    virtual void SetLine(int32_t Index, const char* Text) = 0;                 // 5
    virtual void SaveToFile(const char* FileName) = 0;                         // 6
    virtual void SaveToStream(IStream* Stream) = 0;                            // 7
    virtual void LoadFromStream(IStream* Stream) = 0;                          // 8
    virtual void ApplyPreferences() = 0;                                       // 9
    virtual void BroadcastPreferencesChanged() = 0;                            // 10
};

// The 137 commands of a text document. Command N is in slot N + 2. Commands 1 to 131 take
// the parameter text of the invoking command (possibly empty or null) and the capacity of
// its buffer in bytes; those that answer rewrite the text in place within that capacity.
// Commands 132 to 137 are state queries with six arguments: 132 to 136 answer in Value2,
// 137 reads a parameter text from Params and answers in Value6; an answer is -1 for true
// and 0 for false.
struct ITextEditorCommands : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{457AA429-3ACA-471D-AF83-EC286D5C8B80}");

    virtual void DeleteSelection(char* Params, int32_t Size) = 0;                          // 1
    virtual void ClearBookmark1(char* Params, int32_t Size) = 0;                           // 2
    virtual void ClearBookmark10(char* Params, int32_t Size) = 0;                          // 3
    virtual void ClearBookmark2(char* Params, int32_t Size) = 0;                           // 4
    virtual void ClearBookmark3(char* Params, int32_t Size) = 0;                           // 5
    virtual void ClearBookmark4(char* Params, int32_t Size) = 0;                           // 6
    virtual void ClearBookmark5(char* Params, int32_t Size) = 0;                           // 7
    virtual void ClearBookmark6(char* Params, int32_t Size) = 0;                           // 8
    virtual void ClearBookmark7(char* Params, int32_t Size) = 0;                           // 9
    virtual void ClearBookmark8(char* Params, int32_t Size) = 0;                           // 10
    virtual void ClearBookmark9(char* Params, int32_t Size) = 0;                           // 11
    virtual void CopyToClipboard(char* Params, int32_t Size) = 0;                          // 12
    virtual void GetCrossProbeTarget(char* Params, int32_t Size) = 0;                      // 13
    virtual void ReceiveCrossProbe(char* Params, int32_t Size) = 0;                        // 14
    virtual void CutToClipboard(char* Params, int32_t Size) = 0;                           // 15
    virtual void DeleteChar(char* Params, int32_t Size) = 0;                               // 16
    virtual void DeleteCharBack(char* Params, int32_t Size) = 0;                           // 17
    virtual void DeleteLine(char* Params, int32_t Size) = 0;                               // 18
    virtual void DeleteWordLeft(char* Params, int32_t Size) = 0;                           // 19
    virtual void DeleteToLineEnd(char* Params, int32_t Size) = 0;                          // 20
    virtual void DeleteWordRight(char* Params, int32_t Size) = 0;                          // 21
    virtual void DuplicateSelection(char* Params, int32_t Size) = 0;                       // 22
    virtual void EditSyntaxScheme(char* Params, int32_t Size) = 0;                         // 23
    virtual void ProcessCommand(char* Params, int32_t Size) = 0;                           // 24
    virtual void ColumnSelectPageDown(char* Params, int32_t Size) = 0;                     // 25
    virtual void ColumnSelectPageUp(char* Params, int32_t Size) = 0;                       // 26
    virtual void ColumnSelectWordLeft(char* Params, int32_t Size) = 0;                     // 27
    virtual void ColumnSelectWordRight(char* Params, int32_t Size) = 0;                    // 28
    virtual void ColumnSelectWindowBottom(char* Params, int32_t Size) = 0;                 // 29
    virtual void ColumnSelectDocumentStart(char* Params, int32_t Size) = 0;                // 30
    virtual void ColumnSelectDocumentEnd(char* Params, int32_t Size) = 0;                  // 31
    virtual void ColumnSelectLineStart(char* Params, int32_t Size) = 0;                    // 32
    virtual void ColumnSelectLineEnd(char* Params, int32_t Size) = 0;                      // 33
    virtual void ColumnSelectWindowTop(char* Params, int32_t Size) = 0;                    // 34
    virtual void SelectLeft(char* Params, int32_t Size) = 0;                               // 35
    virtual void SelectWordLeft(char* Params, int32_t Size) = 0;                           // 36
    virtual void ColumnSelectDown(char* Params, int32_t Size) = 0;                         // 37
    virtual void ColumnSelectLeft(char* Params, int32_t Size) = 0;                         // 38
    virtual void ColumnSelectRight(char* Params, int32_t Size) = 0;                        // 39
    virtual void ColumnSelectUp(char* Params, int32_t Size) = 0;                           // 40
    virtual void SelectPageDown(char* Params, int32_t Size) = 0;                           // 41
    virtual void SelectRight(char* Params, int32_t Size) = 0;                              // 42
    virtual void SelectWordRight(char* Params, int32_t Size) = 0;                          // 43
    virtual void SelectDocumentStart(char* Params, int32_t Size) = 0;                      // 44
    virtual void SelectLineStart(char* Params, int32_t Size) = 0;                          // 45
    virtual void SelectWindowBottom(char* Params, int32_t Size) = 0;                       // 46
    virtual void SelectDocumentEnd(char* Params, int32_t Size) = 0;                        // 47
    virtual void SelectLineEnd(char* Params, int32_t Size) = 0;                            // 48
    virtual void SelectPageUp(char* Params, int32_t Size) = 0;                             // 49
    virtual void SelectDown(char* Params, int32_t Size) = 0;                               // 50
    virtual void SelectUp(char* Params, int32_t Size) = 0;                                 // 51
    virtual void SelectWindowTop(char* Params, int32_t Size) = 0;                          // 52
    virtual void Find(char* Params, int32_t Size) = 0;                                     // 53
    virtual void Replace(char* Params, int32_t Size) = 0;                                  // 54
    virtual void SearchAgain(char* Params, int32_t Size) = 0;                              // 55
    virtual void TransferText(char* Params, int32_t Size) = 0;                             // 56
    virtual void GotoLineFromParams(char* Params, int32_t Size) = 0;                       // 57
    virtual void IndentBlock(char* Params, int32_t Size) = 0;                              // 58
    virtual void BreakLine(char* Params, int32_t Size) = 0;                                // 59
    virtual void NewLine(char* Params, int32_t Size) = 0;                                  // 60
    virtual void BackTab(char* Params, int32_t Size) = 0;                                  // 61
    virtual void Tab(char* Params, int32_t Size) = 0;                                      // 62
    virtual void InsertText(char* Params, int32_t Size) = 0;                               // 63
    virtual void GotoBookmark1(char* Params, int32_t Size) = 0;                            // 64
    virtual void GotoBookmark10(char* Params, int32_t Size) = 0;                           // 65
    virtual void GotoBookmark2(char* Params, int32_t Size) = 0;                            // 66
    virtual void GotoBookmark3(char* Params, int32_t Size) = 0;                            // 67
    virtual void GotoBookmark4(char* Params, int32_t Size) = 0;                            // 68
    virtual void GotoBookmark5(char* Params, int32_t Size) = 0;                            // 69
    virtual void GotoBookmark6(char* Params, int32_t Size) = 0;                            // 70
    virtual void GotoBookmark7(char* Params, int32_t Size) = 0;                            // 71
    virtual void GotoBookmark8(char* Params, int32_t Size) = 0;                            // 72
    virtual void GotoBookmark9(char* Params, int32_t Size) = 0;                            // 73
    virtual void ShowHelpOnWord(char* Params, int32_t Size) = 0;                           // 74
    virtual void JumpToFoundInstance(char* Params, int32_t Size) = 0;                      // 75
    virtual void CaretDown(char* Params, int32_t Size) = 0;                                // 76
    virtual void CaretLeft(char* Params, int32_t Size) = 0;                                // 77
    virtual void CaretWordLeft(char* Params, int32_t Size) = 0;                            // 78
    virtual void CaretRight(char* Params, int32_t Size) = 0;                               // 79
    virtual void CaretWordRight(char* Params, int32_t Size) = 0;                           // 80
    virtual void CaretLineStart(char* Params, int32_t Size) = 0;                           // 81
    virtual void CaretDocumentEnd(char* Params, int32_t Size) = 0;                         // 82
    virtual void CaretWindowBottom(char* Params, int32_t Size) = 0;                        // 83
    virtual void CaretLineEnd(char* Params, int32_t Size) = 0;                             // 84
    virtual void CaretTextEnd(char* Params, int32_t Size) = 0;                             // 85
    virtual void CaretDocumentStart(char* Params, int32_t Size) = 0;                       // 86
    virtual void CaretWindowTop(char* Params, int32_t Size) = 0;                           // 87
    virtual void CaretUp(char* Params, int32_t Size) = 0;                                  // 88
    virtual void OpenFileAtCursor(char* Params, int32_t Size) = 0;                         // 89
    virtual void CaretPageDown(char* Params, int32_t Size) = 0;                            // 90
    virtual void CaretPageUp(char* Params, int32_t Size) = 0;                              // 91
    virtual void Paste(char* Params, int32_t Size) = 0;                                    // 92
    virtual void PrintDirect(char* Params, int32_t Size) = 0;                              // 93
    virtual void QuoteSelection(char* Params, int32_t Size) = 0;                           // 94
    virtual QWidget* GetWindow(char* Params, int32_t Size) = 0;                            // 95
    virtual void Redo(char* Params, int32_t Size) = 0;                                     // 96
    virtual int32_t Reload(char* Params, int32_t Size) = 0;                                // 97
    virtual void ScrollDown(char* Params, int32_t Size) = 0;                               // 98
    virtual void ScrollUp(char* Params, int32_t Size) = 0;                                 // 99
    virtual void SelectAll(char* Params, int32_t Size) = 0;                                // 100
    virtual void SelectLine(char* Params, int32_t Size) = 0;                               // 101
    virtual void SelectWord(char* Params, int32_t Size) = 0;                               // 102
    virtual void Reserved(char* Params, int32_t Size) = 0;                                 // 103
    virtual void ToggleBookmark1(char* Params, int32_t Size) = 0;                          // 104
    virtual void ToggleBookmark10(char* Params, int32_t Size) = 0;                         // 105
    virtual void ToggleBookmark2(char* Params, int32_t Size) = 0;                          // 106
    virtual void ToggleBookmark3(char* Params, int32_t Size) = 0;                          // 107
    virtual void ToggleBookmark4(char* Params, int32_t Size) = 0;                          // 108
    virtual void ToggleBookmark5(char* Params, int32_t Size) = 0;                          // 109
    virtual void ToggleBookmark6(char* Params, int32_t Size) = 0;                          // 110
    virtual void ToggleBookmark7(char* Params, int32_t Size) = 0;                          // 111
    virtual void ToggleBookmark8(char* Params, int32_t Size) = 0;                          // 112
    virtual void ToggleBookmark9(char* Params, int32_t Size) = 0;                          // 113
    virtual void LowerCaseSelection(char* Params, int32_t Size) = 0;                       // 114
    virtual void UpperCaseSelection(char* Params, int32_t Size) = 0;                       // 115
    virtual void SetLineFromParams(char* Params, int32_t Size) = 0;                        // 116
    virtual void EditPreferences(char* Params, int32_t Size) = 0;                          // 117
    virtual void Print(char* Params, int32_t Size) = 0;                                    // 118
    virtual void SetupLanguage(char* Params, int32_t Size) = 0;                            // 119
    virtual void LowerCaseWord(char* Params, int32_t Size) = 0;                            // 120
    virtual void UpperCaseWord(char* Params, int32_t Size) = 0;                            // 121
    virtual void ExpandCodeTemplate(char* Params, int32_t Size) = 0;                       // 122
    virtual void ToggleAutoIndent(char* Params, int32_t Size) = 0;                         // 123
    virtual void ToggleInsertMode(char* Params, int32_t Size) = 0;                         // 124
    virtual void Undo(char* Params, int32_t Size) = 0;                                     // 125
    virtual void UnindentBlock(char* Params, int32_t Size) = 0;                            // 126
    virtual void RefreshFoundInstances(char* Params, int32_t Size) = 0;                    // 127
    virtual void RefreshBookmarkIndicators(char* Params, int32_t Size) = 0;                // 128
    virtual void RefreshFoundInstancesWithHistory(char* Params, int32_t Size) = 0;         // 129
    virtual void SetWordWrapMode(char* Params, int32_t Size) = 0;                          // 130
    virtual QWidget* GetWindow2(char* Params, int32_t Size) = 0;                           // 131
    virtual void CanCopy(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                         int32_t* Value5, int32_t* Value6) = 0;                           // 132
    virtual void CanPaste(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                          int32_t* Value5, int32_t* Value6) = 0;                          // 133
    virtual void CanCut(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                        int32_t* Value5, int32_t* Value6) = 0;                            // 134
    virtual void CanUndo(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                         int32_t* Value5, int32_t* Value6) = 0;                           // 135
    virtual void CanRedo(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                         int32_t* Value5, int32_t* Value6) = 0;                           // 136
    virtual void IsWordWrapMode(char* Params, int32_t* Value2, int32_t* Value3, int32_t* Value4,
                                int32_t* Value5, int32_t* Value6) = 0;                    // 137
};

// The factory export of a module library: stores the module of the client in Result.
using TServerFactory = void (*)(IServerModule** Result, IClient* Client);

// A counted reference to an interface or a counted object.
template <typename T>
class TRef {
public:
    TRef() = default;
    TRef(std::nullptr_t) {}
    // Adds a reference.
    TRef(T* object) : FObject(object) { AddRefObject(); }
    TRef(const TRef& other) : TRef(other.FObject) {}
    TRef(TRef&& other) noexcept : FObject(other.FObject) { other.FObject = nullptr; }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TRef(const TRef<U>& other) : TRef(other.get())
    {
    }
    ~TRef() { ReleaseObject(); }

    TRef& operator=(TRef other) noexcept
    {
        std::swap(FObject, other.FObject);
        return *this;
    }

    // Takes over a reference that the caller already owns.
    static TRef Adopt(T* object)
    {
        TRef ref;
        ref.FObject = object;
        return ref;
    }

    // The result slot for an operation that answers an interface.
    T** Slot() { return &FObject; }

    T* get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    bool operator==(const TRef& other) const { return FObject == other.FObject; }

    // Gives up the reference without releasing it.
    T* Detach()
    {
        T* object = FObject;
        FObject = nullptr;
        return object;
    }

private:
    void AddRefObject()
    {
        if (FObject)
            FObject->AddRef();
    }
    void ReleaseObject()
    {
        if (FObject)
            std::exchange(FObject, nullptr)->Release();
    }

    T* FObject = nullptr;
};

// Answers an interface into a caller's result slot: the answer gets a reference, then what
// the slot held is released.
template <typename T>
void AssignResult(T** Slot, T* Value)
{
    if (Value)
        Value->AddRef();
    T* previous = *Slot;
    *Slot = Value;
    if (previous)
        previous->Release();
}

// The interface I of an object, or null when it does not offer it.
template <typename I, typename From>
TRef<I> QueryRef(From* object)
{
    void* result = nullptr;
    if (!object || object->QueryInterface(I::IID, &result) != S_OK)
        return nullptr;
    return TRef<I>::Adopt(static_cast<I*>(result));
}

template <typename I, typename From>
TRef<I> QueryRef(const TRef<From>& object)
{
    return QueryRef<I>(object.get());
}
