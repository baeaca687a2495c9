#pragma once

#include "editor_server/TextDocument.h"

// The text document of the module's documents; its views are "CEditor" and "CSearchPanel".
class TCDocument : public TTextDocument {
public:
    TCDocument(IServerModule* Module, std::string Kind, std::string FileName)
        : TTextDocument(Module, std::move(Kind), std::move(FileName))
    {
    }

protected:
    std::string EditorViewName() const override { return "CEditor"; }
    std::string PanelViewName() const override { return "CSearchPanel"; }
};
