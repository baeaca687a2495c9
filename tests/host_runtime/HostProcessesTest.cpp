#include "ProtocolFixtures.h"
#include "host_runtime/HostProcesses.h"
#include "host_runtime/ParameterStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A host that runs one process, "Client:RunCommonDialog", whose answer it writes into the
// caller's buffer within its size, as the host does.
class TDialogHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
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
        Calls.push_back({Name, Parameters ? Parameters : "(none)", Size, CallContext});
        if (std::string_view(Name) != "Client:RunCommonDialog")
            return 0;
        return rt::SetParameterValue(Parameters, std::size_t(Size), "Result", "1")
            && rt::SetParameterValue(Parameters, std::size_t(Size), "Path", "/home/user/keywords.txt");
    }
    void GetProcessContext(IUnknown** Result) override { AssignResult(Result, Context.get()); }
    int32_t Reserved3() override { return 0; }

    IUnknown* Unknown() { return static_cast<IClient*>(this); }
};

// Makes the client current for the life of the object.
class TCurrentClient {
public:
    explicit TCurrentClient(IClient* client) { rt::SetCurrentClient(client); }
    ~TCurrentClient() { rt::SetCurrentClient(nullptr); }
};

class HostProcesses : public ::testing::Test {
protected:
    HostProcesses() : FHost(new TDialogHost), FCurrent(FHost.get()) {}

    TRef<TDialogHost> FHost;
    TCurrentClient FCurrent;
};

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
    EXPECT_EQ(FHost->Calls[0].Parameters, OpenRequest);
    EXPECT_EQ(FHost->Calls[0].Size, 257);
    std::string value;
    EXPECT_TRUE(rt::GetParameterValue(buffer, "Result", value));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(rt::GetParameterValue(buffer, "Path", value));
    EXPECT_EQ(value, "/home/user/keywords.txt");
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
    EXPECT_FALSE(rt::RunHostProcess("TextEdit:UpdateLocationMarks", nullptr, 4096, FHost->Unknown()));
    ASSERT_EQ(FHost->Calls.size(), 1u);
    EXPECT_EQ(FHost->Calls[0].Parameters, "(none)");
    EXPECT_EQ(FHost->Calls[0].Size, 0);
}

TEST_F(HostProcesses, ContextIsTheClientsOwnAndPassedUnchanged)
{
    FHost->Context = FHost->Unknown();
    const TRef<IUnknown> context = rt::GetProcessContext();
    EXPECT_EQ(context.get(), FHost->Context.get());
    char buffer[64] = "";
    rt::RunHostProcess("Client:RunHelpTopic", buffer, sizeof buffer, context.get());
    ASSERT_EQ(FHost->Calls.size(), 1u);
    EXPECT_EQ(FHost->Calls[0].Context, context.get());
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
