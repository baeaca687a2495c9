// Documents of the real module opened and closed in one process through the host core, and
// what memory they leave. The resident memory is read at two starts, so that no growth hides
// behind a late one: before the first document, and after one document opened and closed
// (what a process loads once: fonts, the language table, Qt's plug-ins). Then:
//   - COUNT documents opened and closed one after another;
//   - COUNT documents open at once: what each costs;
//   - the same closed, and another COUNT opened at once and closed: whether rounds add up;
//   - documents of an empty text open at once: the fixed cost of a document (its forms and
//     views), and so what a document costs per byte of its text beyond it.
// Events run after each open and each close, as the host's event loop does between commands.
//   documents_bench [FILE] [COUNT]   (default: the shipped C sample, 1000)
#include "bench/BenchSupport.h"
#include "host/core/Host.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::ResidentKilobytes;

// What the process holds now: its resident memory, the heap in use (in the allocator's
// arenas and in blocks of their own), its widgets and the objects under the application.
struct TState {
    long Resident = 0, Allocated = 0;
    int Widgets = 0, Objects = 0;
};

TState StateNow()
{
    const struct mallinfo2 heap = mallinfo2();
    return {ResidentKilobytes(), long((heap.uordblks + heap.hblkhd) / 1024), int(QApplication::allWidgets().size()),
            int(qApp->findChildren<QObject*>().size())};
}

using TNames = std::vector<std::string>;

class TDocuments {
public:
    TDocuments(const std::string& file, int count) : FFile(file), FCopies(Links(file, "copy", count))
    {
        QFile empty(FFolder.filePath("empty.c"));
        empty.open(QIODevice::WriteOnly);
        FEmpties = Links(empty.fileName().toStdString(), "empty", EmptyCount);
    }
    // Enough documents of an empty text that their resident memory tells the fixed cost of one.
    static constexpr int EmptyCount = 100;
    const TNames& Copies() const { return FCopies; }
    const TNames& Empties() const { return FEmpties; }
    bool Load() { return FHost.LoadModule(NORVIK_BIN_DIR "/Norvik.so"); }
    // Runs what the last command posted, as the host's event loop does after it, ending with
    // the host's idle call.
    void RunEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FHost.ProcessIdle();
    }
    int LeftInModule() const { return FHost.Modules()[0]->Module->GetDocumentCount(); }

    void OpenAndCloseOne() { Close(Open(FFile)); }
    // Opens every file; answers the state with all of them open.
    TState OpenAll(const TNames& names)
    {
        for (const std::string& name : names)
            FOpen.push_back(Open(name));
        return StateNow();
    }
    void CloseAll()
    {
        for (TRef<IServerDocument>& document : FOpen)
            Close(std::move(document));
        FOpen.clear();
    }
    void OpenAndCloseEach()
    {
        for (const std::string& name : FCopies)
            Close(Open(name));
    }

private:
    // Each document its own file name: the host shows an open file again instead of opening
    // it twice.
    TNames Links(const std::string& file, const QString& prefix, int count) const
    {
        TNames names;
        for (int i = 0; i < count; ++i) {
            names.push_back(FFolder.filePath(QString("%1%2.c").arg(prefix).arg(i)).toStdString());
            QFile::link(QFileInfo(QString::fromStdString(file)).absoluteFilePath(), QString::fromStdString(names.back()));
        }
        return names;
    }
    TRef<IServerDocument> Open(const std::string& name)
    {
        TRef<IServerDocument> document = FHost.OpenDocument("Text", name);
        RunEvents();
        return document;
    }
    void Close(TRef<IServerDocument> document)
    {
        FHost.CloseDocument(document.get());
        document = nullptr;
        RunEvents();
    }

    QTemporaryDir FFolder;
    std::string FFile;
    TNames FCopies, FEmpties;
    host::THost FHost;
    std::vector<TRef<IServerDocument>> FOpen;
};

void PrintAgainstStarts(const char* what, long resident, long beforeFirst, long afterOne)
{
    std::printf("  %-34s %8ld kB  %6.1f %% of after one, %6.1f %% of before the first\n", what, resident,
                100.0 * double(resident) / double(afterOne), 100.0 * double(resident) / double(beforeFirst));
}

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

    TDocuments documents(file, count);
    if (!documents.Load())
        return 1;
    documents.RunEvents();
    const long beforeFirst = ResidentKilobytes();
    documents.OpenAndCloseOne();
    const TState afterOne = StateNow();
    documents.OpenAndCloseEach();
    const TState closedEach = StateNow();
    const TState open = documents.OpenAll(documents.Copies());
    documents.CloseAll();
    const TState closed = StateNow();
    documents.OpenAll(documents.Copies());
    documents.CloseAll();
    const TState closedAgain = StateNow();
    const TState emptyOpen = documents.OpenAll(documents.Empties());
    documents.CloseAll();
    const TState end = StateNow();

    // The costs from the heap in use, which counts what the documents hold whatever pages of
    // the heap were resident before.
    const double perDocument = double(open.Allocated - afterOne.Allocated) / count;
    const double fixed = double(emptyOpen.Allocated - closedAgain.Allocated) / TDocuments::EmptyCount;
    std::printf("%d documents of %.1f kB text\n", count, textKilobytes);
    std::printf("  %-34s %8ld kB\n", "before the first document", beforeFirst);
    std::printf("  %-34s %8ld kB\n", "after one opened and closed", afterOne.Resident);
    PrintAgainstStarts("after as many, one after another", closedEach.Resident, beforeFirst, afterOne.Resident);
    std::printf("  %-34s %8ld kB  each %.1f kB resident, %.1f kB of heap\n",
                (std::to_string(count) + " open at once").c_str(), open.Resident,
                double(open.Resident - afterOne.Resident) / count, perDocument);
    PrintAgainstStarts("after closing them", closed.Resident, beforeFirst, afterOne.Resident);
    PrintAgainstStarts("after as many again, closed", closedAgain.Resident, beforeFirst, afterOne.Resident);
    std::printf("  %-34s %8ld kB  each %.1f kB of heap: the fixed cost of a document\n",
                (std::to_string(TDocuments::EmptyCount) + " empty ones open at once").c_str(), emptyOpen.Resident,
                fixed);
    std::printf("  beyond the fixed cost, a document costs %.3f times its text\n",
                (perDocument - fixed) / textKilobytes);
    std::printf("  heap in use: %ld kB after one, %ld kB after one after another, %ld kB and %ld kB after closing\n",
                afterOne.Allocated, closedEach.Allocated, closed.Allocated, closedAgain.Allocated);
    std::printf("  left at the end: %d documents in the module; widgets %d (%d after one), objects under the "
                "application %d (%d after one)\n",
                documents.LeftInModule(), end.Widgets, afterOne.Widgets, end.Objects, afterOne.Objects);
    return 0;
}
