#pragma once

// The host's window with the real module loaded, the module's per-user settings in a
// folder of the test, a scratch folder and the search panel in view; the documents still
// open close at the end.
#include "host/app/MainWindow.h"
#include "host_runtime/ParameterStrings.h"
#include "tests/support/ConfigHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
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
    // The caret's line, 0 the first; -1 without an answer.
    static int32_t CaretLine(IServerDocument* Document)
    {
        std::array<char, 512> buffer{};
        std::string("Command=GetCurrentCursorPosition").copy(buffer.data(), buffer.size() - 1);
        QueryRef<ITextEditorCommands>(Document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
        std::string line;
        rt::GetParameterValue(buffer.data(), "LineNumber", line);
        return line.empty() ? -1 : std::stoi(line);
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
