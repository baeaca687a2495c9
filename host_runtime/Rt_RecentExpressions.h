#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace os {
class TPrivateProfile;
}

// The module's history of recently used filter expressions: up to 100 entries, the first
// of which is the fixed entry "(All)". It is kept in the user's file
// "<maker folder>/<module>RecentFilters.Txt" (filled the first time from the host's
// "System/Example<module>Filters.Txt") and copied into the user's registry.
namespace rt {

struct TRecentExpression {
    std::string Expression;  // possibly several lines, separated by CR LF
    std::string Description;
    uint8_t Fixed = 0;       // set only on the first entry
};

class TRecentExpressionList;

// Told when an entry moved.
class TRecentExpressionListener {
public:
    virtual void RecentExpressionsChanged(TRecentExpressionList& sender) = 0;

protected:
    ~TRecentExpressionListener() = default;
};

// An expression on one line. The original encoding writes every "|" as "||" and every line
// break as a single "|", and reads "||" as "|" and a single "|" as a line break; it cannot
// tell a line break that is followed by "|" or by another line break (an empty line).
// Files that say they use the unambiguous encoding write such a line break (and one
// followed by ";") as "|;", which reads as a line break; every other expression is written
// as the original encoding writes it.
enum class TExpressionEncoding : uint8_t { Original, Unambiguous };

// The unambiguous encoding; any line break (CR LF, LF or CR) reads back as CR LF.
std::string EncodeExpression(std::string_view expression);
std::string DecodeExpression(std::string_view encoded, TExpressionEncoding encoding);

class TRecentExpressionList {
public:
    static constexpr int32_t MaxCount = 100;

    // The list of the named module, loaded from the user's file or else the example file.
    explicit TRecentExpressionList(std::string moduleName);
    // Saves, and then frees every entry.
    ~TRecentExpressionList();
    TRecentExpressionList(const TRecentExpressionList&) = delete;
    TRecentExpressionList& operator=(const TRecentExpressionList&) = delete;

    int32_t Count() const { return int32_t(FEntries.size()); }
    // The entry at the index; none outside the list.
    const TRecentExpression* GetExpression(int32_t index) const;

    // Appends the entry unless the expression is empty; an entry beyond the limit is
    // discarded at once.
    void AddExpression(std::string_view expression, std::string_view description);
    // Moves an entry and tells every listener. The fixed entry neither moves nor is
    // displaced: indexes run from 1 to Count() - 1, others change nothing.
    void MoveExpression(int32_t from, int32_t to);
    // Removes an entry; the fixed entry stays.
    void DeleteExpression(int32_t index);

    void AddListener(TRecentExpressionListener* listener);
    void RemoveListener(TRecentExpressionListener* listener);

    // Adds the expressions of a file in the current or the old format; nothing when the
    // file does not exist.
    void LoadFile(const std::string& path);
    // Adds the expressions of a file's text.
    void LoadText(std::string_view text);
    // Writes the list into the registry copy and then into the user's file; true only
    // when both hold it.
    bool Save() const;

    // Where the list lives.
    std::string SectionName() const;
    std::string UserFileName() const;
    std::string ExampleFileName() const;

private:
    void LoadCurrentFormat(const os::TPrivateProfile& file);
    void LoadOldFormat(std::string_view text);
    bool SaveToRegistry() const;
    bool SaveToUserFile() const;

    std::string FModuleName;
    std::vector<TRecentExpression> FEntries;
    std::vector<TRecentExpressionListener*> FListeners;
};

} // namespace rt
