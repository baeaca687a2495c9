// 1,000 documents of the real module opened and closed in one process through the host core:
// the resident memory before, with all of them open and after they are closed, the cost of
// an open document beyond its text, and whether every document went away.
//   documents_bench [FILE] [COUNT]   (default: the shipped C sample, 1000)
#include "bench/BenchSupport.h"
#include "host/core/Host.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::ResidentKilobytes;

// Runs what the forms posted, as the host's event loop would, and gives back what the
// allocator keeps, so that the resident figure shows what is in use.
long SettledKilobytes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return ResidentKilobytes();
}

// What the program holds allocated now, in kB: the resident figure less what the allocator
// keeps free in between.
long AllocatedKilobytes() { return long(mallinfo2().uordblks / 1024); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const std::string file = argc > 1 ? argv[1] : NORVIK_BIN_DIR "/Samples/WordCount.c";
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const double textKilobytes = double(QFileInfo(QString::fromStdString(file)).size()) / 1024.0;

    // Each document its own file: the host shows an open file again instead of opening it twice.
    std::vector<std::string> copies;
    for (int i = 0; i < count; ++i) {
        copies.push_back(config.filePath(QString("copy%1.c").arg(i)).toStdString());
        QFile::copy(QString::fromStdString(file), QString::fromStdString(copies.back()));
    }

    host::THost host;
    if (!host.LoadModule(NORVIK_BIN_DIR "/Norvik.so"))
        return 1;
    // One document first, so that what every process loads once is not counted.
    host.CloseDocument(host.OpenDocument("Text", file).get());
    const long start = SettledKilobytes();
    const long startAllocated = AllocatedKilobytes();
    std::vector<TRef<IServerDocument>> documents;
    for (int i = 0; i < count; ++i)
        documents.push_back(host.OpenDocument("Text", copies[std::size_t(i)]));
    const long open = SettledKilobytes();
    for (const TRef<IServerDocument>& document : documents)
        host.CloseDocument(document.get());
    documents.clear();
    const long closed = SettledKilobytes();
    const long closedAllocated = AllocatedKilobytes();

    const double perDocument = double(open - start) / count;
    std::printf("%d documents of %.1f kB text: resident %ld kB before, %ld kB open, %ld kB closed\n",
                count, textKilobytes, start, open, closed);
    std::printf("  each open document: %.1f kB (%.1f kB beyond twice its text)\n", perDocument,
                perDocument - 2 * textKilobytes);
    std::printf("  after closing: %.1f %% of the start; documents left in the module: %d\n",
                100.0 * double(closed) / double(start), host.Modules()[0]->Module->GetDocumentCount());
    std::printf("  allocated: %ld kB before, %ld kB after closing\n", startAllocated, closedAllocated);
    return 0;
}
