#pragma once

#include "host/core/CommonDialogs.h"
#include "host/core/UIServices.h"
#include "host_runtime/HostInterfaces.h"
#include "platform/os/DynamicLibrary.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// The stand-in host: the modules it loaded, the documents it has open, its client with the
// services and processes that modules call, and the exported functions of its program.
namespace host {

class TClient;

// Where the host shows documents: the application's main window.
class THostWindow {
public:
    virtual void ShowDocument(IServerDocument* Document) = 0;
    virtual void ShowHelpTopic(const std::string& Topic) = 0;
    // The owner of dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;

protected:
    ~THostWindow() = default;
};

struct TLoadedModule {
    std::string Path;
    os::TDynamicLibrary Library;
    TRef<IServerModule> Module;
};

class THost {
public:
    // The process has one host at a time: ClientAPI_GetClientInterface answers its client.
    THost();
    // Closes the open documents, releases the modules in reverse order of loading, then
    // unloads their libraries.
    ~THost();
    THost(const THost&) = delete;
    THost& operator=(const THost&) = delete;

    static THost* Current();

    // Loads a module library and keeps the module that its ServerFactory makes; false with
    // the reason in Error when that fails.
    bool LoadModule(const std::string& Path, std::string* Error = nullptr);
    const std::vector<std::unique_ptr<TLoadedModule>>& Modules() const { return FModules; }
    // The loaded module of that name, letter case ignored; null when none.
    TLoadedModule* FindModule(std::string_view Name) const;
    // The path of the module serving "<server>:<topic>"; empty when none does.
    const std::string& ServerFileName(std::string_view ServerTopic) const;

    IClient* Client() const;
    TUIServices& UIServices() { return *FUIServices; }
    TCommonDialogs& Dialogs() { return FDialogs; }

    void SetWindow(THostWindow* Window) { FWindow = Window; }
    THostWindow* Window() const { return FWindow; }
    QWidget* DialogParent() const { return FWindow ? FWindow->DialogParent() : nullptr; }

    // Documents. A document of a kind is made by the first module that makes one.
    TRef<IServerDocument> CreateDocument(const std::string& Kind, const std::string& FileName);
    // The open document of the file, or a new one, loaded; null when no module makes one.
    // A load that fails closes the new document again and passes its exception on.
    TRef<IServerDocument> OpenDocument(const std::string& Kind, const std::string& FileName);
    void ShowDocument(IServerDocument* Document);
    // Takes the document out of its module and lets go of it.
    void CloseDocument(IServerDocument* Document);
    const std::vector<TRef<IServerDocument>>& Documents() const { return FDocuments; }
    void SetActiveDocument(IServerDocument* Document) { FActiveDocument = Document; }
    IServerDocument* ActiveDocument() const { return FActiveDocument; }

    // The host's idle call: every module's ProcessIdle.
    void ProcessIdle();

    // Delivers the notification to every loaded module, in loading order.
    void BroadcastNotification(INotification* Notification);

    // Runs "<server>:<process>": the host's own ("Client:", "TextEdit:") or a module's,
    // found by its name with letter case ignored. Nonzero when the process ran.
    int32_t RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* Context);
    // The context given to the innermost process running, or null: what the client's
    // GetProcessContext answers while a process runs, so that a module reached through a
    // process can keep the context that its caller passed.
    IUnknown* RunningProcessContext() const;
    // Runs a process for a short-cut, with the active document's editor view as context.
    void LaunchShortCut(const std::string& ProcessName);

    const std::vector<std::string>& HelpTopicsShown() const { return FHelpTopicsShown; }

private:
    int32_t RunCommonDialog(char* Parameters, int32_t Size);
    int32_t RunHelpTopic(const char* Parameters, int32_t Size);
    int32_t RunTextEdit(std::string_view Process, char* Parameters, int32_t Size, IUnknown* Context);
    int32_t RouteProcess(std::string_view Name, char* Parameters, int32_t Size, IUnknown* Context);

    std::vector<std::unique_ptr<TLoadedModule>> FModules;
    std::vector<TRef<IServerDocument>> FDocuments;
    IServerDocument* FActiveDocument = nullptr; // one of FDocuments
    TRef<TClient> FClient;
    TRef<TUIServices> FUIServices;
    TCommonDialogs FDialogs;
    THostWindow* FWindow = nullptr;
    std::vector<std::string> FHelpTopicsShown;
    std::vector<TRef<IUnknown>> FProcessContexts; // of the processes running, innermost last
    bool FInIdle = false;
};

// The first view of the document that is not a panel, or null.
TRef<IServerDocumentView> MainViewOf(IServerDocument* Document);

} // namespace host
