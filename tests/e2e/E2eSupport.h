#pragma once

#include "host/core/Host.h"
#include "host_runtime/ParameterStrings.h"
#include "platform/os/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// The host with the real module, showing in a recording window, and a folder of the test for
// its files; the documents still open close at the end.
class ModuleInHost : public ::testing::Test {
protected:
    ModuleInHost()
    {
        Host.SetWindow(&Window);
        EXPECT_TRUE(Host.LoadModule(NORVIK_MODULE));
    }
    ~ModuleInHost() override
    {
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }

    // Writes the file into the folder; answers its path.
    std::string WriteFile(const std::string& Name, const std::string& Content)
    {
        const std::string path = Folder.filePath(QString::fromStdString(Name)).toStdString();
        std::ofstream(path, std::ios::binary) << Content;
        return path;
    }
    // The document's caret as "line:column", as its command protocol answers it.
    static std::string Caret(const TRef<IServerDocument>& Document)
    {
        std::array<char, 512> buffer{};
        std::string("Command=GetCurrentCursorPosition").copy(buffer.data(), buffer.size() - 1);
        QueryRef<ITextEditorCommands>(Document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
        std::string line, column;
        rt::GetParameterValue(buffer.data(), "LineNumber", line);
        rt::GetParameterValue(buffer.data(), "Column", column);
        return line + ":" + column;
    }

    QTemporaryDir Folder;
    TRecordingWindow Window;
    host::THost Host;
};
