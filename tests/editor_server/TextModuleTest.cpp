/*
 * Checks how text modules share one set of preferences through a settings file, and how long the
 * objects tied to a module or to the application live. The fixture puts one margin in memory and
 * another in the file, so the value found later tells whether the file was read. The notification
 * tests rewrite the file, hand a module a notification about another module's document, and then
 * look at the shared margin and, where there are documents, at how often they were refreshed.
 * Modules and documents hold each other, so each test that makes documents has to take them out
 * again before it ends.
 */
#include "editor_server/DataModule.h"
#include "editor_server/NorvikModule.h"
#include "host_runtime/RT_ClientServerInterface.h"
#include "platform/skin/ThemeEngine.h"
#include "preferences/EditorPreferences.h"
#include "preferences/PreferencesStorage.h"
#include "tests/support/ConfigHome.h"
#include "tests/host_runtime/ProtocolFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using preferences::SharedPreferences;

// A document that counts how often its preferences were applied.
class TAccessDocument : public rt::TImplements<fixtures::TTwoViewDocument, ITextDocumentAccess> {
public:
    using TImplements::TImplements;
    // Only ever counts up; a test that reuses the document sets it back to 0 itself.
    int Applied = 0;

    int32_t GetLineCount() override { return 0; }
    int32_t GetLine(int32_t, char*, int32_t) override { return -1; }
    void SetLine(int32_t, const char*) override {}
    void SaveToFile(const char*) override {}
    void SaveToStream(IStream*) override {}
    void LoadFromStream(IStream*) override {}
    void ApplyPreferences() override { ++Applied; }
    void BroadcastPreferencesChanged() override {}
};

// A text module whose "Access" documents offer the line access and others do not.
class TTestTextModule : public TAbstractTextModule {
public:
    // The name is free so that a test can make a second module that counts as the same one or as
    // another.
    TTestTextModule(IClient* Client, std::string Name) : TAbstractTextModule(Client, std::move(Name)) {}

protected:
    TRef<rt::TServerDocument> CreateDocument(const char* Kind, const char* FileName) override
    {
        // Compares the characters, not the pointers. Every other kind, such as "Plain", gets a
        // document without ITextDocumentAccess.
        if (std::string_view(Kind) == "Access")
            return rt::MakeDocument<TAccessDocument>(this, Kind, FileName);
        return rt::MakeDocument<fixtures::TTwoViewDocument>(this, Kind, FileName);
    }
};

class TextModule : public ::testing::Test {
protected:
    TextModule()
    {
        preferences::CreateSharedPreferences();
        // Differs from the 42 in the file, so a margin of 42 after a module is made can only come
        // from reading it.
        SharedPreferences().MarginWidth = 80;
        Config.WriteFile("TextEditVeyra.INI", "[Text Preferences]\r\nMarginWidth=42\r\n");
    }
    // The settings file name is shared by the whole process and would otherwise go on naming a
    // file in this test's folder.
    ~TextModule() override { preferences::SetSettingsFileName(""); }

    TRef<IServerDocument> NewDocument(IServerModule* Module, const char* Kind)
    {
        TRef<IServerDocument> document;
        Module->NewDocument(Kind, "/tmp/a.c", document.Slot());
        return document;
    }
    // A preferences notification about a document of the module.
    void Notify(IServerModule* Receiver, IServerDocument* Sender, int32_t Code = PreferencesChangedCode)
    {
        // The reference owns the notification and releases it once the handler, called directly
        // here, has returned.
        const TRef<INotification> notification(new rt::TDocumentNotification(Code, Sender));
        Receiver->HandleNotification(notification.get());
    }
    // A module and its documents hold each other until the documents are taken out.
    static void Close(IServerModule* Module, std::initializer_list<TRef<IServerDocument>> Documents)
    {
        // The list holds its own references, so each document outlives its removal from the
        // module.
        for (const TRef<IServerDocument>& document : Documents)
            Module->RemoveDocument(document.get());
    }
    TAccessDocument* AccessOf(const TRef<IServerDocument>& Document)
    {
        // The cast holds only for "Access" documents, the one class here that implements the
        // interface. The pointer is borrowed: Document must stay alive while it is used.
        return static_cast<TAccessDocument*>(QueryRef<ITextDocumentAccess>(Document).get());
    }

    TConfigHome Config;
    TRef<fixtures::TRecordingClient> Client{new fixtures::TRecordingClient};
};

TEST_F(TextModule, FactoryModuleIsNorvikAndReadsThePreferencesAtConstruction)
{
    const TRef<TNorvikModule> module = rt::MakeModule<TNorvikModule>(Client.get());
    EXPECT_STREQ(module->Interface()->GetModuleName(), "Norvik");
    EXPECT_EQ(preferences::SettingsFileName(), Config.Path("TextEditVeyra.INI").toStdString());
    // 42 and not the 80 set by the fixture: the constructor has read the file.
    EXPECT_EQ(SharedPreferences().MarginWidth, 42);
}

