#pragma once

#include "editor_window/Editor1.h"
#include "host/core/Host.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/ServerFramework.h"
#include "host_runtime/VirtualFileSystem.h"
#include "preferences/EditorPreferences.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace window_test {

// The stand-in host of the whole test program: its client is the current client, and its
// program exports the path and file functions that the module binds to.
inline host::THost& Host()
{
    static host::THost* host = [] {
        auto* made = new host::THost;
        rt::StartUpHostClient();
        rt::StartUpVirtualFileSystem();
        return made;
    }();
    return *host;
}

// A text window of its own, with fresh shared preferences and a scratch folder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::SetCurrentClient(Host().Client());
        preferences::CreateSharedPreferences();
        Window = TTextWindow::Create(nullptr, nullptr);
    }
    void TearDown() override
    {
        Window.reset();
        preferences::FreeSharedPreferences();
    }

    TTextSource& Source() { return Window->Source(); }
    TTextView& View() { return Window->View(); }
    void SetText(const std::string& text) { Source().LoadFromBytes(text); }

    std::string Path(const std::string& name) const { return QFile::encodeName(Folder.filePath(QString::fromStdString(name))).toStdString(); }
    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    std::string ReadFile(const std::string& name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
    }

    QTemporaryDir Folder;
    std::unique_ptr<TTextWindow> Window;
};

} // namespace window_test
