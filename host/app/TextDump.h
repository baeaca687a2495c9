#pragma once

#include <QObject>
#include <QString>

namespace host {

class TMainWindow;

// A route for test harnesses (orvanta-host --dump-text-key FOLDER): Ctrl+Alt+Shift+F12
// writes the shown document's text to FOLDER/dump-<n> (n = 1, 2, ...), as a copy that leaves
// the document, its undo and its state as they were. Keys are handled in order, so the
// dump holds the text after every key typed before it. Ctrl+Alt+Shift+F11 only writes an
// empty FOLDER/sync-<n>: the keys before it are done.
class TTextDump : public QObject {
public:
    TTextDump(TMainWindow& Window, QString Folder);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMainWindow& FWindow;
    QString FFolder;
    int FCount = 0, FSyncs = 0;
};

} // namespace host
