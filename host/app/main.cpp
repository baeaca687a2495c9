// orvanta-host: the stand-in host application. Loads the module library beside it and the
// modules given with --module, and shows its main window.
//
//   orvanta-host [--module PATH]... [--screenshot PNG] [FILE]...
//
// --screenshot writes a picture of the main window once it is shown, then quits.
#include "MainWindow.h"
#include "ShortCuts.h"

#include "host/core/DocumentKinds.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvanta");
    QApplication::setOrganizationName("Corvane");

    QCommandLineParser options;
    options.setApplicationDescription("The stand-in host of the Norvik text editor module.");
    options.addHelpOption();
    const QCommandLineOption moduleOption("module", "Also load the module library at <path>.", "path");
    const QCommandLineOption screenshotOption("screenshot", "Save a picture of the window to <png> and quit.", "png");
    options.addOption(moduleOption);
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
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &window, [&host] { host.ProcessIdle(); });
    window.show();

    for (const QString& file : options.positionalArguments()) {
        const std::string path = QFileInfo(file).absoluteFilePath().toStdString();
        if (const TRef<IServerDocument> document = host.OpenDocument(host::DocumentKindForFile(path), path))
            host.ShowDocument(document.get());
        else
            std::fprintf(stderr, "orvanta-host: no loaded module opens %s\n", path.c_str());
    }

    if (options.isSet(screenshotOption)) {
        const QString target = options.value(screenshotOption);
        QTimer::singleShot(500, &window, [&window, target] {
            const bool saved = window.grab().save(target);
            if (!saved)
                std::fprintf(stderr, "orvanta-host: cannot write %s\n", qPrintable(target));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
