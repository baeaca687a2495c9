/*
 * Finds help topics in a text file by their context number and shows them in one reused window or
 * as a What's This popup. Both ways first record the request and emit the signal, then look for
 * the content. The window prefers an HTML page beside the help file and falls back to the topic
 * text, while the popup uses the text alone.
 */
#include "platform/os/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QWhatsThis>

namespace os {

namespace {

// The context number of a topic heading "[context] title", or -1 for any other line.
int TopicHeading(const QString& line, QString* title)
{
    if (!line.startsWith('['))
        return -1;
    const qsizetype close = line.indexOf(']');
    bool ok = false;
    // At least one character must stand between the brackets. "[ 12 ] Printing" gives 12 and the
    // title "Printing"; "[note]" fails the conversion and stays ordinary text.
    const int context = close > 1 ? line.mid(1, close - 1).trimmed().toInt(&ok) : -1;
    if (!ok)
        return -1;
    *title = line.mid(close + 1).trimmed();
    return context;
}

QString HtmlPageOf(const QString& helpFile)
{
    const QFileInfo info(helpFile);
    // Only the last suffix is replaced: "a.b.hlp" leads to "a.b.html".
    const QString page = info.path() + '/' + info.completeBaseName() + ".html";
    return QFileInfo::exists(page) ? page : QString();
}

} // namespace

THelpViewer& THelpViewer::Instance()
{
    static THelpViewer viewer;
    return viewer;
}

QString THelpViewer::TopicText(const QString& helpFile, int context)
{
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    bool inTopic = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        QString title;
        const int heading = TopicHeading(line, &title);
        // A negative number in brackets is no heading here, so such a line belongs to the topic's
        // text.
        if (heading >= 0) {
            // The next heading ends the topic, so of two topics with the same context the first is
            // shown.
            if (inTopic)
                break;
            inTopic = heading == context;
            if (inTopic && !title.isEmpty())
                lines << title;
        } else if (inTopic) {
            lines << line;
        }
    }
    return lines.join('\n').trimmed();
}

void THelpViewer::Record(const THelpRequest& request)
{
    // Stored before the signal, so that a receiver which reads LastRequest sees this request.
    FLastRequest = request;
    emit Requested(request);
}

void THelpViewer::ShowContext(const QString& helpFile, int context, QWidget* owner)
{
    Record({THelpRequestKind::Context, helpFile, context, {}});
    // FWindow turns null by itself when the window is closed and deleted or its owner dies. A
    // window that belongs to another owner is replaced.
    if (!FWindow || FWindow->parentWidget() != owner) {
        delete FWindow;
        FWindow = new QTextBrowser(owner);
        // With a parent the browser would be embedded in it; this flag makes it a window of its
        // own.
        FWindow->setWindowFlag(Qt::Window);
        FWindow->setAttribute(Qt::WA_DeleteOnClose);
        FWindow->resize(560, 420);
    }
    FWindow->setWindowTitle(QFileInfo(helpFile).completeBaseName() + " Help");
    const QString page = HtmlPageOf(helpFile);
    if (!page.isEmpty()) {
        QUrl url = QUrl::fromLocalFile(page);
        url.setFragment(QString::number(context));
        FWindow->setSource(url);
    } else {
        const QString text = TopicText(helpFile, context);
        FWindow->setPlainText(text.isEmpty() ? QStringLiteral("No help topic is available.") : text);
    }
    FWindow->show();
    FWindow->raise();
}

void THelpViewer::ShowPopup(const QString& helpFile, int context, QPoint position, QWidget* owner)
{
    Record({THelpRequestKind::Popup, helpFile, context, position});
    const QString text = TopicText(helpFile, context);
    QWhatsThis::showText(position, text.isEmpty() ? QStringLiteral("No help topic is available.") : text,
                         owner);
}

} // namespace os
