#pragma once

#include "host_runtime/Rt_RecentExpressions.h"
#include "host_runtime/ServerFramework.h"

#include <memory>
#include <string>

// The base of a text-editing module, whatever documents it makes: at construction it points
// the settings file at the per-user folder, reads the shared editor preferences and loads
// the module's recent expressions (saved again when the module dies); it keeps its
// documents in step with every preferences change in the host.
class TAbstractTextModule : public rt::TServerModule {
public:
    ~TAbstractTextModule() override;

    // After the framework's own handling: a preferences change (code 5) re-reads the
    // settings file unless the sender is a document of a module of this name (letter case
    // ignored), then re-applies the preferences to every document that offers
    // ITextDocumentAccess, in list order.
    void HandleNotification(INotification* Notification) override;

protected:
    TAbstractTextModule(IClient* Client, std::string ModuleName);

private:
    std::unique_ptr<rt::TRecentExpressionList> FRecentExpressions;
};

// The recent expressions of the living text module; null when there is none.
rt::TRecentExpressionList* RecentExpressions();
