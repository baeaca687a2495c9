#include "host_runtime/HostProcesses.h"

#include "host_runtime/ServerFramework.h"

namespace rt {

bool RunHostProcess(const char* processName, char* parameters, int32_t size, IUnknown* context)
{
    const TRef<IClient> client = GetCurrentClient();
    if (!client)
        return false;
    const TRef<IClientProcessRunner> runner = QueryRef<IClientProcessRunner>(client);
    if (!runner)
        throw EIntfCastError();
    return runner->RunProcess(processName, parameters, parameters ? size : 0, context) != 0;
}

TRef<IUnknown> GetProcessContext()
{
    TRef<IUnknown> context;
    if (const TRef<IClient> client = GetCurrentClient())
        client->GetProcessContext(context.Slot());
    return context;
}

} // namespace rt
