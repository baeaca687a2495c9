#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The host's session: the documents that were open, each with its caret line, the one in
// front, the window's size and place, and the width of the search panel. Kept among the
// host's own settings (the keys "Host/Session/..."), and reopened at the next start unless
// the preference "Host/ReopenSession" is off or files are named on the command line.
namespace host {

struct TSessionDocument {
    QString Path;
    int Line = 1;  // of the caret, 1-based

    bool operator==(const TSessionDocument&) const = default;
};

struct TSession {
    std::vector<TSessionDocument> Documents;
    int Current = -1;  // index of the document in front
    QByteArray Geometry;  // of the window, as the window saves it
    int PanelWidth = 0;

    bool operator==(const TSession&) const = default;
};

void SaveSession(const TSession& Session);
TSession LoadSession();

// The preference: whether the next start reopens the session (on unless turned off).
bool ReopensSession();
void SetReopensSession(bool On);

} // namespace host
