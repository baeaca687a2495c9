/*
 * Checks how a host page places the forms of a document's views and how it lets go of them. The
 * fixture has a module create a document, and the tests build a page over it and inspect the
 * slots, the parents and the geometry of the forms. The last test makes its own document, whose
 * destructor reports whether its views were still held elsewhere. Lifetime is the common thread:
 * forms outlive the page, and views are released before the document.
 */
#include "host/core/DocumentPage.h"
#include "tests/host_runtime/ProtocolFixtures.h"

#include <gtest/gtest.h>

#include <QSplitter>

#include <memory>

namespace {

// A document with a panel view and a main view, placed by the host the way it shows them.
class DocumentPage : public ::testing::Test {
protected:
    TRef<fixtures::TRecordingClient> Client{new fixtures::TRecordingClient};
    TRef<IServerModule> Module{rt::MakeModule<fixtures::TTextModule>(Client.get())->Interface()};
    // Members are initialised in the order declared, so the client and the module exist by the
    // time this lambda asks for a document.
    TRef<IServerDocument> Document = [this] {
        TRef<IServerDocument> document;
        Module->NewDocument("Text", "/src/a.c", document.Slot());
        return document;
    }();
    // The cast is unchecked and relies on the module creating a TTwoViewDocument.
    fixtures::TTwoViewDocument& Fixture() { return *static_cast<fixtures::TTwoViewDocument*>(Document.get()); }

    // This body runs before the members are released, so the module and the document are both
    // still held during the call.
    ~DocumentPage() override { Module->RemoveDocument(Document.get()); }
};

TEST_F(DocumentPage, MainViewComesFirstWithThePanelBesideItEachFillingItsSlot)
{
    host::TDocumentPage page(Document.get());
    page.resize(1000, 600);
    page.show();
    auto* splitter = page.findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), page.MainSlot());
    EXPECT_EQ(splitter->widget(1), page.PanelSlots().at(0));
    EXPECT_EQ(page.MainSlot()->objectName(), "Main");
    EXPECT_EQ(page.PanelSlots()[0]->objectName(), "Panel");

    ASSERT_TRUE(Fixture().MainForm && Fixture().PanelForm);
    EXPECT_EQ(Fixture().MainForm->parentWidget(), page.MainSlot());
    EXPECT_EQ(Fixture().PanelForm->parentWidget(), page.PanelSlots()[0]);
    EXPECT_TRUE(Fixture().MainForm->isVisible());
    EXPECT_EQ(Fixture().MainForm->geometry(), page.MainSlot()->rect());
    EXPECT_EQ(Fixture().PanelForm->geometry(), page.PanelSlots()[0]->rect());
    EXPECT_GT(page.MainSlot()->width(), page.PanelSlots()[0]->width());

    page.resize(700, 400);
    // No events are processed after the resize, so the form must have followed its slot by the
    // time resize returns.
    EXPECT_EQ(Fixture().MainForm->geometry(), page.MainSlot()->rect()) << "a form follows its slot";
}

TEST_F(DocumentPage, ClosingThePageDetachesTheFormsWhichLiveOnWithTheirViews)
{
    {
        host::TDocumentPage page(Document.get());
        page.show();
    }
    ASSERT_TRUE(Fixture().MainForm) << "the page's death did not take the form";
    EXPECT_EQ(Fixture().MainForm->parentWidget(), nullptr);
    EXPECT_FALSE(Fixture().MainForm->isVisible());
}

} // namespace

namespace {

// A document that notes, as it dies, whether anything else still held one of its views.
class TViewCountingDocument : public fixtures::TTwoViewDocument {
public:
    // The flag belongs to the caller and must outlive the document, whose destructor writes to it.
    TViewCountingDocument(IServerModule* Module, bool* ViewsHeldAtEnd)
        : TTwoViewDocument(Module, "Text", "/src/b.c"), FViewsHeldAtEnd(ViewsHeldAtEnd)
    {
    }
    ~TViewCountingDocument() override
    {
        for (int32_t i = 0; i < GetViewCount(); ++i) {
            TRef<IServerDocumentView> view;
            GetView(i, view.Slot());
            IServerDocumentView* raw = view.get();
            view = nullptr;
            // The local reference was dropped above, so Release returns the count of the other
            // holders. With only the document's list that is 1 and the flag stays as it was; with
            // a page slot as well it is 2 and the flag is set.
            raw->AddRef();
            *FViewsHeldAtEnd |= raw->Release() > 1; // more than this document's own list
        }
    }

private:
    bool* FViewsHeldAtEnd;
};

} // namespace

TEST_F(DocumentPage, PageLetsGoOfTheViewsBeforeTheDocument)
{
    // Declared before the document and the page, so it is destroyed after both.
    bool viewsHeldAtEnd = false;
    TRef<TViewCountingDocument> document = rt::MakeDocument<TViewCountingDocument>(Module.get(), &viewsHeldAtEnd);
    auto page = std::make_unique<host::TDocumentPage>(document->Interface());
    page->show();
    document = nullptr; // the page holds the last reference
    page.reset();
    EXPECT_FALSE(viewsHeldAtEnd) << "the page's slots still held views when the document died";
}
