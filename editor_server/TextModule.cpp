#include "editor_server/TextModule.h"

#include "host_runtime/TextUtils.h"
#include "platform/text/TextHelpers.h"
#include "preferences/PreferencesStorage.h"

namespace {
constinit rt::TRecentExpressionList* CurrentRecentExpressions = nullptr;

// The name of the module that the notification's document belongs to; empty when the
// notification names no document.
std::string SenderModuleName(IDocumentNotification* Notification)
{
    TRef<IServerDocument> document;
    Notification->GetDocument(document.Slot());
    if (!document)
        return {};
    TRef<IServerModule> module;
    document->GetServerModule(module.Slot());
    return module ? module->GetModuleName() : std::string();
}
} // namespace

rt::TRecentExpressionList* RecentExpressions() { return CurrentRecentExpressions; }

TAbstractTextModule::TAbstractTextModule(IClient* Client, std::string ModuleName)
    : TServerModule(Client, std::move(ModuleName))
{
    FRecentExpressions = std::make_unique<rt::TRecentExpressionList>(GetModuleName());
    CurrentRecentExpressions = FRecentExpressions.get();
    // Without a usable per-user folder the preferences keep their defaults.
    preferences::OpenSettingsFile();
}

TAbstractTextModule::~TAbstractTextModule()
{
    if (CurrentRecentExpressions == FRecentExpressions.get())
        CurrentRecentExpressions = nullptr;
}

void TAbstractTextModule::HandleNotification(INotification* Notification)
{
    TServerModule::HandleNotification(Notification);
    const TRef<IDocumentNotification> notification = QueryRef<IDocumentNotification>(Notification);
    if (!notification || notification->GetCode() != PreferencesChangedCode)
        return;
    if (!text::SameIgnoringAsciiCase(SenderModuleName(notification.get()), GetModuleName()))
        preferences::ReadPreferences();
    // A copy: applying preferences may reach code that opens or closes documents.
    const std::vector<TRef<IServerDocument>> documents(Documents().begin(), Documents().end());
    for (const TRef<IServerDocument>& document : documents)
        if (const TRef<ITextDocumentAccess> access = QueryRef<ITextDocumentAccess>(document))
            access->ApplyPreferences();
}
