#include "E2eSupport.h"
#include "host_runtime/ServerFramework.h"
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "module/RecordingCommands.h"
#include "preferences/EditorPreferences.h"

#include <gtest/gtest.h>

#include <memory>

// The log of the recording commands (defined here: this program links no test module).
std::string& CommandLog()
{
    static std::string log;
    return log;
}

namespace {

// The debugger module, opened by the test too so that its log can be read.
class TDebuggerProbe {
public:
    TDebuggerProbe()
    {
        if (!FLibrary.Open(DEBUGGER_MODULE))
            throw std::runtime_error(FLibrary.Error());
        FLog = reinterpret_cast<const char* (*)()>(FLibrary.Symbol("DebuggerPeer_Log"));
        FLinks = reinterpret_cast<int (*)()>(FLibrary.Symbol("DebuggerPeer_LinkCount"));
        reinterpret_cast<void (*)()>(FLibrary.Symbol("DebuggerPeer_ClearLog"))();
    }
    // The call-backs received, one a line.
    std::string Log() const { return FLog(); }
    int Links() const { return FLinks(); }

private:
    os::TDynamicLibrary FLibrary;
    const char* (*FLog)() = nullptr;
    int (*FLinks)() = nullptr;
};

// The debugger's link request goes through the host to the document it was started on,
// which is brought to the front (module B's documents record the commands they run).
TEST(DebuggerModule, LinkRequestReachesTheDocumentInFront)
{
    TModuleProbe B{TEST_MODULE_B};
    TDebuggerProbe debugger;
    host::THost Host;
    ASSERT_TRUE(Host.LoadModule(B.Path()));
    ASSERT_TRUE(Host.LoadModule(DEBUGGER_MODULE));
    const TRef<IServerDocument> first = Host.CreateDocument("Text", "/src/first.c");
    const TRef<IServerDocument> second = Host.CreateDocument("Text", "/src/second.c");
    Host.SetActiveDocument(first.get());

    EXPECT_NE(Host.RunProcess("Debugger:Link", nullptr, 0, host::MainViewOf(second.get()).get()), 0);
    EXPECT_EQ(Host.ActiveDocument(), second.get());
    EXPECT_EQ(B.Commands(), "ProcessCommand Command=LinkWithDebugger|Action=Link|WindowHandle=0|ServerName=Debugger"
                            "|CallBackProcess=BreakPointChanged (257)\n");
    EXPECT_EQ(debugger.Links(), 1);
    EXPECT_EQ(Host.RunProcess("Debugger:Link", nullptr, 0, host::MainViewOf(second.get()).get()), 0)
        << "linked already";
    EXPECT_EQ(Host.RunProcess("Debugger:Link", nullptr, 0, nullptr), 0) << "no document";

    B.ClearLogs();
    EXPECT_NE(Host.RunProcess("Debugger:UnLink", nullptr, 0, host::MainViewOf(second.get()).get()), 0);
    EXPECT_EQ(B.Commands(), "ProcessCommand Command=LinkWithDebugger|Action=UnLink|WindowHandle=0|ServerName=Debugger"
                            "|CallBackProcess=BreakPointChanged (257)\n");
    EXPECT_EQ(debugger.Links(), 0);
    EXPECT_EQ(debugger.Log(), "");
}

// A document whose "Command=" requests go to a real text window; its other commands
// record themselves.
class TWindowDocument : public rt::TServerDocument {
public:
    TWindowDocument(IServerModule* Module, std::string Kind, std::string FileName)
        : TServerDocument(Module, std::move(Kind), std::move(FileName))
    {
    }
    TTextWindow* Window = nullptr;  // owned by the view

protected:
    void CreateViews() override
    {
        Window = new TTextWindow(nullptr, &FPanel);
        AddView(new rt::TServerDocumentView(0, "Main", this, Window));
    }

private:
    TTextPanel FPanel;
};

class TWindowCommands : public TRecordingCommands<TWindowDocument> {
public:
    using TRecordingCommands::TRecordingCommands;
    void ProcessCommand(char* Params, int32_t Size) override { Window->ProcessCommand(Params, Size); }
};

// The loop between the debugger module and a text window through the host: link, a
// breakpoint toggled in the window reaches the debugger, which puts the execution point on
// its line; unlinking clears the marks, and the window's end is told.
class DebuggerLoop : public ::testing::Test {
protected:
    DebuggerLoop()
    {
        preferences::CreateSharedPreferences();
        rt::SetCurrentClient(Host.Client());
        EXPECT_TRUE(Host.LoadModule(DEBUGGER_MODULE));
        std::string text;
        for (int line = 0; line < 20; ++line)
            text += "int f" + std::to_string(line) + "(void) { return " + std::to_string(line) + "; }\n";
        Window().Source().LoadFromBytes(text);
        Window().Source().SetCaretPos({0, 1});
    }
    ~DebuggerLoop() override
    {
        Document = nullptr;
        preferences::FreeSharedPreferences();
    }

