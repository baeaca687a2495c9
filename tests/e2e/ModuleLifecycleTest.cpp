/*
 * Checks how the host core loads modules, routes documents, notifications, processes and
 * short-cuts to them, and lets go of them again. Most tests share a fixture that loads two test
 * modules into one host and reads the counters their libraries keep of live objects, launches and
 * notifications. Lifetime is judged by those counts: each reference a test takes has to be dropped
 * before the count it would hold up is read. The last two tests load the real module into hosts of
 * their own, the second of them twice in a row.
 */
#include "E2eSupport.h"

#include "host/core/DocumentPage.h"
#include "host_runtime/RT_ClientServerInterface.h"
#include "tests/support/DialogDriving.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <fstream>

namespace {

// The probes are declared before the host and so outlive it, which keeps the counters readable
// after the host is gone. References held in a test's body are released before the destructor
// runs, so a module object still alive there is a leak.
class ModuleLifecycle : public ::testing::Test {
protected:
    ModuleLifecycle()
    {
        // The loading order fixes the indices the tests use: Modules()[0] is module A and
        // Modules()[1] is module B.
        EXPECT_TRUE(Host->LoadModule(A.Path()));
        EXPECT_TRUE(Host->LoadModule(B.Path()));
    }
    ~ModuleLifecycle() override
    {
        // Ended by hand, since a member would otherwise be destroyed only after this body, too
        // late for the counts below. A test may have reset it already; a second reset does
        // nothing.
        Host.reset();
        EXPECT_EQ(A.LiveObjects(), 0) << "everything of module A died with the host";
        EXPECT_EQ(B.LiveObjects(), 0);
    }

    std::string WriteFile(const std::string& Name, const std::string& Content)
    {
        const std::string path = Folder.filePath(QString::fromStdString(Name)).toStdString();
        std::ofstream(path, std::ios::binary) << Content;
        return path;
    }

