/*
 * Tests the parts through which a server offers its processes and tells others about changes: the
 * command table, the depth counter, the notification object and the binding to functions exported
 * by the host. The table and the counter are tried alone first and then as a module hands them
 * out. Making a module changes the current client, so those tests save it beforehand. The lifetime
 * test relies on a global count of live fixture objects, which it sets itself before counting.
 */
#include "ProtocolFixtures.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/RT_ClientServerInterface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CommandLauncher, EmptyTableAnswersZeroAndThePresets)
{
    rt::TCommandLauncher launcher;
    char parameters[] = "Mode=1";
    for (const char* name : {"TextEdit:SetupLanguage", "", "x"}) {
        EXPECT_EQ(launcher.LaunchCommand(name, parameters, 7, nullptr), 0);
        // Filled with 5, a value that is no preset, so the check shows that each output was really
        // written.
        int32_t v1 = 5, v2 = 5, v3 = 5;
        uint8_t f1 = 5, f2 = 5;
        launcher.GetCommandState(name, parameters, nullptr, &v1, &v2, &v3, &f1, &f2);
        EXPECT_EQ(std::tuple(v1, v2, v3, f1, f2), std::tuple(-1, 0, -1, uint8_t(0), uint8_t(0)));
    }
    EXPECT_STREQ(parameters, "Mode=1");
}

// Writes 7 bytes with the terminator and ignores any size, so the caller's buffer must be at least
// that large.
int32_t LaunchAnswering42(IUnknown*, char* Parameters)
{
    std::strcpy(Parameters, "Done=1");
    return 42;
}
// Stands behind the duplicate name; a result of 7 would mean that the later entry had won.
int32_t LaunchAnswering7(IUnknown*, char*) { return 7; }
// Sets just one value and one flag. The others must keep the presets, so the launcher has to store
// those before it calls this: -1, 0, -1, 0, 0 becomes 0, 0, -1, 1, 0.
void StateDisabled(IUnknown*, char*, int32_t* Value1, int32_t*, int32_t*, uint8_t* Flag1, uint8_t*)
{
    *Value1 = 0;
    *Flag1 = 1;
}

TEST(CommandLauncher, FindsProcessesWithoutCaseAndKeepsTheFirstOfADuplicate)
{
    rt::TCommandLauncher launcher;
    launcher.AddCommand("Refresh", {LaunchAnswering42, StateDisabled});
    launcher.AddCommand("REFRESH", {LaunchAnswering7, nullptr});
    char parameters[16] = "";
    EXPECT_EQ(launcher.LaunchCommand("rEfReSh", parameters, 16, nullptr), 42);
    EXPECT_STREQ(parameters, "Done=1");
    int32_t v1, v2, v3;
    uint8_t f1, f2;
    launcher.GetCommandState("refresh", parameters, nullptr, &v1, &v2, &v3, &f1, &f2);
    EXPECT_EQ(std::tuple(v1, v2, v3, f1, f2), std::tuple(0, 0, -1, uint8_t(1), uint8_t(0)));
}

TEST(CommandLauncher, LifetimeBelongsToItsOwner)
{
    // This launcher lives on the stack, so a release that deleted it would be fatal. Both counting
    // calls answer 0 and do nothing to its lifetime, even when releases outnumber references.
    rt::TCommandLauncher launcher;
    EXPECT_EQ(launcher.AddRef(), 0);
    EXPECT_EQ(launcher.Release(), 0);
    EXPECT_EQ(launcher.Release(), 0); // no destruction through interface releases
    TRef<ICommandLauncher> face = QueryRef<ICommandLauncher>(static_cast<ICommandLauncher*>(&launcher));
    EXPECT_EQ(face.get(), static_cast<ICommandLauncher*>(&launcher));
}

TEST(ProcessControl, CountsTheProcessDepth)
{
    rt::TProcessControl control;
    control.IncrementProcessDepth(nullptr, 0);
    // The second argument has no effect on the count: two increments and one decrement leave 1,
    // whether it is 0 or 99.
    control.IncrementProcessDepth(nullptr, 99);
    control.DecrementProcessDepth(nullptr, 0);
    EXPECT_EQ(control.GetProcessDepth(), 1);
    // A negative depth is stored as given and not raised to zero.
    control.SetProcessDepth(-4);
    EXPECT_EQ(control.GetProcessDepth(), -4);
}

