// The stand-in host: loading modules, creating, opening, showing and closing documents,
// broadcasting notifications, and running the processes that modules ask of it (the
// common dialogs, help topics and the text-edit processes), answered as parameter texts.
#include "host/core/Host.h"

#include "host/core/Client.h"
#include "host/core/TextEditProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {
// Set by the constructor and cleared by the destructor; it does not own the host. With constinit
// it is null before any dynamic initialisation runs.
constinit THost* CurrentHost = nullptr;

// The server part of "<server>:<rest>"; the whole text when there is no colon.
std::string_view ServerPart(std::string_view Name) { return Name.substr(0, Name.find(':')); }

// A parameter text answered into a caller's buffer: all pairs or none.
class TAnswer {
public:
    // Takes its own copy of the request, reading at most Size bytes, so a buffer without a
    // terminator is not overrun. A null buffer or a Size of 0 or less reads as an empty text.
    TAnswer(const char* Parameters, int32_t Size)
        : FText(Parameters && Size > 0 ? std::string(Parameters, strnlen(Parameters, std::size_t(Size))) : "")
    {
    }
    TAnswer& Set(std::string_view Name, std::string_view Value)
    {
        FPairs.emplace_back(Name, Value);
        return *this;
    }
    // Writes the pairs into the buffer, each value as it stands. The buffer stays as it was
    // when they do not fit or a value cannot arrive unchanged (holding "|", or with blanks
    // at its ends, which a read would trim into another value).
    bool WriteTo(char* Parameters, int32_t Size) const
    {
        if (!Parameters || Size <= 0)
            return false;
        // Works in a copy as large as the caller's buffer, so each pair is tested against the real
        // limit and a failure halfway leaves the caller's text alone.
        std::vector<char> scratch(std::size_t(Size), '\0');
        std::memcpy(scratch.data(), FText.c_str(), std::min(FText.size() + 1, scratch.size()));
        // Guarantees a terminator when the request filled the buffer: with Size 8 and 8
        // characters, all 8 are copied and the last one becomes the zero.
        scratch.back() = '\0';
        for (const auto& [name, value] : FPairs)
            if (!rt::SetExactParameterValue(scratch.data(), scratch.size(), name, value))
                return false;
        std::memcpy(Parameters, scratch.data(), scratch.size());
        return true;
    }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
    std::vector<std::pair<std::string, std::string>> FPairs;
};

// Drops the lookup's own result, so a missing name and an empty value look the same here. The
// FileType loop needs the difference and asks rt::GetParameterValue itself.
std::string ValueOf(const std::string& Text, std::string_view Name)
{
    std::string value;
    rt::GetParameterValue(Text.c_str(), Name, value);
    return value;
}

const char* TruthText(bool Value) { return Value ? "True" : "False"; }
} // namespace

// TClient receives the host while the members declared after FClient are not yet constructed, so
// its constructor must not use them.
THost::THost()
    : FClient(new TClient(*this)),
      FUIServices(new TUIServices([this](const std::string& Process) { LaunchShortCut(Process); }))
{
    CurrentHost = this;
}

THost::~THost()
{
    // Closes the newest document first. The loop ends because CloseDocument takes the entry out of
    // the list before it calls into views or modules.
    while (!FDocuments.empty())
        CloseDocument(FDocuments.back().get());
    // All modules are let go before any library closes, since the code that releases a module
    // lives in its library.
    for (auto module = FModules.rbegin(); module != FModules.rend(); ++module)
        (*module)->Module = nullptr;
    for (auto module = FModules.rbegin(); module != FModules.rend(); ++module)
        (*module)->Library.Close();
    FModules.clear();
    if (CurrentHost == this)
        CurrentHost = nullptr;
}

THost* THost::Current() { return CurrentHost; }

IClient* THost::Client() const { return FClient.get(); }

bool THost::LoadModule(const std::string& Path, std::string* Error)
{
    auto fail = [&](std::string message) {
        if (Error)
            *Error = std::move(message);
        return false;
    };
    // The entry stays local until every step has succeeded. On failure it is destroyed here,
    // Module before Library because Module is declared last.
    auto loaded = std::make_unique<TLoadedModule>();
    loaded->Path = Path;
    if (!loaded->Library.Open(Path))
        return fail(loaded->Library.Error());
    const auto factory = reinterpret_cast<TServerFactory>(loaded->Library.Symbol("ServerFactory"));
    if (!factory)
        return fail(Path + " exports no ServerFactory");
    // The module is not in FModules yet while its factory runs, so FindModule cannot find it from
    // there.
    factory(loaded->Module.Slot(), FClient.get());
    if (!loaded->Module)
        return fail(Path + ": ServerFactory made no module");
    FModules.push_back(std::move(loaded));
    return true;
}