TEST_F(TextModule, PreferencesNotificationRereadsOnlyForAnotherModule)
{
    struct TRow {
        const char* SenderModule;
        int32_t Code;
        int32_t ExpectedMargin; // after the file changed to 17
        int ExpectedApplied;
        const char* Pins;
    };
    // Reading the file and refreshing the documents are separate steps: a change from the module
    // itself, its name compared without regard to case, skips the first but still does the second.
    // Only another code skips both.
    const TRow rows[] = {
        {"NORVIK", PreferencesChangedCode, 42, 1, "the same module in other letter case reads nothing"},
        {"Norvik", PreferencesChangedCode, 42, 1, "the module itself reads nothing"},
        {"Other", PreferencesChangedCode, 17, 1, "another module's change is read from the file"},
        {"Other", DocumentRenamedCode, 42, 0, "another code changes nothing"},
    };
    const TRef<TTestTextModule> receiver = rt::MakeModule<TTestTextModule>(Client.get(), "Norvik");
    const TRef<IServerDocument> mine = NewDocument(receiver.get(), "Access");
    // Has no line access, so the receiver must pass over it when it refreshes its documents.
    const TRef<IServerDocument> plain = NewDocument(receiver.get(), "Plain");
    Config.WriteFile("TextEditVeyra.INI", "[Text Preferences]\r\nMarginWidth=17\r\n");
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Pins);
        const TRef<TTestTextModule> sender = rt::MakeModule<TTestTextModule>(Client.get(), row.SenderModule);
        const TRef<IServerDocument> theirs = NewDocument(sender.get(), "Access");
        // Set after the sender is made, so that nothing its construction does to the shared margin
        // counts in the row.
        SharedPreferences().MarginWidth = 42;
        AccessOf(mine)->Applied = 0;
        Notify(receiver.get(), theirs.get(), row.Code);
        EXPECT_EQ(SharedPreferences().MarginWidth, row.ExpectedMargin);
        EXPECT_EQ(AccessOf(mine)->Applied, row.ExpectedApplied);
        EXPECT_EQ(AccessOf(theirs)->Applied, 0) << "only the receiver's documents are refreshed";
        Close(sender.get(), {theirs});
    }
    Close(receiver.get(), {mine, plain});
}

TEST_F(TextModule, PreferencesNotificationWithoutDocumentsStillRereads)
{
    // Has no documents on purpose: the file must be read even when there is nothing to refresh.
    const TRef<TTestTextModule> receiver = rt::MakeModule<TTestTextModule>(Client.get(), "Norvik");
    const TRef<TTestTextModule> other = rt::MakeModule<TTestTextModule>(Client.get(), "Other");
    const TRef<IServerDocument> theirs = NewDocument(other.get(), "Plain");
    Config.WriteFile("TextEditVeyra.INI", "[Text Preferences]\r\nMarginWidth=9\r\n");
    Notify(receiver.get(), theirs.get());
    EXPECT_EQ(SharedPreferences().MarginWidth, 9);
    Close(other.get(), {theirs});
}

TEST_F(TextModule, RecentExpressionsLiveWithTheModuleAndAreSavedAtItsEnd)
{
    int32_t first = 0;
    {
        const TRef<TNorvikModule> module = rt::MakeModule<TNorvikModule>(Client.get());
        ASSERT_NE(RecentExpressions(), nullptr);
        // Taken before the addition, so the test does not depend on how many expressions a new
        // list starts with. It is also the index at which the added one is expected later.
        first = RecentExpressions()->Count();
        EXPECT_EQ(RecentExpressions()->GetExpression(0)->Description, "(All)");
        RecentExpressions()->AddExpression("int", "kept");
    }
    // The block has released the only reference to the module, whose end both saves the list and
    // clears the global pointer.
    EXPECT_EQ(RecentExpressions(), nullptr);
    EXPECT_TRUE(QFile::exists(Config.Path("NorvikRecentFilters.Txt")));
    // A second module in the same folder has to load what the first one saved.
    const TRef<TNorvikModule> again = rt::MakeModule<TNorvikModule>(Client.get());
    ASSERT_EQ(RecentExpressions()->Count(), first + 1);
    EXPECT_EQ(RecentExpressions()->GetExpression(first)->Expression, "int");
}

TEST(DataModule, ThemeEngineExistsFromStartUpToShutDown)
{
    // Starts without a data module, whatever ran earlier in the process.
    FreeDataModule();
    EXPECT_EQ(DataModule1(), nullptr);
    CreateDataModule();
    ASSERT_NE(DataModule1(), nullptr);
    skin::TTeThemeEngine* engine = DataModule1()->ThemeEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->DeltaBrightness(), 0);
    EXPECT_EQ(engine->DeltaHue(), 0);
    EXPECT_TRUE(engine->UseNativeXPTheme());
    EXPECT_NE(engine->Style(), nullptr);
    FreeDataModule();
    EXPECT_EQ(DataModule1(), nullptr);
}

} // namespace
