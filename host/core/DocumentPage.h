#pragma once

#include "host/core/FormHolder.h"

#include <QWidget>

#include <memory>

class QSplitter;

// A document as the host shows it: its main view with its panel views beside it.
namespace host {

// A host window that holds one view and keeps the view's form filling it.
class TViewSlot : public QWidget {
public:
    explicit TViewSlot(QWidget* Parent = nullptr);
    // Detaches the view first, so that the view's form never dies with this window.
    ~TViewSlot() override;

    void Place(IServerView* View);
    IServerView* View() const { return FView.get(); }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Release();

    TFormHolder FHolder{this};
    TRef<IServerView> FView;
};

class TDocumentPage : public QWidget {
public:
    explicit TDocumentPage(IServerDocument* Document, QWidget* Parent = nullptr);
    // Lets go of the views, then of the document: a document never outlives its views here.
    ~TDocumentPage() override;

    IServerDocument* Document() const { return FDocument.get(); }
    // The slot of the document's main view, and of the panels, in view order.
    TViewSlot* MainSlot() const { return FMainSlot; }
    const std::vector<TViewSlot*>& PanelSlots() const { return FPanelSlots; }
    // Gives the main view the focus.
    void FocusMainView();
    // The width of the panels beside the main view (of the first), and a new one for all;
    // 0 and nothing without a panel.
    int PanelWidth() const;
    void SetPanelWidth(int Width);

private:
    TRef<IServerDocument> FDocument;
    QSplitter* FSplitter;
    TViewSlot* FMainSlot = nullptr;
    std::vector<TViewSlot*> FPanelSlots;
};

} // namespace host
