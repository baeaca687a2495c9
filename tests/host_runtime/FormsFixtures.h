#pragma once

#include "ProtocolFixtures.h"
#include "tests/support/DialogDriving.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

// A host for the dialog tests: a dialog parent window, the server file names it knows and
// the key strokes and status texts it receives.
namespace fixtures {

class TRecordingUIServices : public rt::TImplements<rt::TInterfacedObject, TClientUIServicesBase> {
public:
    struct TKeyStroke {
        int32_t Key, Alt, Shift, Ctrl;
    };
    std::vector<TKeyStroke> KeyStrokes;
    std::vector<std::pair<int32_t, std::string>> StatusTexts;
    bool CompletesShortcut = false;
    int Launched = 0;

    void LaunchPendingHotKey() override { ++Launched; }
    int32_t AddKeyStroke(int32_t KeyCode, int32_t Alt, int32_t Shift, int32_t Ctrl) override
    {
        KeyStrokes.push_back({KeyCode, Alt, Shift, Ctrl});
        return CompletesShortcut ? -1 : 0;
    }
    void SetStatusText(int32_t Index, const char* Text) override { StatusTexts.emplace_back(Index, Text); }
};

class TDialogHost : public TRecordingClient {
public:
    uintptr_t DialogParent = 0;
    std::string ServerFile;
    std::vector<std::string> ServerQueries;
    TRef<TRecordingUIServices> UIServices{new TRecordingUIServices};

    uintptr_t GetDialogParentHandle() override { return DialogParent; }
    const char* GetServerFileName(const char* ServerTopic) override
    {
        ServerQueries.emplace_back(ServerTopic);
        return ServerFile.c_str();
    }
    void GetUIServices(IClientUIServices** Result) override { AssignResult<IClientUIServices>(Result, UIServices.get()); }
};

// Makes a host the current client for the life of the object.
class TCurrentHost {
public:
    TCurrentHost() : FPrevious(rt::GetCurrentClient())
    {
        Host->AddRef();
        rt::SetCurrentClient(Host);
    }
    ~TCurrentHost()
    {
        rt::SetCurrentClient(FPrevious.get());
        Host->Release();
    }
    TDialogHost* Host = new TDialogHost;

private:
    TRef<IClient> FPrevious;
};

// Runs the action on the modal window as soon as the modal loop runs.

} // namespace fixtures
