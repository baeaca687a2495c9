#include "editor_server/NorvikModule.h"

// The module library's factory export: stores a new module of the client in Result.
HOST_PROTOCOL_EXPORT void ServerFactory(IServerModule** Result, IClient* Client)
{
    const TRef<IClient> client(Client); // the caller's reference, held for the call
    const TRef<TNorvikModule> module = rt::MakeModule<TNorvikModule>(Client);
    AssignResult<IServerModule>(Result, module->Interface());
}
