/*
 * Calls the host's services as a module would: a request of "Name=value" entries goes into a
 * caller's buffer, a process is run by name, and the answer is read from the same buffer. Dialogs
 * take a scripted answer or appear as real Qt dialogs worked by a timer, while a recording window
 * catches help topics and shown documents. A nonzero return means the process ran, even if the
 * user cancelled; zero means it was refused. The last tests reach the client through functions
 * looked up in the running program.
 */
#include "E2eSupport.h"

#include "host/core/DocumentKinds.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/ParameterStrings.h"
#include "host_runtime/ServerFramework.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTimer>

#include <cstring>

namespace {

std::string Value(const char* Text, const char* Name)
{
    std::string value;
    rt::GetParameterValue(Text, Name, value);
    return value;
}

class HostServices : public ::testing::Test {
protected:
    HostServices() { Host.SetWindow(&Window); }
    ~HostServices() override { Host.SetWindow(nullptr); }

    // The runner is a separate interface, asked of the client by query. Parameters carries both
    // request and answer, so Size must be the capacity of the buffer and not the length of its
    // text, or there would be no room for the result entries.
    int32_t Run(const char* Name, char* Parameters, int32_t Size)
    {
        return QueryRef<IClientProcessRunner>(Host.Client())->RunProcess(Name, Parameters, Size, nullptr);
    }

    TRecordingWindow Window;
    host::THost Host;
};

// The answer joins the request: Result and Path become readable while Prompt keeps its value. Mode
// picks the direction, 1 for saving and 0 for opening, and the numbered FileType entries become
// the filter list in their order.
TEST_F(HostServices, FileDialogAnswersResultAndPathAndTellsTheDialogWhatWasAsked)
{
    Host.Dialogs().ScriptAnswer({true, "/home/me/words.txt", 0});
    char parameters[257] = "Dialog=FileOpenSave|Mode=1|Prompt=Save Keyword Text File|DocumentType=All|"
                           "FileType1=Text File (*.txt)|FileType2=All Files (*.*)";
    EXPECT_NE(Run("Client:RunCommonDialog", parameters, sizeof parameters), 0);
    EXPECT_EQ(Value(parameters, "Result"), "True");
    EXPECT_EQ(Value(parameters, "Path"), "/home/me/words.txt");
    EXPECT_EQ(Value(parameters, "Prompt"), "Save Keyword Text File") << "the request stays";
    const host::TFileDialogRequest& request = *Host.Dialogs().LastFileRequest();
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Title, "Save Keyword Text File");
    EXPECT_EQ(request.Filters, (QStringList{"Text File (*.txt)", "All Files (*.*)"}));

    Host.Dialogs().ScriptAnswer({false, {}, 0});
    char open[257] = "Dialog=FileOpenSave|Mode=0|Prompt=Load";
    EXPECT_NE(Run("client:runcommondialog", open, sizeof open), 0);
    EXPECT_EQ(Value(open, "Result"), "False");
    EXPECT_FALSE(Host.Dialogs().LastFileRequest()->Save);
}

