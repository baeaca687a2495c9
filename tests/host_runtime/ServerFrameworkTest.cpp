// Tests of the server framework on recording fixtures (ProtocolFixtures.h): modules and
// their current client, reference counts, document lists and views, renames, idle work
// and objects that outlive their owners; each test checks that nothing leaked.
#include "ProtocolFixtures.h"
#include "host_runtime/Rt_forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <vector>

using namespace fixtures;

namespace {

// Gives each test a fresh client and a module over it. A listed document and its module hold
// references to each other, so a test that creates documents must remove them from the module
// before it ends, or the counts in TearDown stay above zero. The client is declared before the
// module and therefore outlives it.
class ServerFramework : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Member destructors run only after TearDown, so the module has to be released here for
        // the counts to be final. The test's own locals are already gone.
        Module = nullptr;
        EXPECT_EQ(Live.Documents, 0);
        EXPECT_EQ(Live.Views, 0);
        EXPECT_EQ(Live.Modules, 0);
    }

    // Returns an empty reference when the module refuses the kind. The caller may drop the result,
    // since the module's list keeps the document.
    TRef<IServerDocument> NewDocument(const char* fileName, const char* kind = "Text")
    {
        TRef<IServerDocument> document;
        Module->NewDocument(kind, fileName, document.Slot());
        return document;
    }

    // The comma expression clears the live counts as a side effect of member initialisation; the 0
    // is not used. It must stay above Module, or the module's own construction would be wiped from
    // the counts.
    int ResetCounts = (Live = {}, 0);
    TCurrentClientKept KeptClient;
    TRef<TRecordingClient> Client{new TRecordingClient};
    TRef<IServerModule> Module{rt::MakeModule<TTextModule>(Client.get())->Interface()};
};

TEST_F(ServerFramework, ModuleAnswersItsNameClientAndEmptyLists)
{
    EXPECT_STREQ(Module->GetModuleName(), "TextModule");
    TRef<IClient> client;
    Module->GetClient(client.Slot());
    EXPECT_EQ(client.get(), Client.get());
    EXPECT_EQ(Module->GetDocumentCount(), 0);
    EXPECT_EQ(Module->GetModuleViewCount(), 0);
    EXPECT_EQ(Module->GetReservedValue(), 0);
    EXPECT_NE(Module->GetInstanceHandle(), 0u);
}

TEST_F(ServerFramework, ModuleConstructionSetsCurrentClientAndModuleUntilItDies)
{
    EXPECT_EQ(rt::GetCurrentClient().get(), Client.get());
    EXPECT_EQ(rt::GetCurrentModule().get(), Module.get());
    // This was the sole reference, so the module dies at once. The current-module record therefore
    // does not keep a module alive; it is emptied when the module goes.
    Module = nullptr;
    EXPECT_FALSE(rt::GetCurrentModule());
    EXPECT_EQ(rt::GetCurrentClient().get(), Client.get()) << "the current client is never cleared";
}

TEST_F(ServerFramework, ReferenceCountsFollowTheHostsReferences)
{
    // The host's reference is the only one.
    EXPECT_EQ(Module->AddRef(), 2);
    // AddRef and Release both return the count after the change, so raising it by one and giving
    // it back reads the count without altering it.
    EXPECT_EQ(Module->Release(), 1);

    TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    // The module's list and the host each hold the document; the document holds the module.
    EXPECT_EQ(document->AddRef(), 3);
    document->Release();
    // The test and the document each hold the module, which makes two, and this call makes three.
    EXPECT_EQ(Module->AddRef(), 3);
    Module->Release();

    // Gives up only the list's reference; the local one keeps the document alive until it is
    // cleared below.
    Module->RemoveDocument(document.get());
    EXPECT_EQ(Module->GetDocumentCount(), 0);
    EXPECT_EQ(Live.Documents, 1);
    document = nullptr;
    EXPECT_EQ(Live.Documents, 0) << "the document dies at its last release";
    EXPECT_EQ(Live.Views, 0) << "and frees its views";
}

TEST_F(ServerFramework, DocumentInTheListKeepsTheModuleAlive)
{
    // The returned reference is dropped at once, leaving the document held by the module's list
    // alone.
    NewDocument("/tmp/a.txt");
    // The document's reference remains, so neither object is freed and the module stays reachable
    // as the current one.
    Module = nullptr;
    EXPECT_EQ(Live.Modules, 1);
    EXPECT_EQ(Live.Documents, 1);
    // Breaking the cycle the way the host does.
    TRef<IServerModule> module = rt::GetCurrentModule();
    TRef<IServerDocument> document;
    module->GetDocument(0, document.Slot());
    module->RemoveDocument(document.get());
    // The order frees both: the document's last reference goes first, which gives up its hold on
    // the module, and the next line then releases the module's last one.
    document = nullptr;
    module = nullptr;
    EXPECT_EQ(Live.Modules, 0);
}

