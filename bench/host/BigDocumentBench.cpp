// A 1 GB text through the real module in one process: opened, scrolled, edited at its end,
// searched from its search panel and saved back, with the time of each step, the peak
// memory per byte of text, and whether the saved file is the old bytes plus the edit.
//   big_document_bench [FILE]   (default: the 105 copies that host_bench --big made)
#include "bench/BenchSupport.h"
#include "host/core/Host.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace bench;

// Whether the file is the original's bytes followed by the tail.
bool IsOriginalPlus(const std::string& saved, const std::string& original, const std::string& tail)
{
    std::ifstream a(saved, std::ios::binary), b(original, std::ios::binary);
    std::string x(1 << 20, '\0'), y(1 << 20, '\0');
    // The last read usually falls short and fails, yet gcount still tells how many bytes came, so
    // the body runs for them too: 1,500,000 bytes go as 1,048,576 and then 451,424.
    while (b.read(y.data(), std::streamsize(y.size())) || b.gcount() > 0) {
        const std::streamsize count = b.gcount();
        // Asks for just as many bytes as the original gave, which keeps both streams at the same
        // offset; a shorter saved file gives a smaller count and fails.
        a.read(x.data(), count);
        if (a.gcount() != count || x.compare(0, std::size_t(count), y, 0, std::size_t(count)) != 0)
            return false;
    }
    // Room for one byte more than the tail, so that anything after it shows: with a tail of 13
    // bytes, a count of 14 means the file is too long.
    std::string rest(tail.size() + 1, '\0');
    a.read(rest.data(), std::streamsize(rest.size()));
    return a.gcount() == std::streamsize(tail.size()) && rest.compare(0, tail.size(), tail) == 0;
}

// Searches all widgets of the application, so the caller needs no path to the panel; a widget with
// the name but another type is passed over, and no match gives null.
template <typename T>
T* Named(const char* name)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == name)
            if (auto* found = qobject_cast<T*>(widget))
                return found;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is constructed, because that is when Qt picks its platform
    // plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Declared before the host, so the folder is removed after the host is gone. QTemporaryDir
    // makes just the last folder of the path: bench-host must exist, as it does once host_bench
    // has run.
    QTemporaryDir folder(NORVIK_BIN_DIR "/bench-host/big-XXXXXX");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("config")));
    const std::string original = argc > 1 ? argv[1] : NORVIK_BIN_DIR "/bench-host/copies-105-sqlite3.c";
    const std::string work = folder.filePath("big.c").toStdString();
    // The edit and the save go to a copy, which leaves the original to compare with at the end.
    if (!QFile::copy(QString::fromStdString(original), QString::fromStdString(work))) {
        std::fprintf(stderr, "cannot copy %s (run host_bench --big first)\n", original.c_str());
        return 1;
    }
    const double bytes = double(QFile(QString::fromStdString(work)).size());

    host::THost host;
    if (!host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"))
        return 1;
    auto start = Clock::now();
    const TRef<IServerDocument> document = host.OpenDocument("Text", work);
    const TRef<ITextEditorCommands> commands = QueryRef<ITextEditorCommands>(document);
    std::printf("open          %6.2f s  (%.0f MB)\n", Seconds(start), bytes / 1048576.0);

    start = Clock::now();
    for (int i = 0; i < 200; ++i)
        commands->CaretPageDown(nullptr, 0);
    for (int i = 0; i < 200; ++i)
        commands->ScrollDown(nullptr, 0);
    std::printf("scroll        %6.2f s  (200 pages, 200 lines)\n", Seconds(start));

    start = Clock::now();
    commands->CaretDocumentEnd(nullptr, 0);
    std::printf("to the end    %6.2f s\n", Seconds(start));

    start = Clock::now();
    const std::string tail = "/* the end */";
    std::string text = tail;
    // The length passed counts the terminating null: 14 for the 13 characters.
    commands->InsertText(text.data(), int32_t(text.size() + 1));
    std::printf("edit at end   %6.2f s\n", Seconds(start));

    start = Clock::now();
    // The clock already runs here, so whatever the field does when its text changes counts as
    // search time.
    Named<QLineEdit>("ebSearchText")->setText("sqlite3_sourceid");
    const TRef<IServerDocumentView> view = host::MainViewOf(document.get());
    char parameters[256] = "";
    host.RunProcess("TextEdit:UpdateFoundInstanceList", parameters, sizeof parameters, view.get());
    const int found = Named<QListView>("lbFoundInstanceList")->model()->rowCount();
    std::printf("panel search  %6.2f s  (%d lines found)\n", Seconds(start), found);

    start = Clock::now();
    document->SaveDocument("");
    std::printf("save          %6.2f s\n", Seconds(start));
    // The peak is that of the whole process so far, libraries included, read before the comparison
    // below adds its buffers.
    std::printf("peak          %6.2f bytes per byte of text\n", double(PeakKilobytes()) * 1024.0 / bytes);
    host.CloseDocument(document.get());
    const bool same = IsOriginalPlus(work, original, tail);
    std::printf("saved file    %s\n", same ? "the old bytes plus the edit, byte for byte" : "DIFFERS");
    return same ? 0 : 1;
}
