// The debugger module "Debugger": the peer of a text document's debugger link.
//
// - "Debugger:Link", run with a document's editor view as context, brings the document to
//   the front and links with it: "TextEdit:ProcessCommand" with "LinkWithDebugger", whose
//   context is this module's link object. The document keeps that object and hands it back
//   with every call-back.
// - "Debugger:BreakPointChanged" is the call-back. A breakpoint change moves the execution
//   point onto the line it names; "ShutDown" tells that the document is gone.
// - "Debugger:ShowError" (LineNumber) marks an error line, "Debugger:UnLink" unlinks; both
//   with the document's editor view as context.
// Every call-back received is logged for DebuggerPeer_Log.
#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/ServerFramework.h"
#include "host_runtime/TextUtils.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* ModuleName = "Debugger";
constexpr const char* CallBackProcess = "BreakPointChanged";
constexpr int32_t CallBufferSize = 257;

// What a document's call-back hands back: the link of this module with that document.
struct IDebuggerLink : IUnknown {
    using Parent = IUnknown;
    static constexpr TGUID IID = MakeGUID("{3D0C6E1A-7B42-4F19-A8D5-61E2B9C40F73}");
};

class TDebuggerLink : public rt::TImplements<rt::TInterfacedObject, IDebuggerLink> {
public:
    // The document's commands are held without a reference: the document's shutdown
    // notice ends the link before the document goes.
    explicit TDebuggerLink(ITextEditorCommands* Commands) : FCommands(Commands) {}

    ITextEditorCommands* Commands() const { return FCommands; }
    void DocumentGone() { FCommands = nullptr; }

    // Runs a "Command=" request on the document; false when it is gone.
    bool Send(std::string Request)
    {
        if (!FCommands)
            return false;
        Request.resize(std::max<std::size_t>(Request.size() + 1, CallBufferSize), '\0');
        FCommands->ProcessCommand(Request.data(), int32_t(Request.size()));
        return true;
    }

private:
    ITextEditorCommands* FCommands;
};

struct TPeerState {
    std::vector<TRef<TDebuggerLink>> Links;
    std::string Log;
};

TPeerState& State()
{
    static TPeerState state;
    return state;
}

TRef<ITextEditorCommands> CommandsOfView(IUnknown* Context)
{
    const TRef<IServerDocumentView> view = QueryRef<IServerDocumentView>(Context);
    if (!view)
        return nullptr;
    TRef<IServerDocument> document;
    view->GetOwnerDocument(document.Slot());
    return QueryRef<ITextEditorCommands>(document);
}

TDebuggerLink* LinkOf(ITextEditorCommands* Commands)
{
    for (const TRef<TDebuggerLink>& link : State().Links)
        if (Commands && link->Commands() == Commands)
            return link.get();
    return nullptr;
}

void Forget(TDebuggerLink* Link)
{
    auto& links = State().Links;
    links.erase(std::remove_if(links.begin(), links.end(), [Link](const auto& held) { return held.get() == Link; }),
                links.end());
}

std::string Value(const char* Parameters, const char* Name)
{
    std::string value;
    rt::GetParameterValue(Parameters, Name, value);
    return value;
}

std::string LinkRequest(const char* Action)
{
    return std::string("Command=LinkWithDebugger|Action=") + Action + "|WindowHandle=0|ServerName=" + ModuleName
         + "|CallBackProcess=" + CallBackProcess;
}

int32_t Link(IUnknown* Context, char*)
{
    const TRef<ITextEditorCommands> commands = CommandsOfView(Context);
    if (!commands || LinkOf(commands.get()))
        return 0;
    const TRef<IServerDocumentView> view = QueryRef<IServerDocumentView>(Context);
    TRef<IServerDocument> document;
    view->GetOwnerDocument(document.Slot());
    // The host runs "TextEdit:" processes on the document in front.
    rt::GetCurrentClient()->ShowDocument(document.get());
    const TRef<TDebuggerLink> link(new TDebuggerLink(commands.get()));
    State().Links.push_back(link);
    std::string request = LinkRequest("Link");
    request.resize(CallBufferSize, '\0');
    return rt::RunHostProcess("TextEdit:ProcessCommand", request.data(), CallBufferSize, link.get())
               ? ProtocolTrue
               : 0;
}

int32_t UnLink(IUnknown* Context, char*)
{
    TDebuggerLink* link = LinkOf(CommandsOfView(Context).get());
    if (!link)
        return 0;
    link->Send(LinkRequest("UnLink"));
    Forget(link);
    return ProtocolTrue;
}

int32_t ShowError(IUnknown* Context, char* Parameters)
{
    TDebuggerLink* link = LinkOf(CommandsOfView(Context).get());
    return link && link->Send("Command=ErrorLine|Action=HiLight|LineNumber=" + Value(Parameters, "LineNumber"))
               ? ProtocolTrue
               : 0;
}

int32_t BreakPointChanged(IUnknown* Context, char* Parameters)
{
    State().Log += std::string(Parameters ? Parameters : "") + "\n";
    const TRef<IDebuggerLink> known = QueryRef<IDebuggerLink>(Context);
    if (!known)
        return 0;
    auto* link = static_cast<TDebuggerLink*>(known.get());
    const std::string command = Value(Parameters, "Command");
    if (rt::SameTextTrimmed(command, "ShutDown")) {
        link->DocumentGone();
        Forget(link);
        return ProtocolTrue;
    }
    if (!rt::SameTextTrimmed(command, "BreakPoint"))
        return 0;
    // The program stops at the breakpoint just changed.
    return link->Send("Command=HiLightLine|Action=HiLight|LineNumber=" + Value(Parameters, "LineNumber"))
               ? ProtocolTrue
               : 0;
}

class TDebuggerModule : public rt::TServerModule {
public:
    explicit TDebuggerModule(IClient* Client) : TServerModule(Client, ModuleName) {}
    ~TDebuggerModule() override { State().Links.clear(); }

protected:
    TRef<rt::TServerDocument> CreateDocument(const char*, const char*) override { return nullptr; }

    std::unique_ptr<rt::TCommandLauncher> CreateCommandLauncher() override
    {
        auto launcher = TServerModule::CreateCommandLauncher();
        launcher->AddCommand("Link", {Link, nullptr});
        launcher->AddCommand("UnLink", {UnLink, nullptr});
        launcher->AddCommand("ShowError", {ShowError, nullptr});
        launcher->AddCommand(CallBackProcess, {BreakPointChanged, nullptr});
        return launcher;
    }
};

} // namespace

HOST_PROTOCOL_EXPORT void ServerFactory(IServerModule** Result, IClient* Client)
{
    const TRef<TDebuggerModule> module = rt::MakeModule<TDebuggerModule>(Client);
    AssignResult<IServerModule>(Result, module->Interface());
}

// The call-backs received, one a line, as they arrived.
HOST_PROTOCOL_EXPORT const char* DebuggerPeer_Log() { return State().Log.c_str(); }
// The documents linked.
HOST_PROTOCOL_EXPORT int DebuggerPeer_LinkCount() { return int(State().Links.size()); }
HOST_PROTOCOL_EXPORT void DebuggerPeer_ClearLog() { State().Log.clear(); }
