#pragma once

#include "host_runtime/ServerFramework.h"
#include "tests/host_runtime/ProtocolFixtures.h"

#include <functional>
#include <string>
#include <vector>

// A host that records the processes that the module runs, and is the current client for
// the life of the object (the one before it is current again after it). OnProcess, when set, runs inside each process call (what the
// host's process of that name would do); Context is what GetProcessContext answers.
class TRecordingProcessHost : public rt::TImplements<fixtures::TRecordingClient, IClientProcessRunner> {
public:
    struct TCall {
        std::string Name;
        std::string Parameters;  // "(none)" for a null buffer
        int32_t Size;
        IUnknown* Context;
    };
    std::vector<TCall> Calls;
    std::function<void(const TCall&)> OnProcess;
    TRef<IUnknown> Context;

    TRecordingProcessHost() : FPrevious(rt::GetCurrentClient().get()) { rt::SetCurrentClient(this); }
    ~TRecordingProcessHost() override { rt::SetCurrentClient(FPrevious); }

    int32_t RunProcess(const char* Name, char* Parameters, int32_t Size, IUnknown* CallContext) override
    {
        Calls.push_back({Name, Parameters ? Parameters : "(none)", Size, CallContext});
        if (OnProcess)
            OnProcess(Calls.back());
        return ProtocolTrue;
    }
    void GetProcessContext(IUnknown** Result) override { AssignResult(Result, Context.get()); }
    int32_t Reserved3() override { return 0; }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const TCall& call : Calls)
            names.push_back(call.Name);
        return names;
    }

private:
    IClient* FPrevious;
};
