#include "E2eSupport.h"
#include "host/core/DocumentPage.h"
#include "tests/support/EditorClicks.h"

#include <Qsci/qsciscintillabase.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <memory>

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

// The whole loop through the real Norvik.so: the debugger links with a C document, a
// breakpoint toggled by a click in its gutter reaches the debugger as a call-back, the
// debugger answers by putting the execution point on that line, and unlinking clears the
// marks.
class DebuggerLoop : public ::testing::Test {
protected:
    DebuggerLoop()
    {
        std::ofstream file(Path, std::ios::binary);
        for (int line = 0; line < 20; ++line)
            file << "int f" << line << "(void) { return " << line << "; }\n";
        file.close();
        EXPECT_TRUE(Host.LoadModule(NORVIK_MODULE));
        EXPECT_TRUE(Host.LoadModule(DEBUGGER_MODULE));
        Document = Host.OpenDocument("Text", Path);
        if (Document) {
            Page = std::make_unique<host::TDocumentPage>(Document.get());
            Page->show();
        }
    }
    ~DebuggerLoop() override
    {
        Page.reset();
        if (Document)
            Host.CloseDocument(Document.get());
    }

    TRef<IServerDocumentView> View() { return host::MainViewOf(Document.get()); }
    // A "Command=" request run on the document as the host's commands run it.
    std::string Command(const std::string& request)
    {
        char buffer[257] = {};
        request.copy(buffer, sizeof buffer - 1);
        Host.RunProcess("TextEdit:ProcessCommand", buffer, sizeof buffer, View().get());
        return buffer;
    }
    QsciScintillaBase* Editor() { return Page->MainSlot()->findChild<QsciScintillaBase*>(); }
    // The gutter pictures that the editor control shows on a line, one bit each.
    unsigned PicturesOn(int line)
    {
        QsciScintillaBase* editor = Editor();
        return editor ? unsigned(editor->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line)) & 0xFFFFu : ~0u;
    }

    QTemporaryDir Folder;
    std::string Path = Folder.filePath("loop.c").toStdString();
    TDebuggerProbe Debugger;
    host::THost Host;
    TRef<IServerDocument> Document;
    std::unique_ptr<host::TDocumentPage> Page;
};

TEST_F(DebuggerLoop, BreakpointCallBackSetsTheExecutionPointAndUnlinkClearsTheMarks)
{
    ASSERT_TRUE(Document);
    ASSERT_NE(Host.RunProcess("Debugger:Link", nullptr, 0, View().get()), 0);
    ASSERT_EQ(Debugger.Links(), 1);
    ASSERT_EQ(PicturesOn(5), 0u);

    // The debugger moves the caret onto the breakpoint while the call-back runs.
    ClickMargin(Editor(), 1, 5);  // the pictures' margin
    EXPECT_EQ(Debugger.Log(), "Command=BreakPoint | Action=Toggle | LineNumber=5\n");
    EXPECT_EQ(Command("Command=BreakPoint|Action=GetAllBreakPoints"),
              "Command=BreakPoint|Action=GetAllBreakPoints|LineNumber1=5|TotalBreakPoints=1");
    EXPECT_EQ(Command("Command=GetCurrentCursorPosition"), "LineNumber=5|Column=0");
    EXPECT_EQ(std::popcount(PicturesOn(5)), 2) << "the breakpoint's and the execution point's pictures";

    char error[] = "LineNumber=7";
    ASSERT_NE(Host.RunProcess("Debugger:ShowError", error, sizeof error, View().get()), 0);
    EXPECT_EQ(std::popcount(PicturesOn(7)), 1) << "the error line's picture";

    ASSERT_NE(Host.RunProcess("Debugger:UnLink", nullptr, 0, View().get()), 0);
    EXPECT_EQ(PicturesOn(5), 0u);
    EXPECT_EQ(std::popcount(PicturesOn(7)), 1) << "an error line is not the debugger's to clear";
    EXPECT_EQ(Debugger.Links(), 0);
    EXPECT_EQ(Command("Command=BreakPoint|Action=Toggle|LineNumber=3"), "LineNumber=7") << "the error line took the caret";
    EXPECT_EQ(std::popcount(PicturesOn(3)), 1);
    EXPECT_EQ(Debugger.Log(), "Command=BreakPoint | Action=Toggle | LineNumber=5\n") << "unlinked: no call-back";
}

TEST_F(DebuggerLoop, ClosingALinkedDocumentTellsTheDebuggerOnce)
{
    ASSERT_TRUE(Document);
    ASSERT_NE(Host.RunProcess("Debugger:Link", nullptr, 0, View().get()), 0);
    Page.reset();
    Host.CloseDocument(Document.get());
    Document = nullptr;
    EXPECT_EQ(Debugger.Log(), "Command=ShutDown\n");
    EXPECT_EQ(Debugger.Links(), 0);
}

} // namespace