    TModuleProbe A{TEST_MODULE_A};
    TModuleProbe B{TEST_MODULE_B};
    QTemporaryDir Folder;
    // Held by pointer so that a test can end the host while its own references live on.
    std::unique_ptr<host::THost> Host = std::make_unique<host::THost>();
};

TEST_F(ModuleLifecycle, FactoryHandsOutOneModuleEachThatKnowsTheHostsClient)
{
    ASSERT_EQ(Host->Modules().size(), 2u);
    EXPECT_STREQ(Host->Modules()[0]->Module->GetModuleName(), "TestModuleA");
    EXPECT_STREQ(Host->Modules()[1]->Module->GetModuleName(), "TestModuleB");
    EXPECT_EQ(A.Count("module"), 1);
    TRef<IClient> client;
    Host->Modules()[1]->Module->GetClient(client.Slot());
    EXPECT_EQ(client.get(), Host->Client());
    // The name counts up to the colon, in any letter case, and may also come without a topic. An
    // unknown name gives an empty string, not null.
    EXPECT_EQ(Host->Client()->GetServerFileName("testmoduleb:Topic"), B.Path());
    EXPECT_EQ(Host->Client()->GetServerFileName("TESTMODULEA"), A.Path());
    EXPECT_STREQ(Host->Client()->GetServerFileName("Nobody:Topic"), "");
}

TEST_F(ModuleLifecycle, LoadingFailuresSayWhy)
{
    std::string error;
    EXPECT_FALSE(Host->LoadModule("/nonexistent/Module.so", &error));
    EXPECT_NE(error.find("/nonexistent/Module.so"), std::string::npos) << error;
    const std::string notALibrary = WriteFile("Broken.so", "not a library");
    EXPECT_FALSE(Host->LoadModule(notALibrary, &error));
    EXPECT_FALSE(error.empty());
    // A library that does load, unlike the two before it, so this reaches the later step where the
    // factory symbol is looked up and not found.
    EXPECT_FALSE(Host->LoadModule("libm.so.6", &error));
    EXPECT_EQ(error, "libm.so.6 exports no ServerFactory");
    // None of the three failures may leave an entry behind, so only the fixture's two modules are
    // listed.
    EXPECT_EQ(Host->Modules().size(), 2u);
}

TEST_F(ModuleLifecycle, OpenDocumentCreatesAndLoadsInTheModuleServingTheKind)
{
    const std::string path = WriteFile("one.txt", "first line");
    TRef<IServerDocument> document;
    Host->Client()->OpenDocument("Text", path.c_str(), document.Slot());
    ASSERT_TRUE(document);
    // "Text" is served by module B and "KindA" by module A; the other tests rely on this split to
    // choose a module.
    EXPECT_EQ(B.Count("document"), 1);
    EXPECT_EQ(A.Count("document"), 0);
    EXPECT_STREQ(document->GetKind(), "Text");
    EXPECT_STREQ(document->GetFileName(), path.c_str());
    TRef<IServerModule> module;
    document->GetServerModule(module.Slot());
    EXPECT_EQ(module.get(), Host->Modules()[1]->Module.get());
    EXPECT_EQ(module->GetDocumentCount(), 1);

    // Opening the same file again answers the open document; a kind nobody serves, none.
    TRef<IServerDocument> again;
    Host->Client()->OpenDocument("Text", path.c_str(), again.Slot());
    EXPECT_EQ(again.get(), document.get());
    // Starts out holding a document, so the check below proves that a refused opening clears the
    // slot and does not merely leave it untouched.
    TRef<IServerDocument> refused = document;
    Host->Client()->OpenDocument("KindZ", path.c_str(), refused.Slot());
    EXPECT_FALSE(refused);
    EXPECT_EQ(Host->Documents().size(), 1u);

    // The view shows what the document loaded, once the host places it.
    host::TDocumentPage page(document.get());
    page.resize(500, 300);
    page.show();
    auto* content = page.MainSlot()->findChild<QLabel*>("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), "first line");
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->size(), page.MainSlot()->size()) << "the form fills its slot";
}

TEST_F(ModuleLifecycle, DocumentThatFailsToLoadIsClosedAgain)
{
    const std::string folder = Folder.path().toStdString(); // there, but no readable file
    EXPECT_THROW(Host->OpenDocument("Text", folder), std::runtime_error);
    EXPECT_TRUE(Host->Documents().empty());
    // The document was made before its loading failed, so it has to leave both the host's list and
    // the module's, and then die.
    EXPECT_EQ(Host->Modules()[1]->Module->GetDocumentCount(), 0);
    EXPECT_EQ(B.Count("document"), 0);

    // To a module that asks the host, such a document is none.
    TRef<IServerDocument> document;
    Host->Client()->OpenDocument("Text", folder.c_str(), document.Slot());
    EXPECT_FALSE(document);
    EXPECT_EQ(B.Count("document"), 0);
}

TEST_F(ModuleLifecycle, DocumentsAreListedFoundByViewNameAndDieAtTheirLastRelease)
{
    // CreateDocument only makes the document under the given name and loads nothing, so neither
    // path needs a file.
    TRef<IServerDocument> first = Host->CreateDocument("KindA", "/tmp/first.c");
    TRef<IServerDocument> second = Host->CreateDocument("KindA", "/tmp/second.c");
    ASSERT_TRUE(first && second);
    IServerModule* module = Host->Modules()[0]->Module.get();
    ASSERT_EQ(module->GetDocumentCount(), 2);
    TRef<IServerDocument> listed;
    module->GetDocument(1, listed.Slot());
    EXPECT_EQ(listed.get(), second.get());
    // Dropped now, because this extra reference to the second document would keep it alive and the
    // count of 0 expected at the end would be 1.
    listed = nullptr;

    TRef<IServerDocumentView> view;
    first->GetViewByName("MAIN", view.Slot());
    ASSERT_TRUE(view);
    EXPECT_STREQ(view->GetViewName(), "Main");
    EXPECT_STREQ(view->GetDocumentKind(), "KindA");
    EXPECT_STREQ(view->GetCaption(), "TestModuleA view");
    EXPECT_EQ(view->IsPanel(), 0);
    // A name not found empties the slot, which also releases the main view found before. Otherwise
    // that view would still be counted after its document died.
    first->GetViewByName("CEditor", view.Slot());
    EXPECT_FALSE(view);
    EXPECT_FALSE(QueryRef<ITextEditorCommands>(first)) << "not a text document";

    try {
        // With two documents the valid indices are 0 and 1, so 2 is the first one past the end.
        module->GetDocument(2, listed.Slot());
        ADD_FAILURE() << "an index past the list raised nothing";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (2)");
    }

    // Closed by the host while the test still holds it: alive until the test lets go.
    Host->CloseDocument(first.get());
    // The module's list and the live count differ on purpose: closing takes the document off the
    // list at once (1 left), while the object lives on until its last reference goes (still 2).
    EXPECT_EQ(module->GetDocumentCount(), 1);
    EXPECT_EQ(A.Count("document"), 2);
    first = nullptr;
    EXPECT_EQ(A.Count("document"), 1);
    EXPECT_EQ(A.Count("view"), 1);
    Host->CloseDocument(second.get());
    second = nullptr;
    EXPECT_EQ(A.Count("document"), 0);
    EXPECT_EQ(A.Count("view"), 0);
    EXPECT_EQ(A.Count("module"), 1) << "the host still holds the module";
}

TEST_F(ModuleLifecycle, RenameNotificationReachesEveryModuleWithCode4AndTheOldName)
{
    const TRef<IServerDocument> document = Host->CreateDocument("KindA", "/src/Old Name.c");
    document->SetFileName("/src/new.c");
    // Each logged line is the notification's code, a bar and the old file name.
    EXPECT_EQ(A.Notifications(), "4|/src/Old Name.c\n");
    EXPECT_EQ(B.Notifications(), "4|/src/Old Name.c\n");

    A.ClearLogs();
    B.ClearLogs();
    // A name ending in ".$$$" silences the rename on both sides: neither the change to it nor the
    // change away from it is announced.
    document->SetFileName("/src/new.$$$");
    document->SetFileName("/src/newer.c");
    EXPECT_EQ(A.Notifications(), "");
    EXPECT_EQ(B.Notifications(), "");
}

TEST_F(ModuleLifecycle, BroadcastNotificationReachesEveryModuleInLoadingOrder)
{
    const TRef<IServerDocument> document = Host->CreateDocument("Text", "/src/a.c");
    const TRef<INotification> notification(new rt::TDocumentNotification(PreferencesChangedCode, document.get()));
    Host->Client()->BroadcastNotification(notification.get());
    EXPECT_EQ(A.Notifications(), "5|\n");
    EXPECT_EQ(B.Notifications(), "5|\n");
    // AddRef answers the new count: the test's own reference and this one make 2, and a module
    // that kept the notification would make it 3. The Release after it restores the balance.
    EXPECT_EQ(notification->AddRef(), 2) << "no module kept a reference";
    notification->Release();
}

TEST_F(ModuleLifecycle, ModulesDieWhenTheHostReleasesThemAfterTheirDocuments)
{
    TRef<IServerDocument> kept = Host->CreateDocument("KindA", "/src/a.c");
    Host->CreateDocument("Text", "/src/b.c");
    // Each module has three live objects: itself, one document and that document's view.
    EXPECT_EQ(A.LiveObjects() + B.LiveObjects(), 6);
    // A document held elsewhere keeps its module; the host closes it first when it ends,
    // so here the test's reference is the last.
    Host.reset();
    EXPECT_EQ(B.LiveObjects(), 0);
    EXPECT_EQ(A.Count("document"), 1);
    EXPECT_EQ(A.Count("module"), 1) << "the document still holds its module";
    TRef<IServerModule> module;
    kept->GetServerModule(module.Slot());
    // Both references must go, and the order leaves the document as the module's last holder, so
    // releasing it takes the view and the module along.
    module = nullptr;
    kept = nullptr;
    EXPECT_EQ(A.LiveObjects(), 0);
}

TEST_F(ModuleLifecycle, ProcessesGoToTheModuleOfTheServerNameInAnyLetterCase)
{
    char parameters[64] = "Line=3";
    EXPECT_NE(Host->RunProcess("testmoduleb:ECHO", parameters, sizeof parameters, nullptr), 0);
    EXPECT_EQ(B.Count("launch"), 1);
    EXPECT_EQ(A.Count("launch"), 0);
    // Each of these answers 0 for a reason of its own: a process the module does not know, a
    // server nobody loaded, and a name without a colon.
    EXPECT_EQ(Host->RunProcess("TestModuleB:Unknown", parameters, sizeof parameters, nullptr), 0);
    EXPECT_EQ(Host->RunProcess("Nobody:Echo", parameters, sizeof parameters, nullptr), 0);
    EXPECT_EQ(Host->RunProcess("NoColon", parameters, sizeof parameters, nullptr), 0);
    EXPECT_EQ(Host->RunProcess("TextEdit:Undo", parameters, sizeof parameters, nullptr), 0)
        << "no text document to run it on";
    EXPECT_STREQ(parameters, "Line=3");
}

TEST_F(ModuleLifecycle, ShortCutsRunTheirProcessWhenLaunched)
{
    host::TUIServices& services = Host->UIServices();
    // The three flags line up with the last three arguments of AddKeyStroke, where -1 means held:
    // false, true, true is matched by 0, -1, -1.
    services.AddShortCut({Qt::Key_E, false, true, true}, "TestModuleA:Echo");
    TRef<IClientUIServices> face;
    Host->Client()->GetUIServices(face.Slot());
    ASSERT_EQ(face.get(), static_cast<IClientUIServices*>(&services));

    // A matching key stroke only marks the process as pending; it runs when LaunchPendingHotKey is
    // called, and that call uses the mark up.
    EXPECT_EQ(face->AddKeyStroke(Qt::Key_E, 0, -1, -1), ProtocolTrue);
    face->LaunchPendingHotKey();
    EXPECT_EQ(A.Count("launch"), 1);
    face->LaunchPendingHotKey(); // launched once only
    EXPECT_EQ(A.Count("launch"), 1);

    EXPECT_EQ(face->AddKeyStroke(Qt::Key_E, 0, 0, -1), 0) << "Shift is part of the short-cut";
    // The stroke matched nothing, so nothing is pending and the count stays at 1.
    face->LaunchPendingHotKey();
    EXPECT_EQ(A.Count("launch"), 1);
}

TEST(NorvikModule, LoadsThroughItsFactoryAndBindsToTheHost)
{
    host::THost host;
    ASSERT_TRUE(host.LoadModule(NORVIK_MODULE));
    IServerModule* module = host.Modules()[0]->Module.get();
    EXPECT_STREQ(module->GetModuleName(), "Norvik");
    TRef<IClient> client;
    module->GetClient(client.Slot());
    EXPECT_EQ(client.get(), host.Client());
    EXPECT_EQ(module->GetDocumentCount(), 0);
    EXPECT_EQ(module->GetModuleViewCount(), 0);
    const TRef<IServerDocument> document = host.CreateDocument("Text", "/tmp/a.c");
    EXPECT_TRUE(document) << "it makes text documents";
    EXPECT_EQ(module->GetDocumentCount(), 1);
    host.CloseDocument(document.get());

    const os::TDynamicLibrary& library = host.Modules()[0]->Library;
    // The handle the module reports is the base address at which its library is loaded, worked out
    // here from the address of an exported function.
    EXPECT_EQ(module->GetInstanceHandle(), os::LibraryBaseOf(library.Symbol("ServerFactory")));
    EXPECT_EQ(library.Symbol("StartUpHostClient"), nullptr) << "only the factory is exported";
}

// Qt keeps the types registered with it after the module is unloaded: the module loaded
// again still shows its themed dialogs.
TEST(NorvikModule, LoadedAgainAfterItsLastUnloadItStillShowsItsDialogs)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("a.c").toStdString();
    std::ofstream(path) << "int a;\n";
    // Window, host and document are made anew in each pass and destroyed in reverse order, so the
    // document's reference goes before the host and the host before the window it points to. No
    // probe holds this library open, so it can be unloaded between the passes.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        TRecordingWindow window;
        host::THost host;
        host.SetWindow(&window);
        ASSERT_TRUE(host.LoadModule(NORVIK_MODULE));
        const TRef<IServerDocument> document = host.OpenDocument("Text", path);
        ASSERT_TRUE(document);
        bool shown = false;
        // Set up before the command, which does not return while its modal dialog is open. The
        // handler notes that a dialog came and rejects it, so that the test can go on; a null
        // dialog leaves shown false.
        WhenModal([&](QWidget* dialog) {
            shown = dialog != nullptr;
            if (auto* form = qobject_cast<QDialog*>(dialog))
                form->reject();
        });
        QueryRef<ITextEditorCommands>(document)->EditPreferences(nullptr, 0);
        EXPECT_TRUE(shown);
        host.CloseDocument(document.get());
    }
}

} // namespace
