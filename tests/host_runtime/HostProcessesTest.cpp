/*
 * Tests the wrappers that run a named process in the host and read its answer from the buffer that
 * carried the request. A recording client plays the host: it is made current, the wrappers find it
 * through that global setting, and the tests then inspect the recorded calls and the buffer. The
 * dialog tests go one step further and also catch the message box that appears when a choice is
 * lost. The setting is shared by all tests, so it is put back after each one.
 */
#include "ProtocolFixtures.h"
#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"
#include "tests/support/DialogDriving.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A host that runs one process, "Client:RunCommonDialog", whose answer pairs it writes into
// the caller's buffer within its size, as the host does: all of them or none.
class TDialogHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
    // The default suits the raw buffer test. The dialog tests replace it, since there a "Result"
    // of "1" counts as cancelled and "True" as confirmed.
    std::vector<std::pair<std::string, std::string>> Answer{{"Result", "1"},
                                                            {"Path", "/home/user/keywords.txt"}};

    struct TCall {
        std::string Name;
        std::string Parameters;
        int32_t Size;
        IUnknown* Context;
    };
    std::vector<TCall> Calls;
    TRef<IUnknown> Context;

    int32_t RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* CallContext) override
    {
        // Recorded before the name is checked, so refused processes count as calls too. A null
        // buffer is noted as "(none)", because a std::string cannot be made from a null pointer.
        Calls.push_back({Name, Parameters ? Parameters : "(none)", Size, CallContext});
        if (std::string_view(Name) != "Client:RunCommonDialog")
            return 0;
        // The pairs go into a copy first, so one that does not fit leaves the caller's buffer as
        // it was. This reads Size bytes, so for this process Parameters must point to at least
        // that many.
        std::vector<char> scratch(Parameters, Parameters + Size);
        for (const auto& [name, value] : Answer)
            if (!rt::SetExactParameterValue(scratch.data(), scratch.size(), name, value))
                return 0;
        std::copy(scratch.begin(), scratch.end(), Parameters);
        return 1;
    }
    void GetProcessContext(IUnknown** Result) override { AssignResult(Result, Context.get()); }
    int32_t Reserved3() override { return 0; }

    // The cast through IClient settles which IUnknown base is handed out, so the pointers compared
    // in the tests are the same one.
    IUnknown* Unknown() { return static_cast<IClient*>(this); }
};

// Makes the client current for the life of the object.
class TCurrentClient : fixtures::TCurrentClientKept {
public:
    // The base class is constructed first and has saved the previous client by the time this body
    // replaces it. Its destructor puts that client back.
    explicit TCurrentClient(IClient* client) { rt::SetCurrentClient(client); }
};

class HostProcesses : public ::testing::Test {
protected:
    HostProcesses() : FHost(new TDialogHost), FCurrent(FHost.get()) {}

    // The order of these two members matters: the host must exist before it is made current, and
    // the previous client is restored before this reference is dropped.
    TRef<TDialogHost> FHost;
    TCurrentClient FCurrent;
};

// The two literals join into one request of 127 characters, which leaves room for the answer pairs
// in a buffer of 257 bytes.
const char* const OpenRequest = "Dialog=FileOpenSave|Mode=0|Prompt=Load Keyword Text File|DocumentType=All"
                                "|FileType1=Text File (*.txt)|FileType2=All Files (*.*)";

} // namespace