TEST(ProcessControl, ModuleHandsOutItsLauncherAndControl)
{
    // Declared first so that it is destroyed last, after the module and the client have gone.
    const fixtures::TCurrentClientKept kept;
    const TRef<fixtures::TRecordingClient> client(new fixtures::TRecordingClient);
    const TRef<fixtures::TTextModule> module = rt::MakeModule<fixtures::TTextModule>(client.get());
    TRef<IProcessControl> control, again;
    module->GetProcessControl(control.Slot());
    module->GetProcessControl(again.Slot());
    ASSERT_TRUE(control);
    // Both requests give the same object, so a depth raised through one pointer is seen through
    // the other.
    EXPECT_EQ(control.get(), again.get());
    control->IncrementProcessDepth(nullptr, 0);
    EXPECT_EQ(again->GetProcessDepth(), 1);
    TRef<ICommandLauncher> launcher;
    module->GetCommandLauncher(launcher.Slot());
    ASSERT_TRUE(launcher);
    char parameters[] = "";
    EXPECT_EQ(launcher->LaunchCommand("Any", parameters, 1, nullptr), 0);
}

TEST(DocumentNotification, AnswersCodeDocumentAndTextThroughBothInterfaces)
{
    const fixtures::TCurrentClientKept kept;
    const TRef<fixtures::TRecordingClient> client(new fixtures::TRecordingClient);
    const TRef<IServerModule> module = rt::MakeModule<fixtures::TTextModule>(client.get())->Interface();
    TRef<IServerDocument> document;
    module->NewDocument("Text", "/tmp/a.c", document.Slot());

    const TRef<INotification> renamed(new rt::TDocumentNotification(DocumentRenamedCode, document.get(), "/tmp/old.c"));
    // With the text left out, GetText must still answer an empty string and not null.
    const TRef<INotification> preferences(new rt::TDocumentNotification(PreferencesChangedCode, document.get()));
    const TRef<IDocumentNotification> renamedDocument = QueryRef<IDocumentNotification>(renamed);
    ASSERT_TRUE(renamedDocument);
    EXPECT_EQ(static_cast<INotification*>(renamedDocument.get()), renamed.get()) << "one object";
    EXPECT_EQ(QueryRef<INotification>(renamedDocument).get(), renamed.get());
    // Asking for IUnknown must give the same pointer from whichever interface one starts, as COM
    // demands; that is how callers tell whether two interfaces belong to one object.
    EXPECT_EQ(QueryRef<IUnknown>(renamedDocument).get(), QueryRef<IUnknown>(renamed).get());
    EXPECT_EQ(renamed->GetCode(), 4);
    EXPECT_STREQ(renamedDocument->GetText(), "/tmp/old.c");
    TRef<IServerDocument> about;
    renamedDocument->GetDocument(about.Slot());
    EXPECT_EQ(about.get(), document.get());

    EXPECT_EQ(preferences->GetCode(), 5);
    EXPECT_STREQ(QueryRef<IDocumentNotification>(preferences)->GetText(), "");
    EXPECT_FALSE(QueryRef<IServerDocument>(preferences)) << "a notification is no document";
    module->RemoveDocument(document.get());
}

TEST(DocumentNotification, DiesAtTheLastReleaseAndReleasesItsDocument)
{
    const fixtures::TCurrentClientKept kept;
    const TRef<fixtures::TRecordingClient> client(new fixtures::TRecordingClient);
    const TRef<IServerModule> module = rt::MakeModule<fixtures::TTextModule>(client.get())->Interface();
    TRef<IServerDocument> document;
    module->NewDocument("Text", "/tmp/a.c", document.Slot());
    // The module lets go of the document first, so the only references left are the test's own and
    // later the notification's.
    module->RemoveDocument(document.get());
    // Clears what earlier tests may have left in the counts, then enters the one document that is
    // still alive.
    fixtures::Live = {};
    fixtures::Live.Documents = 1;
    auto* notification = new rt::TDocumentNotification(5, document.get());
    // Takes the one reference that the Release below gives back, which makes that release the
    // last.
    notification->AddRef();
    document = nullptr;
    EXPECT_EQ(fixtures::Live.Documents, 1) << "the notification holds the document";
    notification->Release();
    EXPECT_EQ(fixtures::Live.Documents, 0);
}

// When the lookup finds nothing the pointers stay null, and the wrappers must answer empty strings
// instead of calling through them.
TEST(HostClientBinding, WithoutHostFunctionsEveryAnswerIsEmpty)
{
    // This test program exports none of the host's functions.
    rt::StartUpHostClient();
    EXPECT_EQ(rt::HostClientFunctions().GetClientInterface, nullptr);
    EXPECT_EQ(rt::HostClientFunctions().ExtractFileDirFromPath, nullptr);
    EXPECT_EQ(rt::ClientExtractFileDirFromPath("/a/b.c"), "");
    EXPECT_EQ(rt::ClientExtractFileNameFromPath("/a/b.c"), "");
    EXPECT_EQ(rt::ClientForceFileNameExtension("/a/b.c", ".h"), "");
    rt::ShutDownHostClient();
}

} // namespace
