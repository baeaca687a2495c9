#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The help id files that the host and the module read alike: beside each help file, the
// context numbers of its topics by name.
namespace rt {

// The names and context numbers of a help id file: lines "name=number" and
// "name=anything,server:topic" (a redirect); other lines are skipped, names have no case.
class THelpTopicMap {
public:
    // Reads the id file; a missing or unreadable file leaves the map empty.
    void Read(const QString& idFile);
    void Parse(const QByteArray& text);
    bool IsEmpty() const { return FEntries.empty(); }

    // The value of a name: a context number (0 or more) or -(redirect index + 1).
    bool Find(const QString& name, int& value) const;
    const QStringList& Redirects() const { return FRedirects; }

private:
    std::vector<std::pair<QString, int>> FEntries;  // sorted by name, without case
    QStringList FRedirects;
};

} // namespace rt
