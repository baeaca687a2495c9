// The whole-process peer of the host: a plain QScintilla program that opens a file with the
// C++ lexer (undo collection off while it loads), optionally goes to a line, draws the
// window and, with --screenshot, saves the same kind of picture as orvanta-host and quits;
// without it, it stays open for typing, as the host does.
//   plain-editor FILE [--line N] [--screenshot PNG]
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption lineOption("line", "Caret on line <n>.", "n");
    const QCommandLineOption screenshotOption("screenshot", "Picture to <png>, then quit.", "png");
    options.addOption(lineOption);
    options.addOption(screenshotOption);
    options.process(application);
    if (options.positionalArguments().size() != 1)
        return 2;

    QFile file(options.positionalArguments().front());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QsciScintilla editor;
    editor.resize(1100, 720);
    QsciLexerCPP lexer;
    editor.setLexer(&lexer);
    editor.setUtf8(true);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    const QByteArray bytes = file.readAll();
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                         bytes.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    if (options.isSet(lineOption)) {
        const int line = options.value(lineOption).toInt() - 1;
        editor.setCursorPosition(line, 0);
        editor.ensureLineVisible(line);
    }
    editor.show();
    if (options.isSet(screenshotOption)) {
        const QString target = options.value(screenshotOption);
        QTimer::singleShot(0, &editor, [&editor, target] {
            QApplication::processEvents();
            QApplication::exit(editor.grab().save(target) ? 0 : 1);
        });
    }
    return QApplication::exec();
}
