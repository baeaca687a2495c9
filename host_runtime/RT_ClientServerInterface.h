#pragma once

#include "host_runtime/InterfacedObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A module's process table and process depth, and the notification a document sends.
namespace rt {

// The procedures of one process of a module.
struct TCommandProcedures {
    int32_t (*Launch)(IUnknown* Context, char* Parameters) = nullptr;
    void (*State)(IUnknown* Context, char* Parameters, int32_t* Value1, int32_t* Value2,
                  int32_t* Value3, uint8_t* Flag1, uint8_t* Flag2) = nullptr;
};

// The module's process table; owned by its module.
class TCommandLauncher : public TImplements<TInterfacedObjectNoRef, ICommandLauncher> {
public:
    // Adds a process; a name that is already there, in any letter case, is ignored.
    void AddCommand(std::string_view Name, const TCommandProcedures& Procedures);

    // Calls the launch procedure of the process; 0 for an unknown one.
    int32_t LaunchCommand(const char* Name, char* Parameters, int32_t Value,
                          IUnknown* Context) override;
    // Presets the values to -1, 0, -1, false, false, then calls the state procedure of the
    // process when there is one.
    void GetCommandState(const char* Name, char* Parameters, IUnknown* Context, int32_t* Value1,
                         int32_t* Value2, int32_t* Value3, uint8_t* Flag1,
                         uint8_t* Flag2) override;

private:
    struct TCaseBlindLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    const TCommandProcedures* Find(const char* Name) const;

    std::map<std::string, TCommandProcedures, TCaseBlindLess> FTable;
};

// The module's process depth; owned by its module.
class TProcessControl : public TImplements<TInterfacedObjectNoRef, IProcessControl> {
public:
    int32_t GetProcessDepth() override { return FProcessDepth; }
    void DecrementProcessDepth(IUnknown*, int32_t) override { --FProcessDepth; }
    void IncrementProcessDepth(IUnknown*, int32_t) override { ++FProcessDepth; }
    void SetProcessDepth(int32_t Depth) override { FProcessDepth = Depth; }

private:
    int32_t FProcessDepth = 0;
};

// Tells the host, and through it every module, that something happened to a document.
class TDocumentNotification : public TImplements<TInterfacedObject, IDocumentNotification> {
public:
    TDocumentNotification(int32_t Code, IServerDocument* Document, std::string Text = {});

    int32_t GetCode() override { return FCode; }
    void GetDocument(IServerDocument** Result) override;
    const char* GetText() override { return FText.c_str(); }

private:
    int32_t FCode;
    TRef<IServerDocument> FDocument;
    std::string FText;
};

} // namespace rt
