#pragma once

// The host's window with the real module loaded, the module's per-user settings in a
// folder of the test, and a scratch folder; the documents still open close at the end.
#include "host/app/MainWindow.h"
#include "tests/support/ConfigHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

class NorvikHost : public ::testing::Test {
protected:
    NorvikHost()
    {
        EXPECT_TRUE(Host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"));
        host::AddTextEditShortCuts(Host.UIServices());
    }
    ~NorvikHost() override
    {
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }
    QString Copy(const QString& Source, const QString& Name)
    {
        const QString path = Folder.filePath(Name);
        QFile::copy(Source, path);
        return path;
    }
    QString Sample(const QString& Name = "WordCount.c") { return Copy(NORVIK_BIN_DIR "/Samples/WordCount.c", Name); }

    TConfigHome Config;
    QTemporaryDir Folder;
    host::THost Host;
    host::TMainWindow Window{Host};
};
