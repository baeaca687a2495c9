// Measures the search panel's found-instance list against grep -n in the same run, from the
// window's refresh of the list to the panel drawn with it, and prints the ratios: on one C
// text of eleven copies of sqlite3.c (about 100 MB) in a window of its own, and over ten
// documents of 10 MB each opened through the host in the real module, searched together
// with the panel's "All Text Docs" box.
// Usage: panel_bench [sqlite3.c] [word]  (defaults bench/data/sqlite3.c, pParse)
#include "bench/BenchSupport.h"
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "host/core/Host.h"
#include "preferences/EditorPreferences.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

using namespace bench;

// The best of three runs of grep -n over the files, into a file: grep stops at the first
// match when it writes to /dev/null.
double GrepSeconds(const std::string& word, const std::vector<std::string>& files)
{
    std::string command = "grep -n '" + word + "'";
    for (const std::string& file : files)
        command += " '" + file + "'";
    command += " > '" + files.front() + ".grep'";
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point start = Clock::now();
        if (std::system(command.c_str()) != 0)
            std::cerr << "grep failed\n";
        best = std::min(best, Seconds(start));
    }
    return best;
}

template <typename T>
T* Named(QWidget* within, const char* name)
{
    return within->findChild<T*>(name);
}

void OneLargeDocument(const std::string& copy, const std::string& word)
{
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += copy;
    const std::string file = NORVIK_BENCH_SCRATCH_DIR "/panel-11x.c";
    std::ofstream(file, std::ios::binary) << text;

    preferences::CreateSharedPreferences();
    TTextPanel panel;
    const std::unique_ptr<TTextWindow> window = TTextWindow::Create(nullptr, &panel);
    window->Source().LoadFromBytes(text);
    panel.show();

    double best = 1e9, bestSearch = 1e9;
    int32_t found = 0;
    for (int round = 0; round < 3; ++round) {
        panel.FoundInstances().Clear();
        panel.grab();
        Named<QLineEdit>(&panel, "ebSearchText")->setText(QString::fromStdString(word));
        const Clock::time_point start = Clock::now();
        window->RefreshFoundInstances();
        panel.grab();
        best = std::min(best, Seconds(start));
        found = panel.FoundInstances().Count();

        // The line search alone, for where the time goes.
        const Clock::time_point searchStart = Clock::now();
        for (int32_t line = window->Source().FindFirstLine(word, false, false, false); line != -1;
             line = window->Source().FindNextLine()) {
        }
        bestSearch = std::min(bestSearch, Seconds(searchStart));
    }
    const double grep = GrepSeconds(word, {file});
    std::printf("found-instance list for '%s' on %.0f MB (%d lines): panel %.3f s, grep -n %.3f s, ratio %.2f "
                "(the line search alone %.3f s)\n",
                word.c_str(), double(text.size()) / (1 << 20), int(found), best, grep, best / grep, bestSearch);
    preferences::FreeSharedPreferences();
}

void TenOpenDocuments(const std::string& copy, const std::string& word)
{
    // Ten files of 10 MB each, cut at a line break.
    std::string text = copy + copy;
    text.resize(text.rfind('\n', 10 << 20) + 1);
    std::vector<std::string> files;
    for (int i = 0; i < 10; ++i) {
        files.push_back(NORVIK_BENCH_SCRATCH_DIR "/panel-doc" + std::to_string(i) + ".c");
        std::ofstream(files.back(), std::ios::binary) << text;
    }
    qputenv("XDG_CONFIG_HOME", NORVIK_BENCH_SCRATCH_DIR "/config");
    host::THost host;
    if (!host.LoadModule(NORVIK_BIN_DIR "/Norvik.so")) {
        std::cerr << "cannot load the module\n";
        return;
    }
    std::vector<TRef<IServerDocument>> documents;
    for (const std::string& file : files)
        documents.push_back(host.OpenDocument("Text", file));
    // Every panel set alike: the first document's is the one its window fills.
    std::vector<QWidget*> panels;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "TextPanel")
            panels.push_back(widget);
    for (QWidget* panel : panels) {
        Named<QCheckBox>(panel, "chkDoAllTextDocument")->setChecked(true);
        Named<QLineEdit>(panel, "ebSearchText")->setText(QString::fromStdString(word));
        panel->show();
    }
    const auto rows = [&] {
        int most = 0;
        for (QWidget* panel : panels)
            most = std::max(most, Named<QListView>(panel, "lbFoundInstanceList")->model()->rowCount());
        return most;
    };
    const TRef<IServerDocumentView> view = host::MainViewOf(documents.front().get());
    double best = 1e9;
    int found = 0;
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point start = Clock::now();
        host.RunProcess("TextEdit:UpdateFoundInstanceList", nullptr, 0, view.get());
        for (QWidget* panel : panels)
            panel->grab();
        best = std::min(best, Seconds(start));
        found = rows();
    }
    const double grep = GrepSeconds(word, files);
    std::printf("found-instance list for '%s' over 10 open documents of %.0f MB (%d lines): panel %.3f s, "
                "grep -n %.3f s, ratio %.2f\n",
                word.c_str(), double(text.size()) / (1 << 20), found, best, grep, best / grep);
    for (const TRef<IServerDocument>& document : documents)
        host.CloseDocument(document.get());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const std::string source = arguments.size() >= 2 ? arguments[1].toStdString()
                                                     : std::string(NORVIK_SOURCE_DIR) + "/bench/data/sqlite3.c";
    const std::string word = arguments.size() >= 3 ? arguments[2].toStdString() : "pParse";
    if (!QFile::exists(QString::fromStdString(source))) {
        std::cerr << source << " is missing; run bench/fetch-sqlite3.sh\n";
        return 1;
    }
    QDir().mkpath(NORVIK_BENCH_SCRATCH_DIR);
    const std::string copy = ReadFile(source);
    OneLargeDocument(copy, word);
    TenOpenDocuments(copy, word);
    return 0;
}
