/*
 * Holds one module's list of filter expressions in memory, filling it from profile text on
 * construction and writing it out on destruction. Loading goes from LoadFile through LoadText,
 * which picks one of two formats, and both append through AddExpression, where empty texts and
 * entries past the limit are dropped. EncodeExpression and DecodeExpression form a pair that keeps
 * a multi-line expression on one stored line. Index 0 is the fixed entry, so it is neither saved
 * nor moved, and the stored key numbers are the list index plus one. Loading reads only files; the
 * registry copy is just written.
 */
#include "host_runtime/Rt_RecentExpressions.h"

#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "platform/os/PrivateProfile.h"
#include "platform/text/TextHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <map>

namespace rt {
namespace {

constexpr std::string_view ExpressionKey = "RecentExpression";
constexpr std::string_view DescriptionKey = "RecentDescription";
constexpr char CountKey[] = "RecentExpressionCount";
constexpr char FormatKey[] = "NewFileFormat";
constexpr char EncodingKey[] = "ExpressionEncoding";
constexpr char UnambiguousEncoding[] = "2";

// Saving passes the list index plus one, and loading passes back the number found in the key.
std::string Key(std::string_view name, int32_t position)
{
    return std::string(name) + IntegerToText(position);
}

// The position of a key "RecentExpression<n>" with n written as IntegerToText writes it.
std::optional<int32_t> ExpressionPosition(std::string_view key)
{
    // The strict size test leaves at least one character after the prefix, so front() below has
    // something to read.
    if (key.size() <= ExpressionKey.size()
        || !text::SameIgnoringAsciiCase(key.substr(0, ExpressionKey.size()), ExpressionKey))
        return std::nullopt;
    const std::string_view digits = key.substr(ExpressionKey.size());
    // Nine digits at most keep the sum below within int32_t. Refusing a leading zero gives each
    // position a single spelling, and the digit test also turns away "RecentExpressionCount",
    // which shares the prefix.
    if (digits.size() > 9 || digits.front() == '0'
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t position = 0;
    for (char c : digits)
        position = position * 10 + (c - '0');
    return position;
}

// A description stays on its one line.
std::string OneLine(std::string_view text)
{
    std::string line(text);
    // Each character is replaced singly, so a CR LF pair becomes two blanks.
    std::replace_if(line.begin(), line.end(),
                    [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return line;
}

QString RegistryText(std::string_view text)
{
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

} // namespace

// Works left to right, looking one character past each line break. "a", an empty line and "b"
// become "a|;|b"; without the ";" the result "a||b" would read back as the text "a|b".
std::string EncodeExpression(std::string_view expression)
{
    std::string encoded;
    encoded.reserve(expression.size());
    for (std::size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (c == '|') {
            encoded += "||";
            continue;
        }
        if (c != '\r' && c != '\n') {
            encoded += c;
            continue;
        }
        // CR LF counts as one break, so the LF is skipped before the following character is
        // examined.
        if (c == '\r' && i + 1 < expression.size() && expression[i + 1] == '\n')
            ++i;
        const char next = i + 1 < expression.size() ? expression[i + 1] : '\0';
        encoded += next == '|' || next == ';' || next == '\r' || next == '\n' ? "|;" : "|";
    }
    return encoded;
}

// Bars are paired from the left, so "|||" gives a "|" and then a line break. "a|;b" gives "a", a
// break and "b" in the unambiguous encoding, but keeps the ";" in the original one, where it is
// ordinary text.
std::string DecodeExpression(std::string_view encoded, TExpressionEncoding encoding)
{
    std::string expression;
    expression.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '|') {
            expression += encoded[i];
            continue;
        }
        const char next = i + 1 < encoded.size() ? encoded[i + 1] : '\0';
        if (next == '|') {
            expression += '|';
            ++i;
            continue;
        }
        if (next == ';' && encoding == TExpressionEncoding::Unambiguous)
            ++i;
        expression += "\r\n";
    }
    return expression;
}

TRecentExpressionList::TRecentExpressionList(std::string moduleName)
    : FModuleName(std::move(moduleName))
{
    // Pushed directly because AddExpression would refuse its empty expression. It must come before
    // any loading, since the other methods treat index 0 as the fixed entry.
    FEntries.push_back({"", "(All)", 1});
    const std::string userFile = UserFileName();
    // Existence alone decides: a user's file that holds no expressions still keeps the example
    // file from being loaded.
    if (!userFile.empty() && QFile::exists(QFile::decodeName(userFile.c_str())))
        LoadFile(userFile);
    else
        LoadFile(ExampleFileName());
}

// Adding, moving and deleting change only memory, so without an earlier Save this is where they
// reach storage.
TRecentExpressionList::~TRecentExpressionList() { Save(); }

std::string TRecentExpressionList::SectionName() const
{
    return "Recent " + FModuleName + " Filter Expressions";
}

std::string TRecentExpressionList::UserFileName() const
{
    const std::string folder = GetMakerSettingsFolder();
    // An empty result means there is no user file: the constructor then turns to the example file
    // and SaveToUserFile returns false.
    return folder.empty() ? std::string() : folder + "/" + FModuleName + "RecentFilters.Txt";
}

std::string TRecentExpressionList::ExampleFileName() const
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()
        + "/System/Example" + FModuleName + "Filters.Txt";
}

const TRecentExpression* TRecentExpressionList::GetExpression(int32_t index) const
{
    // The pointer refers into the vector, so do not keep it across a call that adds, moves or
    // deletes entries.
    return index >= 0 && index < Count() ? &FEntries[std::size_t(index)] : nullptr;
}

void TRecentExpressionList::AddExpression(std::string_view expression,
                                          std::string_view description)
{
    // The limit includes the fixed entry, leaving room for 99 others. Duplicates are kept, and
    // listeners are not told.
    if (!expression.empty() && Count() < MaxCount)
        FEntries.push_back({std::string(expression), std::string(description), 0});
}

void TRecentExpressionList::MoveExpression(int32_t from, int32_t to)
{
    if (from == to || from < 1 || to < 1 || from >= Count() || to >= Count())
        return;
    TRecentExpression entry = std::move(FEntries[std::size_t(from)]);
    FEntries.erase(FEntries.begin() + from);
    // After the erase, inserting at "to" gives the entry exactly that final index in both
    // directions: moving 1 to 3 in (All), A, B, C gives (All), B, C, A.
    FEntries.insert(FEntries.begin() + to, std::move(entry));
    // Iterates over a copy, so a listener may register or unregister during the call without
    // disturbing the loop.
    for (TRecentExpressionListener* listener : std::vector(FListeners))
        listener->RecentExpressionsChanged(*this);
}

void TRecentExpressionList::DeleteExpression(int32_t index)
{
    if (index >= 1 && index < Count())
        FEntries.erase(FEntries.begin() + index);
}

void TRecentExpressionList::AddListener(TRecentExpressionListener* listener)
{
    // The pointer is not owned, and a listener added twice is called twice until RemoveListener
    // drops both registrations.
    FListeners.push_back(listener);
}

void TRecentExpressionList::RemoveListener(TRecentExpressionListener* listener)
{
    std::erase(FListeners, listener);
}

void TRecentExpressionList::LoadFile(const std::string& path)
{
    if (path.empty())
        return;
    if (const std::optional<std::string> text = os::ReadProfileFile(path))
        LoadText(*text);
}

void TRecentExpressionList::LoadText(std::string_view text)
{
    const os::TPrivateProfile file = os::TPrivateProfile::Parse(text);
    // Text without the section or its format mark is read as the old format. Either way the
    // entries are appended to those already present.
    if (text::SameIgnoringAsciiCase(file.Value(SectionName(), FormatKey).value_or(""), "True"))
        LoadCurrentFormat(file);
    else
        LoadOldFormat(text);
}

void TRecentExpressionList::LoadCurrentFormat(const os::TPrivateProfile& file)
{
    const std::string section = SectionName();
    // A section without the encoding key counts as original, so a ";" after a bar in it stays
    // text.
    const TExpressionEncoding encoding =
        file.Value(section, EncodingKey) == UnambiguousEncoding ? TExpressionEncoding::Unambiguous
                                                                : TExpressionEncoding::Original;
    int32_t count = 0;
    if (!TextToInteger(file.Value(section, CountKey).value_or(""), count))
        count = 0;
    // The keys 1 to count that the section holds, in the order of their numbers.
    std::map<int32_t, std::string> expressions;
    // Walking the keys present, rather than counting up to the stored number, tolerates gaps and
    // keeps a huge count from costing time. The map puts 10 after 9 whatever the order in the
    // file.
    for (const std::string& key : file.Keys(section))
        if (const std::optional<int32_t> position = ExpressionPosition(key); position && *position <= count)
            // A key listed may still have no value to read (a repeated key, say).
            if (std::optional<std::string> value = file.Value(section, key))
                expressions.emplace(*position, std::move(*value));
    for (const auto& [position, encoded] : expressions) {
        const std::string expression = DecodeExpression(encoded, encoding);
        if (!expression.empty())
            AddExpression(expression, file.Value(section, Key(DescriptionKey, position)).value_or(""));
    }
}

void TRecentExpressionList::LoadOldFormat(std::string_view text)
{
    std::string block;
    for (std::string_view line : os::SplitLines(text)) {
        // Empty lines separate expressions: the lines "A", "B", "" yield one entry of two lines,
        // and further empty lines add nothing.
        if (!line.empty()) {
            if (!block.empty())
                block += "\r\n";
            block += line;
        } else if (!block.empty()) {
            AddExpression(block, "");
            block.clear();
        }
    }
}

bool TRecentExpressionList::Save() const
{
    // Both copies are written, whatever becomes of the first.
    const bool inRegistry = SaveToRegistry();
    // The file is written in the left operand, so a failed registry write cannot skip it.
    return SaveToUserFile() && inRegistry;
}

bool TRecentExpressionList::SaveToRegistry() const
{
    QSettings registry(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                       QStringLiteral("Orvanta"));
    const QString group = RegistryText(SectionName());
    // Clears the whole group first; otherwise a shortened list would leave its former
    // higher-numbered keys behind.
    registry.remove(group);
    registry.beginGroup(group);
    registry.setValue(FormatKey, QStringLiteral("True"));
    registry.setValue(CountKey, RegistryText(IntegerToText(Count())));
    registry.setValue(EncodingKey, QString::fromLatin1(UnambiguousEncoding));
    // With three entries the count is 3 and the keys written are 2 and 3; number 1 belongs to the
    // fixed entry and gets no key.
    for (int32_t p = 1; p < Count(); ++p) {
        const TRecentExpression& entry = FEntries[std::size_t(p)];
        registry.setValue(RegistryText(Key(ExpressionKey, p + 1)),
                          RegistryText(EncodeExpression(entry.Expression)));
        registry.setValue(RegistryText(Key(DescriptionKey, p + 1)), RegistryText(entry.Description));
    }
    registry.endGroup();
    // Flushes the pending values so that the status below reflects the actual write.
    registry.sync();
    return registry.status() == QSettings::NoError;
}

bool TRecentExpressionList::SaveToUserFile() const
{
    const std::string path = UserFileName();
    if (path.empty())
        return false;
    const std::string section = SectionName();
    // Starts from the existing file so that its other sections survive; only this module's section
    // is replaced.
    os::TPrivateProfile file = os::TPrivateProfile::Load(path);
    file.EraseSection(section);
    bool stored = file.SetValue(section, FormatKey, "True")
        && file.SetValue(section, CountKey, IntegerToText(Count()))
        && file.SetValue(section, EncodingKey, UnambiguousEncoding);
    for (int32_t p = 1; p < Count(); ++p) {
        const TRecentExpression& entry = FEntries[std::size_t(p)];
        // "stored" stands last so that an earlier failure does not stop later entries from being
        // set. The description has no encoding of its own, hence OneLine.
        stored = file.SetValue(section, Key(ExpressionKey, p + 1), EncodeExpression(entry.Expression))
            && file.SetValue(section, Key(DescriptionKey, p + 1), OneLine(entry.Description))
            && stored;
    }
    return file.Save(path) && stored;
}

} // namespace rt
