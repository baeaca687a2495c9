#include "host/core/DocumentPage.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSplitter>

namespace host {

namespace {
// A panel's width when the page is first laid out.
constexpr int PanelWidth = 288;
} // namespace

TViewSlot::TViewSlot(QWidget* Parent) : QWidget(Parent) {}

TViewSlot::~TViewSlot() { Release(); }

void TViewSlot::Release()
{
    if (FView)
        FView->SetHolder(nullptr);
    FView = nullptr;
}

void TViewSlot::Place(IServerView* View)
{
    Release();
    FView = View;
    if (!FView)
        return;
    FView->SetHolder(&FHolder);
    FView->Attach();
    FView->SetBounds(0, 0, width(), height());
    FView->Show();
}

void TViewSlot::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (FView)
        FView->SetBounds(0, 0, Event->size().width(), Event->size().height());
}

TDocumentPage::TDocumentPage(IServerDocument* Document, QWidget* Parent)
    : QWidget(Parent), FDocument(Document), FSplitter(new QSplitter(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FSplitter);

    for (int32_t i = 0; i < Document->GetViewCount(); ++i) {
        TRef<IServerDocumentView> view;
        Document->GetView(i, view.Slot());
        auto* slot = new TViewSlot;
        if (!view->IsPanel() && !FMainSlot)
            FMainSlot = slot;
        else
            FPanelSlots.push_back(slot);
        slot->setObjectName(QString::fromUtf8(view->GetViewName()));
        FSplitter->addWidget(slot);
        slot->Place(view.get());
    }
    // The main view first, its panels beside it.
    if (FMainSlot)
        FSplitter->insertWidget(0, FMainSlot);
    QList<int> sizes;
    for (int i = 0; i < FSplitter->count(); ++i) {
        const bool main = FSplitter->widget(i) == FMainSlot;
        FSplitter->setStretchFactor(i, main ? 1 : 0);
        sizes.append(main ? 800 : PanelWidth);
    }
    FSplitter->setSizes(sizes);
}

TDocumentPage::~TDocumentPage()
{
    delete FSplitter; // with it the slots, which release their views
    FMainSlot = nullptr;
    FPanelSlots.clear();
}

void TDocumentPage::FocusMainView()
{
    if (FMainSlot && FMainSlot->View())
        FMainSlot->View()->SetFocus();
}

} // namespace host
