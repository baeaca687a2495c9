// Measures the search panel's found-instance list against grep -n in the same run: from
// the window's refresh of the list to the panel drawn with it, on a C text of eleven copies of
// sqlite3.c (about 100 MB), and prints the ratio.
// Usage: panel_bench [sqlite3.c] [word]  (defaults bench/data/sqlite3.c, pParse)
#include "editor_window/Editor1.h"
#include "editor_window/Panel1.h"
#include "preferences/EditorPreferences.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
    const std::string copy = ReadFile(source);
    std::string text;
    for (int i = 0; i < 11; ++i)
        text += copy;
    QDir().mkpath(NORVIK_BENCH_SCRATCH_DIR);
    const std::string file = NORVIK_BENCH_SCRATCH_DIR "/panel-11x.c";
    std::ofstream(file, std::ios::binary) << text;

    preferences::CreateSharedPreferences();
    TTextPanel panel;
    const std::unique_ptr<TTextWindow> window = TTextWindow::Create(nullptr, &panel);
    window->Source().LoadFromBytes(text);
    panel.show();

    double best = 1e9, bestGrep = 1e9, bestSearch = 1e9;
    int32_t found = 0;
    for (int round = 0; round < 3; ++round) {
        panel.FoundInstances().Clear();
        panel.grab();
        panel.findChild<QWidget*>("ebSearchText")->setProperty("text", QString::fromStdString(word));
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

        const Clock::time_point grepStart = Clock::now();
        // Into a file: grep stops at the first match when it writes to /dev/null.
        const std::string command = "grep -n '" + word + "' '" + file + "' > '" + file + ".grep'";
        if (std::system(command.c_str()) != 0)
            std::cerr << "grep failed\n";
        bestGrep = std::min(bestGrep, Seconds(grepStart));
    }
    std::printf("found-instance list for '%s' on %.0f MB (%d lines): panel %.3f s, grep -n %.3f s, ratio %.2f "
                "(the line search alone %.3f s)\n",
                word.c_str(), double(text.size()) / (1 << 20), int(found), best, bestGrep, best / bestGrep, bestSearch);
    return 0;
}
