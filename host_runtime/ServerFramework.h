#pragma once

#include "host_runtime/InterfacedObject.h"
#include "host_runtime/RT_ClientServerInterface.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The plug-in side of the host protocol: the bases of a module, its documents and their
// views, and the process-wide current client and current module.
namespace rt {

// Raised by an index outside a list: "List index out of bounds (<index>)".
class EListError : public std::out_of_range {
public:
    explicit EListError(int32_t Index);
};

// An ordered list of counted references whose index errors raise EListError.
template <typename I>
class TInterfaceList {
public:
    void Add(I* item) { FItems.emplace_back(item); }
    // Removes the first entry that is the item; false when there is none.
    bool Remove(I* item)
    {
        for (auto entry = FItems.begin(); entry != FItems.end(); ++entry)
            if (entry->get() == item) {
                FItems.erase(entry);
                return true;
            }
        return false;
    }
    I* At(int32_t index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(index);
        return FItems[std::size_t(index)].get();
    }
    int32_t Count() const { return int32_t(FItems.size()); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TRef<I>> FItems;
};

class TServerModule;
class TServerDocument;

// A new module: the object is constructed, then the overridable steps of its construction
// run (CreateCommandLauncher, InitializeModule). A module and a document hold one counted
// reference from the start of their construction, which these factories hand to the caller:
// a reference taken and given up during construction cannot free the object.
template <typename T, typename... Args>
TRef<T> MakeModule(Args&&... args);

// A new document: the object is constructed, then it builds its views (CreateViews).
template <typename T, typename... Args>
TRef<T> MakeDocument(Args&&... args);

// The base of a module; made with MakeModule.
class TServerModule : public TImplements<TInterfacedObject, IServerModule> {
public:
    ~TServerModule() override;

    void ProcessIdle() override;
    void HandleNotification(INotification* Notification) override {}
    void NewDocument(const char* Kind, const char* FileName, IServerDocument** Result) override;
    void RemoveDocument(IServerDocument* Document) override { FDocuments.Remove(Document); }
    void GetClient(IClient** Result) override { AssignResult(Result, FClient); }
    void GetCommandLauncher(ICommandLauncher** Result) override;
    int32_t GetDocumentCount() override { return FDocuments.Count(); }
    void GetDocument(int32_t Index, IServerDocument** Result) override;
    uintptr_t GetInstanceHandle() override;
    const char* GetModuleName() override { return FModuleName.c_str(); }
    void GetProcessControl(IProcessControl** Result) override;
    int32_t GetModuleViewCount() override { return FModuleViews.Count(); }
    void GetModuleView(int32_t Index, IServerView** Result) override;
    int32_t GetReservedValue() override { return 0; }

    IServerModule* Interface() { return this; }
    const TInterfaceList<IServerDocument>& Documents() const { return FDocuments; }

protected:
    // Makes the client the current client and this module the current module.
    TServerModule(IClient* Client, std::string ModuleName);

    // The document factory; null when the module makes no document of the kind.
    virtual TRef<TServerDocument> CreateDocument(const char* Kind, const char* FileName) = 0;
    virtual void InitializeModule() {}
    virtual std::unique_ptr<TCommandLauncher> CreateCommandLauncher();

private:
    template <typename T, typename... Args>
    friend TRef<T> MakeModule(Args&&... args);
    void CompleteConstruction();

    IClient* FClient; // held without a reference
    TInterfaceList<IServerDocument> FDocuments;
    std::string FModuleName;
    TInterfaceList<IServerView> FModuleViews;
    std::unique_ptr<TCommandLauncher> FCommandLauncher;
    std::unique_ptr<TProcessControl> FProcessControl;
};

// The base of a document; made with MakeDocument.
class TServerDocument : public TImplements<TInterfacedObject, IServerDocument> {
public:
    // Tells each of its views that it is gone, so that a view kept longer answers no
    // document.
    ~TServerDocument() override;

    void AddView(IServerDocumentView* View) override { FViews.Add(View); }
    void SetModified(int32_t Modified) override;
    void SetHostTag1(int32_t Tag) override { FHostTag1 = Tag; }
    void SetHostTag2(int32_t Tag) override { FHostTag2 = Tag; }
    void ReservedAction() override {}
    int32_t LoadDocument() override { return 0; }
    int32_t SaveDocument(const char*) override { return 0; }
    int32_t GetStateFlag() override { return ProtocolTrue; }
    int32_t GetViewCount() override { return FViews.Count(); }
    const char* GetFileName() override { return FFileName.c_str(); }
    // Broadcasts a rename notification (code 4, the old name) unless the old or the new
    // name has the extension ".$$$". Answers the new name.
    const char* SetFileName(const char* FileName) override;
    const char* GetKind() override { return FKind.c_str(); }
    int32_t GetModified() override { return FModified; }
    int32_t GetHostTag1() override { return FHostTag1; }
    int32_t GetHostTag2() override { return FHostTag2; }
    void GetServerModule(IServerModule** Result) override { AssignResult(Result, FModule.get()); }
    void GetView(int32_t Index, IServerDocumentView** Result) override;
    // The first view whose name equals Name, ASCII letters compared without case.
    void GetViewByName(const char* Name, IServerDocumentView** Result) override;
    void NotifyViews(INotification* Notification) override;

