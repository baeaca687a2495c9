#include "host_runtime/ServerFramework.h"

#include "host_runtime/FreedMemoryRelease.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/TextUtils.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/text/TextHelpers.h"

#include <QCoreApplication>

namespace rt {

namespace {
constinit IClient* CurrentClient = nullptr;
constinit IServerModule* CurrentModule = nullptr;
} // namespace

EListError::EListError(int32_t Index)
    : std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")")
{
}

TRef<IClient> GetCurrentClient() { return CurrentClient; }
void SetCurrentClient(IClient* Client) { CurrentClient = Client; }
TRef<IServerModule> GetCurrentModule() { return CurrentModule; }

// Module

TServerModule::TServerModule(IClient* Client, std::string ModuleName)
    : FClient(Client), FModuleName(std::move(ModuleName)),
      FProcessControl(std::make_unique<TProcessControl>())
{
    AddRef(); // the construction reference, which MakeModule takes over
    SetCurrentClient(Client);
    CurrentModule = this;
}

// Kept out of the constructor because virtual calls made there would not reach a derived class's
// overrides. The launcher is in place before InitializeModule runs.
void TServerModule::CompleteConstruction()
{
    FCommandLauncher = CreateCommandLauncher();
    InitializeModule();
}

TServerModule::~TServerModule()
{
    FModuleViews.Clear();
    FCommandLauncher.reset();
    FDocuments.Clear();
    FProcessControl.reset();
    // A module constructed later may have taken the slot, and its entry must stay.
    if (CurrentModule == this)
        CurrentModule = nullptr;
}

std::unique_ptr<TCommandLauncher> TServerModule::CreateCommandLauncher()
{
    return std::make_unique<TCommandLauncher>();
}

void TServerModule::ProcessIdle()
{
    // Delivers what is already posted and never waits for more.
    QCoreApplication::sendPostedEvents();
    ReleaseFreedMemory();
}

void TServerModule::NewDocument(const char* Kind, const char* FileName, IServerDocument** Result)
{
    // Cleared first, so that the caller finds null when CreateDocument declines.
    AssignResult<IServerDocument>(Result, nullptr);
    const TRef<TServerDocument> document = CreateDocument(Kind ? Kind : "", FileName ? FileName : "");
    if (!document)
        return;
    // The list's own counted reference keeps the document alive after the local one ends, until
    // RemoveDocument or the module's destruction.
    FDocuments.Add(document->Interface());
    AssignResult(Result, document->Interface());
}

void TServerModule::GetCommandLauncher(ICommandLauncher** Result)
{
    AssignResult<ICommandLauncher>(Result, FCommandLauncher.get());
}

void TServerModule::GetDocument(int32_t Index, IServerDocument** Result)
{
    // At throws before the result is written: with two documents, index 2 or -1 raises EListError.
    AssignResult(Result, FDocuments.At(Index));
}

uintptr_t TServerModule::GetInstanceHandle()
{
    // The library that holds this code.
    static const char anchor = 0;
    return os::LibraryBaseOf(&anchor);
}

void TServerModule::GetProcessControl(IProcessControl** Result)
{
    AssignResult<IProcessControl>(Result, FProcessControl.get());
}

void TServerModule::GetModuleView(int32_t Index, IServerView** Result)
{
    AssignResult(Result, FModuleViews.At(Index));
}

// Document

TServerDocument::TServerDocument(IServerModule* Module, std::string Kind, std::string FileName)
    : FFileName(std::move(FileName)), FKind(std::move(Kind)), FModule(Module)
{
    AddRef(); // the construction reference, which MakeDocument takes over
}

TServerDocument::~TServerDocument()
{
    // FViews still holds its references here. An entry may be some other implementation of the
    // interface, hence the cast, and a view that refers to a different document keeps its pointer.
    for (const TRef<IServerDocumentView>& view : FViews)
        if (auto* own = dynamic_cast<TServerDocumentView*>(view.get()); own && own->FDocument == this)
            own->FDocument = nullptr;
}

void TServerDocument::SetModified(int32_t Modified)
{
    // Only a change between zero and non-zero is stored: after 1, a 2 is ignored and GetModified
    // still answers 1.
    if ((FModified != 0) != (Modified != 0))
        FModified = Modified;
}

// The result points into the text behind FileName and must not outlive it. "a.tar.gz" gives ".gz";
// "/x.d/file" gives nothing, because its last dot stands before the last separator.
std::string_view FileNameExtension(std::string_view FileName)
{
    const std::size_t dot = FileName.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const std::size_t separator = FileName.find_last_of("/\\:");
    if (separator != std::string_view::npos && separator > dot)
        return {};
    return FileName.substr(dot);
}

const char* TServerDocument::SetFileName(const char* FileName)
{
    // The new name is in place before the broadcast, so a listener that asks this document gets
    // the new name and finds the old one in the notification. Null becomes an empty name.
    std::string oldName = std::exchange(FFileName, FileName ? FileName : "");
    constexpr std::string_view scratch = ".$$$";
    if (FileNameExtension(oldName) != scratch && FileNameExtension(FFileName) != scratch)
        if (const TRef<IClient> client = GetCurrentClient()) {
            const TRef<TDocumentNotification> notification(
                new TDocumentNotification(DocumentRenamedCode, this, std::move(oldName)));
            client->BroadcastNotification(notification.get());
        }
    return FFileName.c_str();
}

