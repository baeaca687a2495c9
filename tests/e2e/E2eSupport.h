#pragma once

#include "host/core/Host.h"
#include "platform/os/DynamicLibrary.h"

#include <stdexcept>
#include <string>

// The test module libraries, opened by the test too so that they stay loaded after a host
// let go of them, and their counters can still be read.
class TModuleProbe {
public:
    explicit TModuleProbe(std::string Path) : FPath(std::move(Path))
    {
        if (!FLibrary.Open(FPath))
            throw std::runtime_error(FLibrary.Error());
        FCount = reinterpret_cast<int (*)(const char*)>(FLibrary.Symbol("TestModule_Count"));
        FNotifications = reinterpret_cast<const char* (*)()>(FLibrary.Symbol("TestModule_Notifications"));
        FClear = reinterpret_cast<void (*)()>(FLibrary.Symbol("TestModule_ClearLogs"));
        FCommands = reinterpret_cast<const char* (*)()>(FLibrary.Symbol("TestModule_Commands"));
        FClear();
    }

    const std::string& Path() const { return FPath; }
    int Count(const char* What) const { return FCount(What); }
    int LiveObjects() const { return Count("module") + Count("document") + Count("view"); }
    std::string Notifications() const { return FNotifications(); }
    void ClearLogs() const { FClear(); }
    // The text commands run so far, one a line.
    std::string Commands() const { return FCommands(); }

private:
    std::string FPath;
    os::TDynamicLibrary FLibrary;
    int (*FCount)(const char*) = nullptr;
    const char* (*FNotifications)() = nullptr;
    void (*FClear)() = nullptr;
    const char* (*FCommands)() = nullptr;
};

// A host window that records what the host asks it to show.
class TRecordingWindow : public host::THostWindow {
public:
    void ShowDocument(IServerDocument* Document) override { Shown.push_back(Document); }
    void ShowHelpTopic(const std::string& Topic) override { Topics.push_back(Topic); }
    QWidget* DialogParent() override { return &Window; }

    std::vector<IServerDocument*> Shown;
    std::vector<std::string> Topics;
    QWidget Window;
};
