/*
 * Checks how the host turns "TextEdit:" process names and key strokes into command calls on a text
 * document. The tests start a process or replay a key, then compare module B's command log with
 * the exact text expected, so leftovers from an earlier call would break the comparison. A
 * document view passed as context picks the target; otherwise the active document set by the
 * fixture acts.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>

namespace {

// The host's "TextEdit:" processes and short-cuts reach the commands of the document they
// are about (module B's documents record the commands they run).
class TextEditRouting : public ::testing::Test {
protected:
    TextEditRouting()
    {
        // ASSERT_TRUE returns from the function and so cannot be used in a constructor; a failed
        // load is reported here and the test body still runs.
        EXPECT_TRUE(Loaded);
        Host.SetActiveDocument(Active.get());
    }

    TRef<IServerDocumentView> ViewOf(IServerDocument* Document)
    {
        return host::MainViewOf(Document);
    }

    TModuleProbe A{TEST_MODULE_A};
    TModuleProbe B{TEST_MODULE_B};
    host::THost Host;
    // Member order matters: the modules load after Host exists and before a document is created,
    // and destruction releases the documents before Host.
    bool Loaded = Host.LoadModule(A.Path()) && Host.LoadModule(B.Path());
    TRef<IServerDocument> Active = Host.CreateDocument("Text", "/src/active.c");
    TRef<IServerDocument> Other = Host.CreateDocument("Text", "/src/other.c");
};

TEST_F(TextEditRouting, ProcessNamesRunTheCommandsOfTheSameName)
{
    const struct {
        const char* Process;
        const char* Command;
    } cases[] = {
        {"TextEdit:ToggleBookmark10", "ToggleBookmark10"},
        {"TextEdit:GotoBookmark1", "GotoBookmark1"},
        {"textedit:undo", "Undo"},
        {"TextEdit:Reload", "Reload"},
        {"TextEdit:SetWordWrapMode", "SetWordWrapMode"},
        // The search panel's processes.
        {"TextEdit:UpdateFoundInstanceList", "RefreshFoundInstances"},
        {"TextEdit:JumpToLineFromPanel", "JumpToFoundInstance"},
        {"TextEdit:SetupLanguage", "SetupLanguage"},
        {"TextEdit:SetupPreferences", "EditPreferences"},
        {"TextEdit:ShowCodeTemplates", "ExpandCodeTemplate"},
    };
    for (const auto& c : cases) {
        B.ClearLogs();
        EXPECT_NE(Host.RunProcess(c.Process, nullptr, 0, nullptr), 0) << c.Process;
        EXPECT_EQ(B.Commands(), std::string(c.Command) + "\n") << c.Process;
    }
}

TEST_F(TextEditRouting, ContextViewChoosesTheDocumentAndParametersPassWithTheirSize)
{
    // sizeof gives 300, the capacity, not the 12 characters of text; the log must show the 300.
    char parameters[300] = "LineNumber=4";
    EXPECT_NE(Host.RunProcess("TextEdit:TransferText", parameters, sizeof parameters, ViewOf(Other.get()).get()), 0);
    EXPECT_EQ(B.Commands(), "TransferText LineNumber=4 (300)\n");

    // Without a view as context the active document acts; without a text document, none.
    B.ClearLogs();
    EXPECT_NE(Host.RunProcess("TextEdit:SelectAll", nullptr, 0, Host.Client()), 0);
    EXPECT_EQ(B.Commands(), "SelectAll\n");
    const TRef<IServerDocument> plain = Host.CreateDocument("KindA", "/src/plain.c");
    EXPECT_EQ(Host.RunProcess("TextEdit:SelectAll", nullptr, 0, ViewOf(plain.get()).get()), 0);
}

TEST_F(TextEditRouting, MarksAreTheHostsOwnAndCommandsWithoutAProcessAreNone)
{
    // Nonzero means handled, yet the log must stay empty through all four calls.
    EXPECT_NE(Host.RunProcess("TextEdit:UpdateLocationMarks", nullptr, 0, ViewOf(Active.get()).get()), 0);
    EXPECT_EQ(Host.RunProcess("TextEdit:GetWindow", nullptr, 0, nullptr), 0);
    EXPECT_EQ(Host.RunProcess("TextEdit:Reserved", nullptr, 0, nullptr), 0);
    EXPECT_EQ(Host.RunProcess("TextEdit:NoSuchCommand", nullptr, 0, nullptr), 0);
    EXPECT_EQ(B.Commands(), "");
}

TEST_F(TextEditRouting, ClaimedKeyStrokeRunsItsCommandOnTheActiveDocument)
{
    Host.UIServices().AddShortCut({Qt::Key_1, false, true, true}, "TextEdit:ToggleBookmark1");
    TRef<IClientUIServices> services;
    Host.Client()->GetUIServices(services.Slot());
    // What an editor view does with every key press.
    EXPECT_EQ(services->AddKeyStroke(Qt::Key_A, 0, 0, 0), 0);
    // A key stroke must be claimed before it can be launched, so a refusal ends the test here.
    ASSERT_NE(services->AddKeyStroke(Qt::Key_1, 0, ProtocolTrue, ProtocolTrue), 0);
    services->LaunchPendingHotKey();
    // Two spaces, because the parameter text is empty but not null.
    EXPECT_EQ(B.Commands(), "ToggleBookmark1  (256)\n");
}

} // namespace
