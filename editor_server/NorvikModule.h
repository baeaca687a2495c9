#pragma once

#include "editor_server/TextModule.h"

// The module "Norvik" that the host gets from ServerFactory.
class TNorvikModule : public TAbstractTextModule {
public:
    static constexpr const char* Name = "Norvik";

    explicit TNorvikModule(IClient* Client) : TAbstractTextModule(Client, Name) {}

protected:
    // No document kind is served yet.
    TRef<rt::TServerDocument> CreateDocument(const char*, const char*) override { return nullptr; }
};