    TTextWindow& Window() { return *static_cast<TWindowDocument*>(Document.get())->Window; }
    TRef<IServerDocumentView> View() { return host::MainViewOf(Document.get()); }
    // A "Command=" request run on the document as the host's commands run it.
    std::string Command(const std::string& request)
    {
        char buffer[257] = {};
        request.copy(buffer, sizeof buffer - 1);
        Host.RunProcess("TextEdit:ProcessCommand", buffer, sizeof buffer, View().get());
        return buffer;
    }
    std::vector<int32_t> Marked(bool (TTextView::*has)(int32_t) const)
    {
        std::vector<int32_t> lines;
        for (int32_t line = 0; line < Window().Source().LineCount(); ++line)
            if ((Window().View().*has)(line))
                lines.push_back(line);
        return lines;
    }

    TDebuggerProbe Debugger;
    host::THost Host;
    TRef<IServerDocument> Document{rt::MakeDocument<TWindowCommands>(nullptr, "Text", "/src/loop.c")};
};

TEST_F(DebuggerLoop, BreakpointCallBackSetsTheExecutionPointAndUnlinkClearsTheMarks)
{
    ASSERT_NE(Host.RunProcess("Debugger:Link", nullptr, 0, View().get()), 0);
    ASSERT_EQ(Debugger.Links(), 1);

    // The answer is the caret's line, which the debugger moved onto the breakpoint while
    // the call-back ran.
    EXPECT_EQ(Command("Command=BreakPoint|Action=Toggle|LineNumber=5"), "LineNumber=5");
    EXPECT_EQ(Debugger.Log(), "Command=BreakPoint | Action=Toggle | LineNumber=5\n");
    EXPECT_EQ(Marked(&TTextView::HasBreakpoint), std::vector<int32_t>{5});
    EXPECT_EQ(Marked(&TTextView::HasExecutionPoint), std::vector<int32_t>{5});

    char error[] = "LineNumber=7";
    ASSERT_NE(Host.RunProcess("Debugger:ShowError", error, sizeof error, View().get()), 0);
    EXPECT_EQ(Marked(&TTextView::HasErrorLine), std::vector<int32_t>{7});

    ASSERT_NE(Host.RunProcess("Debugger:UnLink", nullptr, 0, View().get()), 0);
    EXPECT_TRUE(Marked(&TTextView::HasBreakpoint).empty());
    EXPECT_TRUE(Marked(&TTextView::HasExecutionPoint).empty());
    EXPECT_EQ(Debugger.Links(), 0);
    Command("Command=BreakPoint|Action=Toggle|LineNumber=3");
    EXPECT_EQ(Marked(&TTextView::HasBreakpoint), std::vector<int32_t>{3});
    EXPECT_EQ(Debugger.Log(), "Command=BreakPoint | Action=Toggle | LineNumber=5\n") << "unlinked: no call-back";
}

TEST_F(DebuggerLoop, TheEndOfALinkedWindowIsToldOnce)
{
    ASSERT_NE(Host.RunProcess("Debugger:Link", nullptr, 0, View().get()), 0);
    Document = nullptr;
    EXPECT_EQ(Debugger.Log(), "Command=ShutDown\n");
    EXPECT_EQ(Debugger.Links(), 0);
}

} // namespace
