/*
 * Stores the session in the application's QSettings and reads it back, with the reopening
 * preference under a key of its own. Loading repairs what it reads, so callers get caret lines of
 * at least 1, a panel width of at least 0 and an index that is -1 or within the list.
 */
#include "host/app/Session.h"

#include <QSettings>

namespace host {

namespace {

const char* const DocumentsKey = "Host/Session/Documents";
const char* const CurrentKey = "Host/Session/Current";
const char* const GeometryKey = "Host/Session/Geometry";
const char* const PanelWidthKey = "Host/Session/PanelWidth";
const char* const ReopenKey = "Host/ReopenSession";

} // namespace

void SaveSession(const TSession& Session)
{
    QSettings settings;
    // The size is given so that an empty list is stored as 0 and entries left by a longer list are
    // not read back.
    settings.beginWriteArray(DocumentsKey, int(Session.Documents.size()));
    for (int i = 0; i < int(Session.Documents.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("Path", Session.Documents[std::size_t(i)].Path);
        settings.setValue("Line", Session.Documents[std::size_t(i)].Line);
    }
    settings.endArray();
    settings.setValue(CurrentKey, Session.Current);
    settings.setValue(GeometryKey, Session.Geometry);
    settings.setValue(PanelWidthKey, Session.PanelWidth);
}

TSession LoadSession()
{
    QSettings settings;
    TSession session;
    const int count = settings.beginReadArray(DocumentsKey);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString path = settings.value("Path").toString();
        if (!path.isEmpty())
            session.Documents.push_back({path, std::max(1, settings.value("Line", 1).toInt())});
    }
    settings.endArray();
    session.Current = settings.value(CurrentKey, -1).toInt();
    // Checked after the documents are read, since their count sets the range: with three, 0 to 2
    // stay and 3 becomes -1.
    if (session.Current < -1 || session.Current >= int(session.Documents.size()))
        session.Current = -1;
    session.Geometry = settings.value(GeometryKey).toByteArray();
    session.PanelWidth = std::max(0, settings.value(PanelWidthKey, 0).toInt());
    return session;
}

bool ReopensSession() { return QSettings().value(ReopenKey, true).toBool(); }
void SetReopensSession(bool On) { QSettings().setValue(ReopenKey, On); }

} // namespace host
