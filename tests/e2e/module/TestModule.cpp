// A module library for the end-to-end tests: documents of one kind, each with one view
// that shows the file's content (a file that cannot be read fails the load), and a process
// "Echo". Built with TEST_MODULE_TEXT_COMMANDS, its documents offer the text commands,
// which record themselves. It counts its live objects and logs
// the notifications it receives, for the tests to read through its extra exports.
#include "RecordingCommands.h"
#include "host_runtime/ServerFramework.h"

#include <QFile>
#include <QLabel>

#include <stdexcept>
#include <string>

namespace {

struct TCounts {
    int Modules = 0;
    int Documents = 0;
    int Views = 0;
    int Launches = 0;
};
constinit TCounts Counts;

std::string& NotificationLog()
{
    static std::string log;
    return log;
}

#ifdef TEST_MODULE_TEXT_COMMANDS
constexpr bool TextCommands = true;
#else
constexpr bool TextCommands = false;
#endif

class TTestView : public rt::TServerDocumentView {
public:
    TTestView(IServerDocument* Document, QWidget* Form)
        : TServerDocumentView(0, "Main", Document, Form)
    {
        ++Counts.Views;
    }
    ~TTestView() override { --Counts.Views; }
};

class TTestDocument : public rt::TServerDocument {
public:
    TTestDocument(IServerModule* Module, std::string Kind, std::string FileName)
        : TServerDocument(Module, std::move(Kind), std::move(FileName))
    {
        ++Counts.Documents;
    }
    ~TTestDocument() override { --Counts.Documents; }

    int32_t LoadDocument() override
    {
        // A missing file opens empty; one that is there but cannot be read fails.
        QFile file(QString::fromUtf8(GetFileName()));
        if (!file.exists())
            return ProtocolTrue;
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        FContent->setText(QString::fromUtf8(file.readAll()));
        return ProtocolTrue;
    }

protected:
    void CreateViews() override
    {
        FContent = new QLabel;
        FContent->setObjectName("Content");
        FContent->setWindowTitle(TEST_MODULE_NAME " view");
        AddView(new TTestView(this, FContent));
    }

private:
    QLabel* FContent = nullptr; // owned by the view
};

int32_t Echo(IUnknown*, char*)
{
    ++Counts.Launches;
    return 7;
}

class TTestModule : public rt::TServerModule {
public:
    explicit TTestModule(IClient* Client) : TServerModule(Client, TEST_MODULE_NAME) { ++Counts.Modules; }
    ~TTestModule() override { --Counts.Modules; }

    void HandleNotification(INotification* Notification) override
    {
        std::string entry = std::to_string(Notification->GetCode());
        if (const TRef<IDocumentNotification> document = QueryRef<IDocumentNotification>(Notification))
            entry += std::string("|") + document->GetText();
        NotificationLog() += entry + "\n";
    }

protected:
    TRef<rt::TServerDocument> CreateDocument(const char* Kind, const char* FileName) override
    {
        if (std::string_view(Kind) != TEST_MODULE_KIND)
            return nullptr;
        if constexpr (TextCommands)
            return rt::MakeDocument<TRecordingCommands<TTestDocument>>(this, Kind, FileName);
        else
            return rt::MakeDocument<TTestDocument>(this, Kind, FileName);
    }

    std::unique_ptr<rt::TCommandLauncher> CreateCommandLauncher() override
    {
        auto launcher = TServerModule::CreateCommandLauncher();
        launcher->AddCommand("Echo", {Echo, nullptr});
        return launcher;
    }
};

} // namespace

std::string& CommandLog()
{
    static std::string log;
    return log;
}

HOST_PROTOCOL_EXPORT void ServerFactory(IServerModule** Result, IClient* Client)
{
    const TRef<TTestModule> module = rt::MakeModule<TTestModule>(Client);
    AssignResult<IServerModule>(Result, module->Interface());
}

// The number of live objects of a class ("module", "document", "view") or of "Echo" runs.
HOST_PROTOCOL_EXPORT int TestModule_Count(const char* What)
{
    const std::string_view what = What;
    return what == "module" ? Counts.Modules
         : what == "document" ? Counts.Documents
         : what == "view" ? Counts.Views
         : what == "launch" ? Counts.Launches
         : -1;
}

// The notifications received, one a line: the code, then "|" and the text of a document
// notification.
HOST_PROTOCOL_EXPORT const char* TestModule_Notifications() { return NotificationLog().c_str(); }
// The text commands run on its documents (see RecordingCommands.h).
HOST_PROTOCOL_EXPORT const char* TestModule_Commands() { return CommandLog().c_str(); }

HOST_PROTOCOL_EXPORT void TestModule_ClearLogs()
{
    NotificationLog().clear();
    CommandLog().clear();
}
