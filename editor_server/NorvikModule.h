#pragma once

#include "host_runtime/ServerFramework.h"

// The module "Norvik" that the host gets from ServerFactory.
class TNorvikModule : public rt::TServerModule {
public:
    static constexpr const char* Name = "Norvik";

    explicit TNorvikModule(IClient* Client) : TServerModule(Client, Name) {}

protected:
    // No document kind is served yet.
    TRef<rt::TServerDocument> CreateDocument(const char*, const char*) override { return nullptr; }
};