    IServerDocument* Interface() { return this; }

protected:
    TServerDocument(IServerModule* Module, std::string Kind, std::string FileName);

    // Builds the document's views and adds them.
    virtual void CreateViews() = 0;

private:
    template <typename T, typename... Args>
    friend TRef<T> MakeDocument(Args&&... args);

    std::string FFileName;
    std::string FKind;
    int32_t FModified = 0;
    TRef<IServerModule> FModule;
    int32_t FHostTag1 = 0;
    int32_t FHostTag2 = 0;
    TInterfaceList<IServerDocumentView> FViews;
};

template <typename T, typename... Args>
TRef<T> MakeModule(Args&&... args)
{
    TRef<T> module = TRef<T>::Adopt(new T(std::forward<Args>(args)...));
    static_cast<TServerModule*>(module.get())->CompleteConstruction();
    return module;
}

template <typename T, typename... Args>
TRef<T> MakeDocument(Args&&... args)
{
    TRef<T> document = TRef<T>::Adopt(new T(std::forward<Args>(args)...));
    static_cast<TServerDocument*>(document.get())->CreateViews();
    return document;
}

// The extension of a file name: from the last "." after the last "/" or ":", or empty.
std::string_view FileNameExtension(std::string_view FileName);

// An embeddable window on a form, which it owns. I is the interface it serves (IExternalForm
// or one derived from it).
template <typename I>
class TExternalFormOf : public TImplements<TInterfacedObject, I> {
public:
    explicit TExternalFormOf(QWidget* Form);
    ~TExternalFormOf() override;

    void SetHolder(IExternalFormHolder* Holder) override;
    void Attach() override;
    void Detach() override;
    void GetBounds(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height) override;
    const char* GetCaption() override { return FCaption.c_str(); }
    // The form's native window, 0 when it has none; none is created.
    uintptr_t GetWindowHandle() override;
    void Hide() override;
    void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
    // Focuses the form only when it is visible and enabled.
    void SetFocus() override;
    void Show() override;

    QWidget* Form() const { return FForm; }

private:
    std::string FCaption;
    TRef<IExternalFormHolder> FHolder;
    QPointer<QWidget> FForm;
};

using TExternalForm = TExternalFormOf<IExternalForm>;

// A view: a named embeddable window that is a document's main view or a panel beside it.
template <typename I>
class TAbstractServerViewOf : public TExternalFormOf<I> {
public:
    TAbstractServerViewOf(int32_t Panel, std::string ViewName, QWidget* Form)
        : TExternalFormOf<I>(Form), FPanel(Panel), FViewName(std::move(ViewName))
    {
    }

    int32_t IsPanel() override { return FPanel; }
    const char* GetViewName() override { return FViewName.c_str(); }
    void HandleNotification(INotification*) override {}

private:
    int32_t FPanel;
    std::string FViewName;
};

using TAbstractServerView = TAbstractServerViewOf<IServerView>;

// A view of a document, which it refers to without a reference.
class TServerDocumentView : public TAbstractServerViewOf<IServerDocumentView> {
public:
    TServerDocumentView(int32_t Panel, std::string ViewName, IServerDocument* Document,
                        QWidget* Form);

    // The kind of the document, empty once the document is gone.
    const char* GetDocumentKind() override { return FDocument ? FDocument->GetKind() : ""; }
    // The document, null once it is gone.
    void GetOwnerDocument(IServerDocument** Result) override { AssignResult(Result, FDocument); }
    void ReservedViewAction() override {}

    IServerDocumentView* Interface() { return this; }

private:
    friend class TServerDocument;

    IServerDocument* FDocument; // held without a reference; cleared by the document's end
};

// The process-wide client: set by the host client binding at start-up, replaced by every
// module construction, never cleared. Held without a reference; the getter counts.
TRef<IClient> GetCurrentClient();
void SetCurrentClient(IClient* Client);

// The last module constructed, until its destruction. Held without a reference.
TRef<IServerModule> GetCurrentModule();

} // namespace rt
