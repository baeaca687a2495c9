#pragma once

#include "host_runtime/ClientBase.h"
#include "host_runtime/ServerFramework.h"

#include <QWidget>

#include <string>
#include <vector>

// Small objects on the server framework that record what happens to them.
namespace fixtures {

// Puts back the current client as it was when the object was made: a module makes its
// client the current one and leaves it so, and the client may be gone by the next test.
class TCurrentClientKept {
public:
    TCurrentClientKept() : FPrevious(rt::GetCurrentClient()) {}
    ~TCurrentClientKept() { rt::SetCurrentClient(FPrevious.get()); }

private:
    TRef<IClient> FPrevious;
};

// A host that records the notifications it is asked to broadcast.
class TRecordingClient : public rt::TImplements<rt::TInterfacedObject, TClientBase> {
public:
    struct TReceived {
        int32_t Code;
        TRef<IServerDocument> Document;
        std::string Text;
    };
    std::vector<TReceived> Received;

    void BroadcastNotification(INotification* Notification) override
    {
        TReceived received{Notification->GetCode(), nullptr, {}};
        if (const TRef<IDocumentNotification> document = QueryRef<IDocumentNotification>(Notification)) {
            document->GetDocument(received.Document.Slot());
            received.Text = document->GetText();
        }
        Received.push_back(std::move(received));
    }
    uintptr_t GetHelpWindowHandle() override { return 0; }
    void GetProcessContext(IUnknown** Result) override { AssignResult<IUnknown>(Result, nullptr); }
    uintptr_t GetDialogParentHandle() override { return 0; }
    void GetUIServices(IClientUIServices** Result) override
    {
        AssignResult<IClientUIServices>(Result, nullptr);
    }
    void OpenDocument(const char*, const char*, IServerDocument** Result) override
    {
        AssignResult<IServerDocument>(Result, nullptr);
    }
    void ShowDocument(IServerDocument*) override {}
    const char* GetServerFileName(const char*) override { return ""; }
};

// Counts the objects alive of each fixture class.
struct TLiveCounts {
    int Documents = 0;
    int Views = 0;
    int Modules = 0;
};
inline TLiveCounts Live;

class TCountedView : public rt::TServerDocumentView {
public:
    TCountedView(int32_t Panel, std::string Name, IServerDocument* Document, QWidget* Form)
        : TServerDocumentView(Panel, std::move(Name), Document, Form)
    {
        ++Live.Views;
    }
    ~TCountedView() override { --Live.Views; }
};

// A document with a panel view "Panel" and a main view "Main", each on its own form.
class TTwoViewDocument : public rt::TServerDocument {
public:
    TTwoViewDocument(IServerModule* Module, std::string Kind, std::string FileName)
        : TServerDocument(Module, std::move(Kind), std::move(FileName))
    {
        ++Live.Documents;
    }
    ~TTwoViewDocument() override { --Live.Documents; }

    QPointer<QWidget> PanelForm, MainForm;

protected:
    void CreateViews() override
    {
        PanelForm = new QWidget;
        PanelForm->setWindowTitle("Search");
        MainForm = new QWidget;
        MainForm->setWindowTitle("Text");
        AddView(new TCountedView(ProtocolTrue, "Panel", this, PanelForm));
        AddView(new TCountedView(0, "Main", this, MainForm));
    }
};

// A module that makes a TTwoViewDocument of the kind "Text" and nothing of other kinds.
class TTextModule : public rt::TServerModule {
public:
    explicit TTextModule(IClient* Client) : TServerModule(Client, "TextModule") { ++Live.Modules; }
    ~TTextModule() override { --Live.Modules; }

protected:
    TRef<rt::TServerDocument> CreateDocument(const char* Kind, const char* FileName) override
    {
        if (std::string_view(Kind) != "Text")
            return nullptr;
        return rt::MakeDocument<TTwoViewDocument>(this, Kind, FileName);
    }
};

} // namespace fixtures
