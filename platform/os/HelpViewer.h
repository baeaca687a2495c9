#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;

// The platform's help viewer over the help file stand-ins. A help file "X.hlp" is a text file
// of topics, each introduced by a line "[context] title" and followed by its text; an HTML
// page "X.html" beside it, when there is one, is what the help window shows, at the anchor
// named after the context.
namespace os {

enum class THelpRequestKind { Context, Popup };

struct THelpRequest {
    THelpRequestKind Kind = THelpRequestKind::Context;
    QString HelpFile;
    int Context = 0;
    QPoint Position;  // of a popup, in global coordinates
};

class THelpViewer : public QObject {
    Q_OBJECT

public:
    static THelpViewer& Instance();

    // Shows the topic of a context in the help window, owned by the given window.
    void ShowContext(const QString& helpFile, int context, QWidget* owner);
    // Shows the text of a context's topic as a popup at a global position.
    void ShowPopup(const QString& helpFile, int context, QPoint position, QWidget* owner);

    // The title and text of a context's topic; empty when the file or the topic is missing.
    static QString TopicText(const QString& helpFile, int context);

    const THelpRequest& LastRequest() const { return FLastRequest; }

signals:
    // Every request, before it is shown.
    void Requested(const os::THelpRequest& request);

private:
    THelpViewer() = default;
    void Record(const THelpRequest& request);

    THelpRequest FLastRequest;
    QPointer<QTextBrowser> FWindow;
};

} // namespace os