TEST_F(HostProcesses, ProcessAnswersIntoTheCallersBuffer)
{
    char buffer[257];
    std::strcpy(buffer, OpenRequest);
    const TRef<IUnknown> context = rt::GetProcessContext();
    ASSERT_TRUE(rt::RunHostProcess("Client:RunCommonDialog", buffer, sizeof buffer, context.get()));
    ASSERT_EQ(FHost->Calls.size(), 1u);
    // The host stored its own copy of the request before answering, so this holds although the
    // buffer has changed since.
    EXPECT_EQ(FHost->Calls[0].Parameters, OpenRequest);
    EXPECT_EQ(FHost->Calls[0].Size, 257);
    std::string value;
    EXPECT_TRUE(rt::GetParameterValue(buffer, "Result", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(rt::GetParameterValue(buffer, "Path", value));
    EXPECT_EQ(value, "/home/user/keywords.txt");
    // The answer is added beside the request's own pairs and does not replace them.
    EXPECT_TRUE(rt::GetParameterValue(buffer, "Prompt", value));
}

TEST_F(HostProcesses, ProcessTheHostDoesNotRunLeavesTheRequest)
{
    char buffer[257] = "Command=|Action=Stop";
    EXPECT_FALSE(rt::RunHostProcess("Debugger:Unknown", buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "Command=|Action=Stop");
    std::string value;
    EXPECT_FALSE(rt::GetParameterValue(buffer, "Result", value));
}

TEST_F(HostProcesses, ProcessWithoutParametersGetsSizeZero)
{
    // The caller claims 4096 bytes but gives no buffer; the host must be told 0, or it would
    // believe it had room to write.
    EXPECT_FALSE(rt::RunHostProcess("TextEdit:UpdateLocationMarks", nullptr, 4096, FHost->Unknown()));
    ASSERT_EQ(FHost->Calls.size(), 1u);
    EXPECT_EQ(FHost->Calls[0].Parameters, "(none)");
    EXPECT_EQ(FHost->Calls[0].Size, 0);
}

TEST_F(HostProcesses, ContextIsTheClientsOwnAndPassedUnchanged)
{
    // The client now holds a reference to itself, which the last line of the test has to undo.
    FHost->Context = FHost->Unknown();
    const TRef<IUnknown> context = rt::GetProcessContext();
    EXPECT_EQ(context.get(), FHost->Context.get());
    char buffer[64] = "";
    rt::RunHostProcess("Client:RunHelpTopic", buffer, sizeof buffer, context.get());
    ASSERT_EQ(FHost->Calls.size(), 1u);
    EXPECT_EQ(FHost->Calls[0].Context, context.get());
    // Breaks the cycle; otherwise the count could not reach zero and the host would outlive the
    // fixture.
    FHost->Context = nullptr;
}

TEST(HostProcessesWithoutClient, NothingIsCalled)
{
    TCurrentClient none(nullptr);
    char buffer[16] = "A=1";
    EXPECT_FALSE(rt::RunHostProcess("Client:RunCommonDialog", buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "A=1");
    EXPECT_FALSE(rt::GetProcessContext());
}

TEST(HostProcessesWithoutRunner, FailsWithTheInterfaceError)
{
    // This client does not implement IClientProcessRunner. Unlike having no client at all, which
    // just answers false, that raises an error.
    const TRef<fixtures::TRecordingClient> client(new fixtures::TRecordingClient);
    TCurrentClient current(client.get());
    char buffer[16] = "A=1";
    try {
        rt::RunHostProcess("Client:RunCommonDialog", buffer, sizeof buffer, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const rt::EIntfCastError& error) {
        EXPECT_STREQ(error.what(), "Interface not supported");
    }
    EXPECT_STREQ(buffer, "A=1");
}

namespace {

// What RunHostDialog answered, and the message it showed (empty when none).
struct TDialogOutcome {
    std::optional<std::string> Answer;
    QString Message;
};

TDialogOutcome RunOpenDialog()
{
    TDialogOutcome outcome;
    // Set up before the call, because a modal box would block until something closes it. The
    // callback gets null when no box appeared, and the message then stays empty. It writes to a
    // local variable, so it must have run before this function returns.
    WhenModal([&](QWidget* box) {
        if (!box)
            return;
        outcome.Message = box->findChild<QLabel*>("Message")->text();
        box->findChild<QPushButton*>("OK")->click();
    });
    outcome.Answer = rt::RunHostDialog("Client:RunCommonDialog", OpenRequest, "Path", nullptr);
    QCoreApplication::processEvents(); // the scheduled look for a box runs now when none came
    return outcome;
}

} // namespace

TEST_F(HostProcesses, DialogAnswersAPathOfAnyLengthThePlatformAllows)
{
    // The slash and the repeated letter together make exactly MaxDialogAnswerLength characters,
    // the longest path that must still come back whole.
    const std::string path = "/" + std::string(rt::MaxDialogAnswerLength - 1, 'p');
    FHost->Answer = {{"Result", "True"}, {"Path", path}};
    const TDialogOutcome outcome = RunOpenDialog();
    EXPECT_EQ(outcome.Answer, path);
    EXPECT_EQ(outcome.Message, "");
    ASSERT_EQ(FHost->Calls.size(), 1u);
    EXPECT_EQ(FHost->Calls[0].Parameters, OpenRequest);
}

TEST_F(HostProcesses, DialogCancelledAnswersNothingAndSaysNothing)
{
    // A path is present in each case and must be ignored, since the result alone decides whether
    // the dialog was confirmed.
    for (const char* result : {"False", "0", "1", ""}) {
        SCOPED_TRACE(result);
        FHost->Answer = {{"Result", result}, {"Path", "/a"}};
        const TDialogOutcome outcome = RunOpenDialog();
        EXPECT_EQ(outcome.Answer, std::nullopt);
        EXPECT_EQ(outcome.Message, "");
    }
}

TEST_F(HostProcesses, DialogWhoseAnswerIsLostSaysSo)
{
    // The first set makes the host return 0 with nothing written. The other two are written and
    // reported as a success, yet yield no usable choice. All three must tell the user, unlike a
    // plain cancel.
    const std::vector<std::pair<std::string, std::string>> answers[] = {
        {{"Result", "True"}, {"Path", "/a/name with end "}}, // the host refuses to answer
        {{"Result", "True"}},                                // confirmed without the path
        {{"Other", "1"}},                                    // no result at all
    };
    for (const auto& answer : answers) {
        FHost->Answer = answer;
        const TDialogOutcome outcome = RunOpenDialog();
        EXPECT_EQ(outcome.Answer, std::nullopt);
        EXPECT_TRUE(outcome.Message.startsWith("The choice made in the dialog could not be passed back"))
            << outcome.Message.toStdString();
    }
}
