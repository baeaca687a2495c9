/*
 * Answers the modules' calls by passing them on to the host, adapting arguments and results on the
 * way: null texts become empty, and interfaces are handed out through AssignResult. It keeps no
 * state beyond the reference to the host, which must outlive it.
 */
#include "host/core/Client.h"

#include "host/core/Host.h"

#include <exception>

namespace host {

void TClient::BroadcastNotification(INotification* Notification)
{
    FHost.BroadcastNotification(Notification);
}

void TClient::GetProcessContext(IUnknown** Result)
{
    IUnknown* running = FHost.RunningProcessContext();
    // The class implements two interfaces, so the cast names the one through which the client is
    // handed out.
    AssignResult<IUnknown>(Result, running ? running : static_cast<IClient*>(this));
}

uintptr_t TClient::GetDialogParentHandle()
{
    QWidget* parent = FHost.DialogParent();
    // The handle is that of the top-level window around the parent, or 0 without a parent.
    return parent ? uintptr_t(parent->window()->winId()) : 0;
}

void TClient::GetUIServices(IClientUIServices** Result)
{
    AssignResult<IClientUIServices>(Result, &FHost.UIServices());
}

void TClient::OpenDocument(const char* Kind, const char* FileName, IServerDocument** Result)
{
    // A document that cannot be loaded is none to the module that asked.
    TRef<IServerDocument> document;
    // When opening throws, document stays null and the caller receives a null result instead of
    // the exception.
    try {
        document = FHost.OpenDocument(Kind ? Kind : "", FileName ? FileName : "");
    } catch (const std::exception&) {
    }
    AssignResult(Result, document.get());
}

void TClient::ShowDocument(IServerDocument* Document) { FHost.ShowDocument(Document); }

const char* TClient::GetServerFileName(const char* ServerTopic)
{
    return FHost.ServerFileName(ServerTopic ? ServerTopic : "").c_str();
}

int32_t TClient::RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* Context)
{
    return FHost.RunProcess(Name, Parameters, Size, Context);
}

} // namespace host