// Color serves both ways: 255 goes in as the initial colour, and reading the entry afterwards
// gives the chosen one. The blanks around names and values must not count.
TEST_F(HostServices, ColorDialogAnswersTheColourAsANumber)
{
    Host.Dialogs().ScriptAnswer({true, {}, graphics::RGB(0x12, 0x34, 0x56)});
    char parameters[4048] = "Dialog = Color | Color = 255";
    EXPECT_NE(Run("CLient:RunCommonDialog", parameters, sizeof parameters), 0);
    EXPECT_EQ(Value(parameters, "Result"), "True");
    EXPECT_EQ(Value(parameters, "Color"), std::to_string(graphics::RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(Host.Dialogs().LastInitialColor(), graphics::TColor(255));
}

TEST_F(HostServices, FileDialogAnswersAPathLongerThanAShortValue)
{
    const std::string path = "/home/me/" + std::string(400, 'd') + "/words.txt";
    Host.Dialogs().ScriptAnswer({true, path, 0});
    std::vector<char> buffer(1024, '\0');
    const char request[] = "Dialog=FileOpenSave|Mode=0|Prompt=Open";
    std::memcpy(buffer.data(), request, sizeof request);
    EXPECT_NE(Run("Client:RunCommonDialog", buffer.data(), int32_t(buffer.size())), 0);
    std::string answered;
    EXPECT_TRUE(rt::GetWholeParameterValue(buffer.data(), "Path", answered));
    EXPECT_EQ(answered, path);
}

TEST_F(HostServices, AnswerThatCannotBeWrittenWholeLeavesTheBufferAsItWas)
{
    // The request takes 38 characters and a terminating zero, so a buffer of 40 bytes has one byte
    // left for the answer, and a path of 301 characters cannot fit in 257. The path with a
    // separator would read back as "/a" followed by another Result entry, which is why it is
    // refused and not written.
    struct TCase {
        const char* What;
        std::string Path;
        int32_t Size;
    } cases[] = {
        {"buffer too small", "/a/b.txt", 40},
        {"path longer than the buffer holds", "/" + std::string(300, 'x'), 257},
        {"path holding the entry separator", "/a|Result=True", 257},
        {"path ending in a blank, which a read would trim", "/a/name with end ", 257},
        {"path beginning with a blank", " /a/b", 257},
    };
    for (const TCase& c : cases) {
        Host.Dialogs().ScriptAnswer({true, c.Path, 0});
        std::vector<char> buffer(std::size_t(c.Size), '\0');
        const char request[] = "Dialog=FileOpenSave|Mode=0|Prompt=Open";
        std::memcpy(buffer.data(), request, sizeof request);
        const std::vector<char> before = buffer;
        EXPECT_EQ(Run("Client:RunCommonDialog", buffer.data(), c.Size), 0) << c.What;
        EXPECT_EQ(buffer, before) << c.What;
    }
    char unknown[64] = "Dialog=Font";
    EXPECT_EQ(Run("Client:RunCommonDialog", unknown, sizeof unknown), 0);
    EXPECT_EQ(Run("Client:RunCommonDialog", nullptr, 0), 0);
    EXPECT_EQ(Run("Client:NoSuchProcess", unknown, sizeof unknown), 0);
    EXPECT_STREQ(unknown, "Dialog=Font");
}

// With no scripted answer the process opens a real modal dialog, and Run returns only after it
// closes. The timer is therefore set before the call and fires inside the dialog's own event loop.
TEST_F(HostServices, RealFileDialogIsShownAndItsChoiceAnswered)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Save Keyword Text File");
        dialog->selectFile("/tmp/chosen.txt");
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    char parameters[257] = "Dialog=FileOpenSave|Mode=1|Prompt=Save Keyword Text File|FileType1=Text File (*.txt)";
    EXPECT_NE(Run("Client:RunCommonDialog", parameters, sizeof parameters), 0);
    EXPECT_EQ(Value(parameters, "Result"), "True");
    EXPECT_EQ(Value(parameters, "Path"), "/tmp/chosen.txt");
}

TEST_F(HostServices, RealColorDialogIsShownWithTheCurrentColour)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(0xFF, 0, 0));
        dialog->setCurrentColor(QColor(0, 0x80, 0xFF));
        dialog->accept();
    });
    char parameters[4048] = "Dialog = Color | Color = 255"; // red
    EXPECT_NE(Run("CLient:RunCommonDialog", parameters, sizeof parameters), 0);
    EXPECT_EQ(Value(parameters, "Color"), std::to_string(graphics::RGB(0, 0x80, 0xFF)));

    // Closing without accepting is a cancel: the process still counts as run, Result is False, and
    // Color keeps the 255 of the request.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    char cancelled[4048] = "Dialog = Color | Color = 255";
    EXPECT_NE(Run("Client:RunCommonDialog", cancelled, sizeof cancelled), 0);
    EXPECT_EQ(Value(cancelled, "Result"), "False");
    EXPECT_EQ(Value(cancelled, "Color"), "255");
}

TEST_F(HostServices, HelpTopicReachesTheWindow)
{
    char parameters[255] = "Topic = memcpy";
    EXPECT_NE(Run("Client:RunHelpTopic", parameters, sizeof parameters), 0);
    EXPECT_EQ(Window.Topics, (std::vector<std::string>{"memcpy"}));
    char empty[255] = "Topic = ";
    EXPECT_EQ(Run("Client:RunHelpTopic", empty, sizeof empty), 0);
}