TEST_F(ServerFramework, NewDocumentListsDocumentsInOrderAndRefusedKindsChangeNothing)
{
    const TRef<IServerDocument> first = NewDocument("/tmp/one.c");
    const TRef<IServerDocument> second = NewDocument("/tmp/two.c");
    TRef<IServerDocument> refused = first; // the result slot is cleared first
    // The refused document must not take a place in the list either: the count stays 2 and index 1
    // is still the second document.
    Module->NewDocument("Picture", "/tmp/x.bmp", refused.Slot());
    EXPECT_FALSE(refused);
    ASSERT_EQ(Module->GetDocumentCount(), 2);
    TRef<IServerDocument> entry;
    Module->GetDocument(1, entry.Slot());
    EXPECT_EQ(entry.get(), second.get());
    EXPECT_STREQ(entry->GetFileName(), "/tmp/two.c");
    EXPECT_STREQ(entry->GetKind(), "Text");

    // Removing an unknown document changes nothing; a known one goes from its place.
    Module->RemoveDocument(nullptr);
    Module->RemoveDocument(first.get());
    // The second document has moved down from index 1 to index 0.
    Module->GetDocument(0, entry.Slot());
    EXPECT_EQ(entry.get(), second.get());
    Module->RemoveDocument(second.get());
}

TEST_F(ServerFramework, IndexOutsideAListRaisesTheListError)
{
    const TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    TRef<IServerDocument> entry;
    TRef<IServerDocumentView> view;
    TRef<IServerView> moduleView;
    // Each row holds a call and the exact message expected. One document makes index 1 the first
    // invalid one, two views make it 2, and with no module views even 0 is invalid.
    struct TCase {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    } cases[] = {
        {"GetDocument(-1)", [&] { Module->GetDocument(-1, entry.Slot()); }, "List index out of bounds (-1)"},
        {"GetDocument(1)", [&] { Module->GetDocument(1, entry.Slot()); }, "List index out of bounds (1)"},
        {"GetModuleView(0)", [&] { Module->GetModuleView(0, moduleView.Slot()); }, "List index out of bounds (0)"},
        {"GetView(2)", [&] { document->GetView(2, view.Slot()); }, "List index out of bounds (2)"},
        {"GetView(-5)", [&] { document->GetView(-5, view.Slot()); }, "List index out of bounds (-5)"},
    };
    for (const TCase& c : cases) {
        try {
            c.Call();
            // Records the failure without leaving the loop, so the remaining rows still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.What << " raised nothing";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), c.Message) << c.What;
        }
    }
    Module->RemoveDocument(document.get());
}

TEST_F(ServerFramework, DocumentViewsComePanelFirstAndAreFoundByNameWithoutCase)
{
    const TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    ASSERT_EQ(document->GetViewCount(), 2);
    TRef<IServerDocumentView> panel, main;
    document->GetView(0, panel.Slot());
    document->GetView(1, main.Slot());
    EXPECT_STREQ(panel->GetViewName(), "Panel");
    EXPECT_EQ(panel->IsPanel(), ProtocolTrue);
    EXPECT_EQ(main->IsPanel(), 0);
    EXPECT_STREQ(main->GetDocumentKind(), "Text");
    EXPECT_STREQ(main->GetCaption(), "Text");
    EXPECT_STREQ(panel->GetCaption(), "Search");

    TRef<IServerDocument> owner;
    main->GetOwnerDocument(owner.Slot());
    EXPECT_EQ(owner.get(), document.get());

    TRef<IServerDocumentView> found;
    document->GetViewByName("mAIN", found.Slot());
    EXPECT_EQ(found.get(), main.get());
    // The name must match as a whole, so a prefix finds nothing. The slot still held the main view
    // from the search before, which shows that a failed search empties it.
    document->GetViewByName("Mai", found.Slot());
    EXPECT_FALSE(found) << "no view has that name";
    Module->RemoveDocument(document.get());
}

TEST_F(ServerFramework, SetModifiedKeepsTheFirstTrueValue)
{
    const TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    EXPECT_EQ(document->GetModified(), 0);
    document->SetModified(1);
    // The flag is already non-zero, so -1 does not replace the 1. Only after a reset to 0 is the
    // next non-zero value stored as given.
    document->SetModified(-1);
    EXPECT_EQ(document->GetModified(), 1);
    document->SetModified(0);
    EXPECT_EQ(document->GetModified(), 0);
    document->SetModified(-1);
    EXPECT_EQ(document->GetModified(), -1);

    document->SetHostTag1(7);
    document->SetHostTag2(-9);
    EXPECT_EQ(document->GetHostTag1(), 7);
    EXPECT_EQ(document->GetHostTag2(), -9);
    EXPECT_EQ(document->GetStateFlag(), ProtocolTrue);
    EXPECT_EQ(document->LoadDocument(), 0);
    EXPECT_EQ(document->SaveDocument("/tmp/b.txt"), 0);
    Module->RemoveDocument(document.get());
}

