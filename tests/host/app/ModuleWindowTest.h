/*
 * Gives tests of the host's window a common fixture that runs on the real module and can write
 * files, show the window and read the caret back. Construction points the settings at a temporary
 * folder before the module is loaded, and a test then opens what it wrote through the window.
 * Documents are closed in the destructor's body, while the window and the host still exist.
 */
#pragma once

#include "host/app/MainWindow.h"
#include "host/core/DocumentPage.h"
#include "host_runtime/ParameterStrings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <fstream>
#include <string>

// The host's window with the real module loaded, a settings folder and a folder for the
// files of a test; the documents close at the end. With NORVIK_SCREENSHOTS set to a
// folder, SavePicture saves pictures there.
class TModuleWindowTest : public ::testing::Test {
protected:
    TModuleWindowTest()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
        EXPECT_TRUE(Host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"));
        host::AddTextEditShortCuts(Host.UIServices());
        Window.resize(1100, 720);
    }
    ~TModuleWindowTest() override
    {
        // Walks a copy of the list, because closing a document changes the host's own.
        for (const TRef<IServerDocument>& document : std::vector(Host.Documents()))
            Host.CloseDocument(document.get());
    }
    static void SavePicture(QWidget& Shown, const QString& Name)
    {
        const QString folder = qEnvironmentVariable("NORVIK_SCREENSHOTS");
        if (!folder.isEmpty())
            Shown.grab().toImage().save(QDir(folder).filePath(Name));
    }
    QString Write(const QString& Name, const std::string& Content)
    {
        const QString path = Folder.filePath(Name);
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << Content;
        return path;
    }
    void Show()
    {
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QApplication::processEvents();
    }
    IServerDocument* CurrentDocument()
    {
        auto* page = dynamic_cast<host::TDocumentPage*>(Window.findChild<QTabWidget*>()->currentWidget());
        return page ? page->Document() : nullptr;
    }
    // The caret's line, 0 the first.
    static int32_t CaretLine(IServerDocument* Document)
    {
        std::array<char, 512> buffer{};
        // One buffer carries the command in and the answer out. Copying at most 511 of its 512
        // zeroed bytes keeps the text terminated.
        std::string("Command=GetCurrentCursorPosition").copy(buffer.data(), buffer.size() - 1);
        QueryRef<ITextEditorCommands>(Document)->ProcessCommand(buffer.data(), int32_t(buffer.size()));
        std::string line;
        rt::GetParameterValue(buffer.data(), "LineNumber", line);
        // An answer without LineNumber gives -1, which cannot be mistaken for the first line.
        return line.empty() ? -1 : std::stoi(line);
    }

    QTemporaryDir Config, Folder;
    host::THost Host;
    host::TMainWindow Window{Host};
};
