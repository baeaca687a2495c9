#pragma once

#include "LanguageFolder.h"
#include "host_runtime/HostClient.h"
#include "languages/Syntax.h"
#include "tests/host_runtime/ProtocolFixtures.h"
#include "tests/support/DialogDriving.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>

// Driving the language dialogs: answers for the nested input dialogs and message boxes,
// a host whose common dialogs answer from a script, and a language folder of its own.
namespace dialogfixtures {

// Steps run on the modal dialogs in the order they open: each step takes the next dialog
// that no step had yet. A step may queue more steps.
struct TModalScript {
    std::deque<std::function<void(QWidget*)>> Steps;
    std::vector<QPointer<QWidget>> Handled;
    QTimer Timer;
};
inline TModalScript& Script()
{
    static TModalScript* script = [] {
        auto* s = new TModalScript;
        s->Timer.setInterval(0);
        QObject::connect(&s->Timer, &QTimer::timeout, [s] {
            if (s->Steps.empty()) {
                s->Timer.stop();
                return;
            }
            QWidget* now = QApplication::activeModalWidget();
            if (!now || !now->isVisible())
                return;
            for (const QPointer<QWidget>& handled : s->Handled)
                if (handled == now)
                    return;
            s->Handled.emplace_back(now);
            auto step = std::move(s->Steps.front());
            s->Steps.pop_front();
            step(now);
        });
        return s;
    }();
    return *script;
}
inline void WhenNextModal(std::function<void(QWidget*)> step)
{
    Script().Steps.push_back(std::move(step));
    Script().Timer.start();
}
// Fails the test when a step found no dialog.
inline void ExpectScriptDone()
{
    EXPECT_TRUE(Script().Steps.empty()) << Script().Steps.size() << " dialogs did not open";
    Script().Steps.clear();
}

// The next one-line input dialog: what it showed, the text typed and the button pressed.
struct TLineAnswer {
    QString Shown, Caption, Label;
};
inline void AnswerLine(const QString& typed, TLineAnswer* seen = nullptr, const char* button = "OkButton")
{
    WhenNextModal([=](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(dialog, "DelimiterEdit");
        if (seen)
            *seen = {edit->text(), dialog->windowTitle(), Control<QLabel>(dialog, "DelimiterLabel")->text()};
        edit->setText(typed);
        Control<QPushButton>(dialog, button)->click();
    });
}

// The next message box: its text is kept and the button ("Yes", "No", "OK") pressed.
inline void AnswerMessage(const char* button, QString* message)
{
    WhenNextModal([=](QWidget* box) {
        *message = Control<QLabel>(box, "Message")->text();
        Control<QPushButton>(box, button)->click();
    });
}

// A host whose "RunCommonDialog" answers from a script and records the requests.
class TDialogHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
    std::deque<std::string> Replies;
    std::vector<std::string> Requests;
    std::vector<int32_t> Sizes;

    int32_t RunProcess(const char* name, char* parameters, int32_t size, IUnknown*) override
    {
        Requests.push_back(parameters);
        Sizes.push_back(size);
        if (Replies.empty() || int32_t(Replies.front().size()) >= size)
            return 0;
        std::memcpy(parameters, Replies.front().c_str(), Replies.front().size() + 1);
        Replies.pop_front();
        return 1;
    }
    int32_t Reserved3() override { return 0; }
};

// A host client for the test's life.
class THostedTest : public ::testing::Test {
protected:
    THostedTest() : FHost(new TDialogHost) { rt::SetCurrentClient(FHost.get()); }
    ~THostedTest() override
    {
        ExpectScriptDone();
        rt::SetCurrentClient(nullptr);
    }

    TRef<TDialogHost> FHost;
};

// A language folder below the host's program folder, with a table on it.
class TLanguageFolder : public THostedTest {
protected:
    void SetUp() override
    {
        rt::StartUpHostClient();
        rt::SetCurrentClient(FHost.get());
        ASSERT_TRUE(FFolder.isValid());
        Configure(FManager);
    }
    void TearDown() override { rt::ShutDownHostClient(); }

    void Configure(languages::TLanguageManager& manager) const { UseLanguageFolder(manager, FFolder.path()); }
    QString FilePath(const QString& name) const { return FFolder.filePath(name); }
    std::string Path(const QString& name) const { return QFile::encodeName(QDir::cleanPath(FilePath(name))).toStdString(); }
    void Put(const QString& name, const QByteArray& content) const
    {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A shipped language's files copied in.
    void PutShipped(const QString& name, bool withTemplates = false) const
    {
        const QString shipped = QCoreApplication::applicationDirPath() + "/System/Languages/";
        ASSERT_TRUE(QFile::copy(shipped + name + ".syn", FilePath(name + ".syn")));
        if (withTemplates) {
            ASSERT_TRUE(QFile::copy(shipped + name + ".tpl", FilePath(name + ".tpl")));
        }
    }
    QByteArray Bytes(const QString& name) const
    {
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : "<missing>";
    }
    bool Exists(const QString& name) const { return QFile::exists(FilePath(name)); }
    // Every file of the folder with its bytes.
    std::map<QString, QByteArray> Snapshot() const
    {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(FFolder.path()).entryList(QDir::Files))
            files[name] = Bytes(name);
        return files;
    }

    QTemporaryDir FFolder{QCoreApplication::applicationDirPath() + "/langdialogs-XXXXXX"};
    languages::TLanguageManager FManager;
};

} // namespace dialogfixtures