void TServerDocument::GetView(int32_t Index, IServerDocumentView** Result)
{
    AssignResult(Result, FViews.At(Index));
}

void TServerDocument::GetViewByName(const char* Name, IServerDocumentView** Result)
{
    const std::string_view wanted = Name ? Name : "";
    for (const TRef<IServerDocumentView>& view : FViews)
        if (text::SameIgnoringAsciiCase(view->GetViewName(), wanted)) {
            AssignResult(Result, view.get());
            return;
        }
    AssignResult<IServerDocumentView>(Result, nullptr);
}

void TServerDocument::NotifyViews(INotification* Notification)
{
    // A view may answer by changing the list; walk a copy.
    const std::vector<TRef<IServerDocumentView>> views(FViews.begin(), FViews.end());
    // The copied references keep a view alive even if a handler removes it from the list; a view
    // added meanwhile is not notified.
    for (const TRef<IServerDocumentView>& view : views)
        view->HandleNotification(Notification);
}

// External form

template <typename I>
TExternalFormOf<I>::TExternalFormOf(QWidget* Form) : FForm(Form)
{
    if (!Form)
        return;
    FCaption = Form->windowTitle().toStdString();
    Form->setWindowFlag(Qt::FramelessWindowHint);
}

template <typename I>
TExternalFormOf<I>::~TExternalFormOf()
{
    // The holder may be gone already: forget it without releasing it.
    FHolder.Detach();
    // The pointer is null when Qt has already deleted the form, for example along with its parent,
    // so it is not deleted twice.
    if (FForm) {
        delete FForm.data();
        ReleaseFreedMemoryAtIdle();
    }
}

// A null holder takes the form out at once; a new holder is only stored, and Attach does the
// embedding.
template <typename I>
void TExternalFormOf<I>::SetHolder(IExternalFormHolder* Holder)
{
    FHolder = Holder;
    if (FForm && !Holder)
        Detach();
}

template <typename I>
void TExternalFormOf<I>::Attach()
{
    if (!FForm)
        return;
    // Reparenting hides the widget and can move it, so the position is saved here and put back at
    // the end, and visibility is set anew.
    const QPoint position = FForm->pos();
    if (FHolder) {
        // QWidget::find knows only widgets of this process. For another handle it answers null,
        // and the form becomes a frameless top-level window.
        QWidget* parent = QWidget::find(WId(FHolder->GetParentWindowHandle()));
        FForm->setParent(parent, parent ? Qt::Widget : Qt::Window | Qt::FramelessWindowHint);
        FForm->setVisible(true);
    } else {
        FForm->setVisible(false);
    }
    FForm->setGeometry(QRect(position, FForm->size()));
}

template <typename I>
void TExternalFormOf<I>::Detach()
{
    if (!FForm)
        return;
    // The window keeps the widget to focus when it is active again; while a dialog has the
    // focus, Qt forgets neither on hiding nor on taking the form out: it is cleared here,
    // within the window, so that the window never points into a form deleted later.
    if (QWidget* focus = FForm->window()->focusWidget(); focus && FForm->isAncestorOf(focus))
        focus->clearFocus();
    FForm->setVisible(false);
    // Without a parent the form is not destroyed along with the window that held it, and a later
    // Attach can embed it again.
    FForm->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
}

template <typename I>
void TExternalFormOf<I>::GetBounds(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height)
{
    const QRect bounds = FForm ? FForm->geometry() : QRect();
    *Left = bounds.left();
    *Top = bounds.top();
    *Width = bounds.width();
    *Height = bounds.height();
}

template <typename I>
uintptr_t TExternalFormOf<I>::GetWindowHandle()
{
    return FForm ? uintptr_t(FForm->internalWinId()) : 0;
}

template <typename I>
void TExternalFormOf<I>::Hide()
{
    if (FForm)
        FForm->hide();
}

template <typename I>
void TExternalFormOf<I>::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    if (FForm)
        FForm->setGeometry(Left, Top, Width, Height);
}

template <typename I>
void TExternalFormOf<I>::SetFocus()
{
    if (FForm && FForm->isVisible() && FForm->isEnabled())
        FForm->setFocus(Qt::OtherFocusReason);
}

template <typename I>
void TExternalFormOf<I>::Show()
{
    if (FForm)
        FForm->show();
}

// The member functions are defined in this source file, so each interface used with
// TExternalFormOf elsewhere needs its line here, or linking fails.
template class TExternalFormOf<IExternalForm>;
template class TExternalFormOf<IServerView>;
template class TExternalFormOf<IServerDocumentView>;

// Document view

TServerDocumentView::TServerDocumentView(int32_t Panel, std::string ViewName,
                                         IServerDocument* Document, QWidget* Form)
    : TAbstractServerViewOf<IServerDocumentView>(Panel, std::move(ViewName), Form),
      FDocument(Document)
{
    // A panel answers help requests itself; a main view leaves them to its window.
    if (auto* helpForm = qobject_cast<TFormWithHelp*>(Form))
        helpForm->SetHelpOn(Panel != 0);
}

} // namespace rt