// The extension ".$$$" on either the old or the new name keeps the rename silent. It must match
// exactly, so ".$$" and ".$$$x" still broadcast, and so does a rename to the same name.
TEST_F(ServerFramework, RenameBroadcastsTheOldNameUnlessAScratchExtensionIsInvolved)
{
    struct TCase {
        const char* OldName;
        const char* NewName;
        bool Broadcasts;
    } cases[] = {
        {"/src/a.c", "/src/b.c", true},
        {"/src/a.c", "/src/a.c", true},
        {"/src/Mixed Case.C", "/src/b", true},
        {"/src/a.$$$", "/src/b.c", false},
        {"/src/a.c", "/src/b.$$$", false},
        {"/src/old.$$$/a.c", "/src/b.c", true},     // a folder's extension does not count
        {"/src/a.c", "C:b.$$$", false},
        {"/src/a.c", "/src/b.$$$x", true},
        {"/src/a.c", "/src/b.$$", true},
    };
    for (const TCase& c : cases) {
        const TRef<IServerDocument> document = NewDocument(c.OldName);
        // Drops whatever arrived while the document was being created, so that the rename alone is
        // counted.
        Client->Received.clear();
        EXPECT_STREQ(document->SetFileName(c.NewName), c.NewName);
        EXPECT_STREQ(document->GetFileName(), c.NewName);
        if (c.Broadcasts) {
            // Stops the test when the size is wrong, because the lines below read element 0.
            ASSERT_EQ(Client->Received.size(), 1u) << c.OldName << " -> " << c.NewName;
            EXPECT_EQ(Client->Received[0].Code, DocumentRenamedCode);
            EXPECT_EQ(Client->Received[0].Document.get(), document.get());
            // The document already has its new name by now, so the old one has to travel in the
            // notification's text.
            EXPECT_EQ(Client->Received[0].Text, c.OldName);
        } else {
            EXPECT_TRUE(Client->Received.empty()) << c.OldName << " -> " << c.NewName;
        }
        // The recorded notification refers to the document too, so it is cleared before the
        // document is removed.
        Client->Received.clear();
        Module->RemoveDocument(document.get());
    }
}

TEST(ServerDocumentView, HelpAwareFormAnswersHelpExactlyWhenItIsAPanel)
{
    for (const int32_t panel : {0, -1, 1}) {
        auto* form = new rt::TFormWithHelp;
        // Help is first set to the opposite of what is expected, so the check passes only if
        // constructing the view changes it in both directions. Both -1 and 1 count as a panel.
        form->SetHelpOn(panel == 0);
        const TRef<IServerDocumentView> view(new rt::TServerDocumentView(panel, "View", nullptr, form));
        EXPECT_EQ(form->HelpOn(), panel != 0) << "panel flag " << panel;
    }
}

// A slash, a backslash or a colon ends the folder part, so the dot in "/a.d/b" is not counted. The
// dot belongs to the result, and a name that starts with its only dot, as in "C:.z", is all
// extension.
TEST(FileNameExtension, IsTheTextFromTheLastDotOfTheFileName)
{
    EXPECT_EQ(rt::FileNameExtension("/a/b.c"), ".c");
    EXPECT_EQ(rt::FileNameExtension("/a.d/b"), "");
    EXPECT_EQ(rt::FileNameExtension("C:x.y.z"), ".z");
    EXPECT_EQ(rt::FileNameExtension("C:.z"), ".z");
    EXPECT_EQ(rt::FileNameExtension("noext"), "");
    EXPECT_EQ(rt::FileNameExtension("a\\b.txt"), ".txt");
}

// A view that records the notifications it gets.
class TListeningView : public rt::TServerDocumentView {
public:
    using TServerDocumentView::TServerDocumentView;
    // Copies the code and keeps no reference to the notification.
    void HandleNotification(INotification* Notification) override
    {
        Codes.push_back(Notification->GetCode());
    }
    std::vector<int32_t> Codes;
};

TEST_F(ServerFramework, NotifyViewsReachesEveryViewInOrder)
{
    const TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    // Passed to AddView as a raw pointer and not deleted here.
    auto* extra = new TListeningView(0, "Extra", document.get(), nullptr);
    document->AddView(extra);
    const TRef<INotification> notification(new rt::TDocumentNotification(12, document.get()));
    document->NotifyViews(notification.get());
    // Sending the same object again shows that a notification is not used up by delivery; the view
    // must have recorded the code twice.
    document->NotifyViews(notification.get());
    EXPECT_EQ(extra->Codes, (std::vector<int32_t>{12, 12}));
    Module->RemoveDocument(document.get());
}

