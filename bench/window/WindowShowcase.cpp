// Draws a text window on the shipped C sample with line numbers, two bookmarks, a
// breakpoint, a disabled breakpoint, the execution point and an error line, with its
// search panel beside it listing the lines that hold "ring", and saves it:
// window_showcase picture.png (on a real display: xvfb-run with QT_QPA_PLATFORM=xcb).
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "host/core/Host.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/VirtualFileSystem.h"
#include "preferences/EditorPreferences.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    host::THost host;
    rt::StartUpHostClient();
    rt::StartUpVirtualFileSystem();
    preferences::CreateSharedPreferences();
    preferences::SharedPreferences().ShowLineNumbers = true;
    preferences::SharedPreferences().Font.Name = "DejaVu Sans Mono";
    {
        QWidget frame;
        auto* layout = new QHBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new TTextPanel;
        auto* window = TTextWindow::Create(nullptr, panel).release();
        layout->addWidget(window, 1);
        panel->setMinimumWidth(288);
        layout->addWidget(panel);
        window->LoadFile(std::string(NORVIK_SOURCE_DIR) + "/tests/languages/samples/sample.c");
        frame.resize(1200, 560);
        frame.show();

        TTextView& view = window->View();
        for (const auto& [bookmark, line] : {std::pair{1, 2}, std::pair{2, 17}}) {
            window->Source().SetCaretPos({0, line});
            window->ToggleBookmark(bookmark);
        }
        view.SetBreakpoint(19);
        view.SetMark(DisabledBreakpointMark, 20);
        view.SetErrorLine(11);
        view.SetExecutionPoint(21);
        panel->findChild<QLineEdit*>("ebSearchText")->setText("ring");
        panel->findChild<QPushButton*>("butSearch")->click();  // into the history
        window->RefreshFoundInstances();
        window->Source().SetWindowTopLine(0);
        QApplication::processEvents();
        frame.grab().save(argc > 1 ? argv[1] : "window.png");
        delete window;
    }
    preferences::FreeSharedPreferences();
    return 0;
}