// Panel numbers below 0 and from StatusPanelCount on are dropped without an error, and a null text
// leaves its panel reading as empty.
TEST_F(HostServices, StatusTextsLandInPanelsThatCanBeRead)
{
    TRef<IClientUIServices> services;
    Host.Client()->GetUIServices(services.Slot());
    services->SetStatusText(0, "12: 4");
    services->SetStatusText(2, "Modified");
    services->SetStatusText(-1, "ignored");
    services->SetStatusText(host::StatusPanelCount, "ignored");
    services->SetStatusText(1, nullptr);
    EXPECT_EQ(Host.UIServices().StatusText(0), "12: 4");
    EXPECT_EQ(Host.UIServices().StatusText(1), "");
    EXPECT_EQ(Host.UIServices().StatusText(2), "Modified");
    EXPECT_EQ(Host.UIServices().StatusText(3), "");
}

// Showing a document passes it to the window and makes it active. Closing must clear the active
// document, or the host would go on pointing at a closed one.
TEST_F(HostServices, DialogParentAndShownDocumentsAreTheWindows)
{
    EXPECT_EQ(Host.Client()->GetDialogParentHandle(), uintptr_t(Window.Window.winId()));
    TRef<IUnknown> context;
    Host.Client()->GetProcessContext(context.Slot());
    EXPECT_TRUE(context);

    TModuleProbe probe(TEST_MODULE_A);
    ASSERT_TRUE(Host.LoadModule(TEST_MODULE_A));
    const TRef<IServerDocument> document = Host.CreateDocument("KindA", "/src/a.c");
    Host.Client()->ShowDocument(document.get());
    EXPECT_EQ(Window.Shown, (std::vector<IServerDocument*>{document.get()}));
    EXPECT_EQ(Host.ActiveDocument(), document.get());
    Host.CloseDocument(document.get());
    EXPECT_EQ(Host.ActiveDocument(), nullptr);
}

// The host has to exist before StartUpHostClient looks for it, and the binding is shut down again
// while the host is still alive.
TEST(ClientApi, ExportedPathFunctionsAnswerThroughTheModulesBinding)
{
    host::THost host;
    // What a module's binding finds in this program at start-up.
    rt::StartUpHostClient();
    EXPECT_EQ(rt::GetCurrentClient().get(), host.Client());
    // The folder runs up to and including the last slash, and the extension starts at the last dot
    // behind it. So "/a.b/c" has no extension despite the dot in its folder, and "archive.tar.gz"
    // loses just ".gz".
    struct TCase {
        const char* Path;
        const char* Folder;
        const char* Name;
        const char* WithH;
    } cases[] = {
        {"/src/main.c", "/src/", "main", "/src/main.h"},
        {"/main.c", "/", "main", "/main.h"},
        {"main", "", "main", "main.h"},
        {"/a.b/c", "/a.b/", "c", "/a.b/c.h"},
        {"/src/archive.tar.gz", "/src/", "archive.tar", "/src/archive.tar.h"},
        {"/src/", "/src/", "", "/src/.h"},
        {"", "", "", ".h"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(rt::ClientExtractFileDirFromPath(c.Path), c.Folder) << c.Path;
        EXPECT_EQ(rt::ClientExtractFileNameFromPath(c.Path), c.Name) << c.Path;
        EXPECT_EQ(rt::ClientForceFileNameExtension(c.Path, ".h"), c.WithH) << c.Path;
    }
    EXPECT_EQ(rt::ClientForceFileNameExtension("/src/main.c", "txt"), "/src/main.txt");
    // An answer longer than the buffer comes back empty rather than cut.
    EXPECT_EQ(rt::ClientExtractFileNameFromPath("/" + std::string(5000, 'n')), "");
    rt::ShutDownHostClient();
}

TEST(ClientApi, WithoutAHostTheClientIsNone)
{
    const auto getClient = reinterpret_cast<rt::TClientGetClientInterface>(
        os::FindMainProgramSymbol("ClientAPI_GetClientInterface"));
    ASSERT_NE(getClient, nullptr);
    IClient* client = nullptr;
    getClient(&client);
    EXPECT_EQ(client, nullptr);
    {
        host::THost host;
        // The client arrives with a reference that belongs to the caller, so it is released before
        // the host goes out of scope.
        getClient(&client);
        EXPECT_EQ(client, host.Client());
        client->Release();
    }
    EXPECT_EQ(host::DocumentKindForFile("/a/b.c"), host::TextDocumentKind);
}

} // namespace