TEST_F(ServerFramework, ProcessIdleDeliversPostedEventsAndReturns)
{
    QObject receiver;
    bool delivered = false;
    // A queued call only posts an event, so the flag stays false until something processes the
    // event queue.
    QMetaObject::invokeMethod(&receiver, [&] { delivered = true; }, Qt::QueuedConnection);
    Module->ProcessIdle();
    EXPECT_TRUE(delivered);
    Module->ProcessIdle(); // nothing queued: returns at once
}

// Qt keeps the gesture state of a scroll area's viewport after the widget is deleted, until
// an event passes its gesture filter again: the idle step after a form's deletion frees them.
TEST_F(ServerFramework, ProcessIdleDeletesWhatDeletedFormsLeftInTheApplication)
{
    // The forms die with the vector when the lambda returns, so only what they left behind is
    // still there afterwards.
    const auto formsOpenedThenDeleted = [](int count) {
        std::vector<TRef<IExternalForm>> forms;
        for (int i = 0; i < count; ++i) {
            auto* list = new QListWidget;  // a scroll area: its viewport takes pan gestures
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(list->viewport(), &event);  // which makes its gesture state
            forms.emplace_back(new rt::TExternalForm(list));
        }
    };
    // findChildren searches recursively, so the figure covers all descendants of the application
    // object.
    const auto objects = [] { return qApp->findChildren<QObject*>().size(); };
    // One round goes first so that objects made once and then kept are already in the figure.
    // After that, three more forms must add nothing, whereas a leftover per form would raise it.
    formsOpenedThenDeleted(1);
    Module->ProcessIdle();
    const auto before = objects();
    formsOpenedThenDeleted(3);
    Module->ProcessIdle();
    EXPECT_EQ(objects(), before);
}

} // namespace

namespace {

// A module whose constructor asks for the current module, as a module that reads its own
// name does: a counted reference taken and given up inside the constructor.
class TSelfAskingModule : public TTextModule {
public:
    explicit TSelfAskingModule(IClient* Client) : TTextModule(Client)
    {
        // The temporary reference is released at the end of this statement, while the constructor
        // is still running. If nothing else held the object, the count would fall back to zero
        // here and free a half-built module.
        NameSeen = rt::GetCurrentModule()->GetModuleName();
    }
    std::string NameSeen;
};

// A document that refers to itself with a counted reference while it is made.
class TSelfHoldingDocument : public TTwoViewDocument {
public:
    TSelfHoldingDocument(IServerModule* Module) : TTwoViewDocument(Module, "Text", "/tmp/a.c")
    {
        // Released at the closing brace of the constructor, with the same danger to the count as
        // in the module above.
        const TRef<IServerDocument> self(this);
        KindSeen = self->GetKind();
    }
    std::string KindSeen;
};

} // namespace

TEST_F(ServerFramework, ReferencesTakenDuringConstructionDoNotFreeTheObject)
{
    const TRef<TSelfAskingModule> module = rt::MakeModule<TSelfAskingModule>(Client.get());
    EXPECT_EQ(module->NameSeen, "TextModule");
    EXPECT_EQ(module->RefCount(), 1) << "the caller's reference is the only one";

    // The count of 1 below shows that MakeDocument does not enter the document in the module's
    // list. No cycle arises, and the locals free themselves in reverse order, the document before
    // its module.
    const TRef<TSelfHoldingDocument> document = rt::MakeDocument<TSelfHoldingDocument>(module->Interface());
    EXPECT_EQ(document->KindSeen, "Text");
    EXPECT_EQ(document->RefCount(), 1);
    EXPECT_EQ(Live.Documents, 1);
}

// A view does not keep its document alive: the document dies while the view is still held. The
// view must notice this and answer with an empty kind and no owner instead of reaching for the
// freed document.
TEST_F(ServerFramework, AViewKeptLongerThanItsDocumentAnswersNoDocument)
{
    TRef<IServerDocument> document = NewDocument("/tmp/a.txt");
    TRef<IServerDocumentView> view;
    document->GetViewByName("Main", view.Slot());
    ASSERT_TRUE(view);
    EXPECT_STREQ(view->GetDocumentKind(), "Text");
    Module->RemoveDocument(document.get());
    document = nullptr;
    EXPECT_EQ(Live.Documents, 0);
    EXPECT_STREQ(view->GetDocumentKind(), "");
    TRef<IServerDocument> owner;
    view->GetOwnerDocument(owner.Slot());
    EXPECT_FALSE(owner);
}
