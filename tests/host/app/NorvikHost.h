#pragma once

// The host's window with the real module loaded, the module's per-user settings in a
// folder of the test, a scratch folder and the search panel in view; the documents still
// open close at the end.
#include "host/app/MainWindow.h"
#include "tests/support/ConfigHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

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
    // Writes the file into the folder; answers its path.
    QString WriteFile(const QString& Name, const std::string& Content)
    {
        const QString path = Folder.filePath(Name);
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << Content;
        return path;
    }
    // The search panel beside the current document, not a hidden one of another tab. Found
    // by name: the module's classes are its own library's, not this program's.
    QWidget* VisiblePanel() const
    {
        for (QWidget* candidate : Window.findChildren<QWidget*>("TextPanel"))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    TConfigHome Config;
    QTemporaryDir Folder;
    host::THost Host;
    host::TMainWindow Window{Host};
};
