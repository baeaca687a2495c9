#pragma once

#include "editor_server/CDocument.h"
#include "editor_server/TextModule.h"

// The module "Norvik" that the host gets from ServerFactory.
class TNorvikModule : public TAbstractTextModule {
public:
    static constexpr const char* Name = "Norvik";

    explicit TNorvikModule(IClient* Client) : TAbstractTextModule(Client, Name) {}

protected:
    // Every kind opens as a C text document.
    TRef<rt::TServerDocument> CreateDocument(const char* Kind, const char* FileName) override
    {
        return rt::MakeDocument<TCDocument>(Interface(), Kind, FileName);
    }
};
