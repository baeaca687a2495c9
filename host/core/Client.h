#pragma once

#include "host_runtime/ClientBase.h"
#include "host_runtime/InterfacedObject.h"

// The host's IClient and IClientProcessRunner, answered by the host.
namespace host {

class THost;

class TClient : public rt::TImplements<rt::TInterfacedObject, TClientBase, IClientProcessRunner> {
public:
    explicit TClient(THost& Host) : FHost(Host) {}

    void BroadcastNotification(INotification* Notification) override;
    uintptr_t GetHelpWindowHandle() override { return GetDialogParentHandle(); }
    // The context of the process being run (see THost::RunningProcessContext); outside
    // one, the client itself.
    void GetProcessContext(IUnknown** Result) override;
    uintptr_t GetDialogParentHandle() override;
    void GetUIServices(IClientUIServices** Result) override;
    void OpenDocument(const char* Kind, const char* FileName, IServerDocument** Result) override;
    void ShowDocument(IServerDocument* Document) override;
    const char* GetServerFileName(const char* ServerTopic) override;

    int32_t RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* Context) override;
    int32_t Reserved3() override { return 0; } // of both interfaces

private:
    THost& FHost;
};

} // namespace host
