// orvanta-host: the stand-in host application. Loads the module library beside it and the
// modules given with --module, and shows its main window.
//
//   orvanta-host [--module PATH]... [--line N] [--screenshot PNG] [--dump-text-key FOLDER] [FILE]...
//
// --line puts the caret of the last file given on line N (1-based); --screenshot writes a
// picture of the main window once it is shown, then quits; --dump-text-key is the test
// harnesses' route to the shown text (TTextDump). Without files, the documents of the last
// session open again (File > Reopen Files at Start turns that off).
#include "MainWindow.h"
#include "MenuCommands.h"
#include "NewDocumentRecovery.h"
#include "TextDump.h"
#include "platform/os/AtomicFile.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails (and the save says so) instead of ending the
    // program with every unsaved document.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvanta");
    QApplication::setOrganizationName("Corvane");

    QCommandLineParser options;
    options.setApplicationDescription("The stand-in host of the Norvik text editor module.");
    options.addHelpOption();
    const QCommandLineOption moduleOption("module", "Also load the module library at <path>.", "path");
    const QCommandLineOption screenshotOption("screenshot", "Save a picture of the window to <png> and quit.", "png");
    const QCommandLineOption lineOption("line", "Put the caret of the last file on line <n>.", "n");
    const QCommandLineOption dumpOption("dump-text-key", "For test harnesses: Ctrl+Alt+Shift+F12 writes the shown text to <folder>/dump-<n>.", "folder");
    options.addOption(moduleOption);
    options.addOption(dumpOption);
    options.addOption(lineOption);
    options.addOption(screenshotOption);
    options.addPositionalArgument("files", "Files to open.", "[file...]");
    options.process(application);

    host::THost host;
    host::AddTextEditShortCuts(host.UIServices());
    QStringList modules{QDir(QApplication::applicationDirPath()).filePath("Norvik.so")};
    modules += options.values(moduleOption);
    QStringList loaded, failed;
    for (const QString& path : modules) {
        std::string error;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (host.LoadModule(absolute.toStdString(), &error)) {
            loaded += QString("%1 (%2)").arg(QString::fromUtf8(host.Modules().back()->Module->GetModuleName()), absolute);
        } else {
            failed += QString::fromStdString(error);
            std::fprintf(stderr, "orvanta-host: %s\n", error.c_str());
        }
    }

    host::TMainWindow window(host);
    window.SetLoadReport(loaded, failed);
    if (options.isSet(dumpOption))
        application.installEventFilter(new host::TTextDump(window, options.value(dumpOption)));
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &window, [&host] { host.ProcessIdle(); });
    window.show();

    if (options.isSet(screenshotOption)) {
        const QString target = options.value(screenshotOption);
        // Once what the opening posted is done: drawn as a person would first see it.
        QTimer::singleShot(0, &window, [&window, target] {
            QApplication::processEvents();
            // The texts set while those ran ask for a new layout; lay out before the grab.
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Encoded whole, then written: a write that fails (a full disk) is told, never a
            // picture cut short.
            QByteArray picture;
            QBuffer buffer(&picture);
            const bool saved = buffer.open(QIODevice::WriteOnly)
                && window.grab().save(&buffer, QFileInfo(target).suffix().toLatin1().constData())
                && os::WriteFileAtomically(target, std::string_view(picture.constData(), std::size_t(picture.size())));
            if (!saved)
                std::fprintf(stderr, "orvanta-host: cannot write %s\n", qPrintable(target));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    const QStringList files = options.positionalArguments();
    // Files named on the command line open instead of the last session.
    if (files.isEmpty() && host::ReopensSession())
        window.RestoreSession(host::LoadSession());
    bool lineGiven = false;
    const int line = options.value(lineOption).toInt(&lineGiven);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const bool last = i + 1 == files.size();
        window.OpenPath(files[i], last && lineGiven ? std::optional<int>(line) : std::nullopt);
    }
    QTimer::singleShot(0, &window, [&host, &window] { host::OfferNewDocumentRecovery(host, &window); });

    return QApplication::exec();
}
