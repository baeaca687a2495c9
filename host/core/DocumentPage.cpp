/*
 * Lays out a document's views side by side in a splitter, each in a slot that holds the view and
 * resizes it with itself. The page's constructor makes and fills the slots, and its destructor
 * removes them before the document is let go.
 */
#include "host/core/DocumentPage.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>

namespace host {

namespace {
// A panel's width when the page is first laid out.
constexpr int FirstPanelWidth = 288;
} // namespace

TViewSlot::TViewSlot(QWidget* Parent) : QWidget(Parent) {}

TViewSlot::~TViewSlot() { Release(); }

// The view is told to drop its holder while the reference still keeps it alive; FHolder belongs to
// this slot and must not be used after it.
void TViewSlot::Release()
{
    if (FView)
        FView->SetHolder(nullptr);
    FView = nullptr;
}

// Any earlier view is released first, and null just leaves the slot empty. The holder is set
// before attaching, and the bounds before showing, so the view appears at the slot's size.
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
        // The first view that is not a panel becomes the main one; any further such view is
        // treated as a panel.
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
        // Only the main view stretches, so panels keep their width when the window is resized.
        FSplitter->setStretchFactor(i, main ? 1 : 0);
        sizes.append(main ? 800 : FirstPanelWidth);
    }
    FSplitter->setSizes(sizes);
}

int TDocumentPage::PanelWidth() const
{
    const int index = FPanelSlots.empty() ? -1 : FSplitter->indexOf(FPanelSlots.front());
    return index < 0 ? 0 : FSplitter->sizes().at(index);
}

void TDocumentPage::SetPanelWidth(int Width)
{
    if (FPanelSlots.empty() || Width <= 0)
        return;
    QList<int> sizes = FSplitter->sizes();
    int total = 0;
    for (const int size : sizes)
        total += size;
    for (int i = 0; i < FSplitter->count(); ++i)
        if (FSplitter->widget(i) != FMainSlot)
            sizes[i] = Width;
    // The main view gets what the panels leave: with 1088 in total and two panels of 300 it gets
    // 488. At least 1, because a splitter collapses a widget of size 0.
    if (const int main = FSplitter->indexOf(FMainSlot); main >= 0)
        sizes[main] = std::max(1, total - Width * int(FPanelSlots.size()));
    FSplitter->setSizes(sizes);
}

TDocumentPage::~TDocumentPage()
{
    // Deleted here because members are destroyed before QWidget deletes its children: FDocument
    // would otherwise be released while the slots still held views.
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