// Searches in loading order, so the first of two modules with one name wins. The pointer stays
// good when more modules load, because each entry has its own allocation.
TLoadedModule* THost::FindModule(std::string_view Name) const
{
    for (const auto& loaded : FModules)
        if (text::SameIgnoringAsciiCase(loaded->Module->GetModuleName(), Name))
            return loaded.get();
    return nullptr;
}

const std::string& THost::ServerFileName(std::string_view ServerTopic) const
{
    // Gives the returned reference something lasting to refer to when no module matches.
    static const std::string none;
    const TLoadedModule* loaded = FindModule(ServerPart(ServerTopic));
    return loaded ? loaded->Path : none;
}

// Asks the modules in loading order; one that leaves the slot empty passes the request on to the
// next. The document is listed but neither loaded nor made active, and no check is made for one
// already open.
TRef<IServerDocument> THost::CreateDocument(const std::string& Kind, const std::string& FileName)
{
    for (const auto& loaded : FModules) {
        TRef<IServerDocument> document;
        loaded->Module->NewDocument(Kind.c_str(), FileName.c_str(), document.Slot());
        if (document) {
            FDocuments.push_back(document);
            return document;
        }
    }
    return nullptr;
}

TRef<IServerDocument> THost::OpenDocument(const std::string& Kind, const std::string& FileName)
{
    // The file name must match exactly, letter case included, while the kind ignores case. A match
    // is returned as it is, without loading it again.
    for (const TRef<IServerDocument>& open : FDocuments)
        if (FileName == open->GetFileName() && text::SameIgnoringAsciiCase(Kind, open->GetKind()))
            return open;
    const TRef<IServerDocument> document = CreateDocument(Kind, FileName);
    if (!document)
        return nullptr;
    try {
        document->LoadDocument();
    } catch (...) {
        // Takes the document off the list, so that a later OpenDocument for this file does not
        // find one whose load failed.
        CloseDocument(document.get());
        throw;
    }
    return document;
}

void THost::ShowDocument(IServerDocument* Document)
{
    if (!Document)
        return;
    // Set before the window is called, so code reached from there already sees the new active
    // document. A null Document leaves the old one active.
    FActiveDocument = Document;
    if (FWindow)
        FWindow->ShowDocument(Document);
}

void THost::CloseDocument(IServerDocument* Document)
{
    // An unknown or already closed document is not found, which makes a second close do nothing.
    const auto open = std::find_if(FDocuments.begin(), FDocuments.end(),
                                   [&](const TRef<IServerDocument>& d) { return d.get() == Document; });
    if (open == FDocuments.end())
        return;
    const TRef<IServerDocument> document = *open; // alive until its views are let go
    // Leaves the list before any view or module is called, so a nested close of the same document
    // returns at once.
    FDocuments.erase(open);
    // FActiveDocument is a plain pointer and must not outlive its entry. With A, B and C open and
    // B active, closing B makes C active, the last in the list.
    if (FActiveDocument == Document)
        FActiveDocument = FDocuments.empty() ? nullptr : FDocuments.back().get();
    for (int32_t i = 0; i < document->GetViewCount(); ++i) {
        TRef<IServerDocumentView> view;
        document->GetView(i, view.Slot());
        view->SetHolder(nullptr);
    }
    TRef<IServerModule> module;
    document->GetServerModule(module.Slot());
    if (module)
        module->RemoveDocument(document.get());
}

void THost::ProcessIdle()
{
    // exchange returns the old flag, so a module that gets back here from its own ProcessIdle does
    // not start a second round.
    if (std::exchange(FInIdle, true))
        return;
    for (const auto& loaded : FModules)
        loaded->Module->ProcessIdle();
    FInIdle = false;
}

void THost::BroadcastNotification(INotification* Notification)
{
    if (!Notification)
        return;
    // A module may load or close something while it handles it: walk a copy.
    std::vector<TRef<IServerModule>> modules;
    for (const auto& loaded : FModules)
        modules.push_back(loaded->Module);
    // Keeps the notification alive through the whole round, even if a handler drops the last other
    // reference.
    const TRef<INotification> held(Notification);
    for (const TRef<IServerModule>& module : modules)
        module->HandleNotification(Notification);
}

int32_t THost::RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* Context)
{
    // Pushed even when null, so that a process without a context hides its caller's. The guard
    // below pops it on return and on an exception alike.
    FProcessContexts.emplace_back(Context);
    struct TPop {
        std::vector<TRef<IUnknown>>& Contexts;
        ~TPop() { Contexts.pop_back(); }
    } pop{FProcessContexts};
    return RouteProcess(Name ? Name : "", Parameters, Size, Context);
}

IUnknown* THost::RunningProcessContext() const
{
    return FProcessContexts.empty() ? nullptr : FProcessContexts.back().get();
}

