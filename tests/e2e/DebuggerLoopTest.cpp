#include "E2eSupport.h"

#include <gtest/gtest.h>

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

} // namespace
