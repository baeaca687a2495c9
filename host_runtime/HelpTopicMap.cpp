/*
 * Turns name=value lines into a list sorted by name without case for binary search, with redirect
 * targets kept apart and referred to by negative values.
 */
#include "host_runtime/HelpTopicMap.h"

#include "host_runtime/TextUtils.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace rt {
namespace {

// Sorting and searching must share this order, or the search would miss names.
int CompareNames(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

void THelpTopicMap::Read(const QString& idFile)
{
    QFile file(idFile);
    if (file.open(QIODevice::ReadOnly))
        Parse(file.readAll());
}

void THelpTopicMap::Parse(const QByteArray& text)
{
    FEntries.clear();
    FRedirects.clear();
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString name = QString::fromUtf8(line.left(equals));
        const QByteArray rest = line.mid(equals + 1);
        const qsizetype comma = rest.indexOf(',');
        int32_t value = 0;
        if (comma >= 0) {
            FRedirects.append(QString::fromUtf8(rest.mid(comma + 1)));
            // Counted after the append: the first redirect gets -1, the second -2, so 0 stays a
            // plain number.
            value = -int32_t(FRedirects.size());
        } else if (!TextToInteger(std::string_view(rest.constData(), rest.size()), value)) {
            value = 0;
        }
        FEntries.emplace_back(name, value);
    }
    // Stable, so that of duplicate names Find answers the one that came first in the file.
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const auto& a, const auto& b) {
        return CompareNames(a.first, b.first) < 0;
    });
}

bool THelpTopicMap::Find(const QString& name, int& value) const
{
    const auto found = std::lower_bound(FEntries.begin(), FEntries.end(), name,
        [](const auto& entry, const QString& key) { return CompareNames(entry.first, key) < 0; });
    // The bound may be a later name than the one asked for; value then stays untouched.
    if (found == FEntries.end() || CompareNames(found->first, name) != 0)
        return false;
    value = found->second;
    return true;
}

} // namespace rt