int32_t THost::RouteProcess(std::string_view name, char* Parameters, int32_t Size, IUnknown* Context)
{
    // Splits at the first colon: "TextEdit:Undo" gives "TextEdit" and "Undo". A name without a
    // colon, such as the empty text used for null, is no process.
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return 0;
    const std::string_view server = name.substr(0, colon), process = name.substr(colon + 1);
    // The host's own servers are tested first, so a module named "Client" or "TextEdit" is not
    // reached through here.
    if (text::SameIgnoringAsciiCase(server, "Client")) {
        if (text::SameIgnoringAsciiCase(process, "RunCommonDialog"))
            return RunCommonDialog(Parameters, Size);
        if (text::SameIgnoringAsciiCase(process, "RunHelpTopic"))
            return RunHelpTopic(Parameters, Size);
        return 0;
    }
    if (text::SameIgnoringAsciiCase(server, "TextEdit"))
        return RunTextEdit(process, Parameters, Size, Context);
    const TLoadedModule* loaded = FindModule(server);
    if (!loaded)
        return 0;
    TRef<ICommandLauncher> launcher;
    loaded->Module->GetCommandLauncher(launcher.Slot());
    const std::string processName(process);
    // Any nonzero answer of the launcher becomes ProtocolTrue; a module without a launcher counts
    // as not run.
    return launcher && launcher->LaunchCommand(processName.c_str(), Parameters, Size, Context) != 0
               ? ProtocolTrue
               : 0;
}

int32_t THost::RunCommonDialog(char* Parameters, int32_t Size)
{
    TAnswer answer(Parameters, Size);
    const std::string dialog = ValueOf(answer.Text(), "Dialog");
    if (text::SameIgnoringAsciiCase(dialog, "FileOpenSave")) {
        TFileDialogRequest request;
        request.Save = ValueOf(answer.Text(), "Mode") == "1";
        request.Title = QString::fromStdString(ValueOf(answer.Text(), "Prompt"));
        // Reads FileType1, FileType2 and so on up to the first gap, so FileType1 and FileType3
        // alone give one filter.
        for (int i = 1;; ++i) {
            std::string filter;
            if (!rt::GetParameterValue(answer.Text().c_str(), "FileType" + std::to_string(i), filter))
                break;
            request.Filters.append(QString::fromStdString(filter));
        }
        const TDialogAnswer chosen = FDialogs.RunFileDialog(request, DialogParent());
        // A cancelled dialog is still a process that ran: it answers Result=False and no Path.
        answer.Set("Result", TruthText(chosen.Accepted));
        if (chosen.Accepted)
            answer.Set("Path", chosen.Path);
    } else if (text::SameIgnoringAsciiCase(dialog, "Color")) {
        int32_t initial = 0;
        if (!rt::TextToInteger(ValueOf(answer.Text(), "Color"), initial))
            initial = 0;
        const TDialogAnswer chosen = FDialogs.RunColorDialog(graphics::TColor(initial), DialogParent());
        answer.Set("Result", TruthText(chosen.Accepted));
        if (chosen.Accepted)
            answer.Set("Color", std::to_string(int32_t(chosen.Color)));
    } else {
        return 0;
    }
    return answer.WriteTo(Parameters, Size) ? ProtocolTrue : 0;
}

int32_t THost::RunHelpTopic(const char* Parameters, int32_t Size)
{
    const TAnswer request(Parameters, Size);
    const std::string topic = ValueOf(request.Text(), "Topic");
    if (topic.empty())
        return 0;
    FHelpTopicsShown.push_back(topic);
    if (FWindow)
        FWindow->ShowHelpTopic(topic);
    return ProtocolTrue;
}

int32_t THost::RunTextEdit(std::string_view Process, char* Parameters, int32_t Size, IUnknown* Context)
{
    TRef<IServerDocument> document;
    // A view given as context decides the document, even when it yields none. The active document
    // serves only when the context is no view.
    if (const TRef<IServerDocumentView> view = QueryRef<IServerDocumentView>(Context))
        view->GetOwnerDocument(document.Slot());
    else
        document = FActiveDocument;
    const TRef<ITextEditorCommands> commands = QueryRef<ITextEditorCommands>(document);
    return RunTextEditProcess(Process, commands.get(), Parameters, Size) ? ProtocolTrue : 0;
}

void THost::LaunchShortCut(const std::string& ProcessName)
{
    const TRef<IServerDocumentView> view = MainViewOf(FActiveDocument);
    // Gives the process a real buffer to answer into; the answer is then dropped.
    char parameters[256] = "";
    RunProcess(ProcessName.c_str(), parameters, sizeof parameters, view.get());
}

TRef<IServerDocumentView> MainViewOf(IServerDocument* Document)
{
    if (!Document)
        return nullptr;
    for (int32_t i = 0; i < Document->GetViewCount(); ++i) {
        TRef<IServerDocumentView> view;
        Document->GetView(i, view.Slot());
        if (!view->IsPanel())
            return view;
    }
    return nullptr;
}

} // namespace host
