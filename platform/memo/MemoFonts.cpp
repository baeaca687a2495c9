/*
 * Maps a requested font family to one the system can draw and keeps each answer in a static map,
 * so a family installed later does not change the result for a name already asked.
 */
#include "platform/memo/MemoFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <map>

namespace memo {

std::string DrawnFontFamily(const std::string& family)
{
    static std::map<std::string, std::string> resolved;  // the font database is slow to ask
    const auto found = resolved.find(family);
    if (found != resolved.end())
        return found->second;
    const std::string drawn = QFontDatabase::hasFamily(QString::fromStdString(family))
        ? family
        : QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().toStdString();
    resolved.emplace(family, drawn);
    return drawn;
}

} // namespace memo
