// Find and replace in a text: the search dialogs, the next match in the search scope,
// replacing with a prompt, and the line search from a position.
#include "platform/memo/MemoSource.h"

#include "platform/memo/MemoDialogs.h"
#include "platform/memo/MemoUndoGroup.h"

#include <Qsci/qsciscintillabase.h>

#include <QDialog>
#include <QMessageBox>

#include <algorithm>
#include <array>
#include <cstring>

namespace memo {

using Sci = QsciScintillaBase;

// ---- search ---------------------------------------------------------------------------

int TMemoSource::SearchFlags(const TSearchOptions& options) const
{
    // SCFIND_CXX11REGEX only picks the regular expression engine and matters only together with
    // SCFIND_REGEXP.
    return (options.CaseSensitive ? Sci::SCFIND_MATCHCASE : 0) | (options.WholeWordsOnly ? Sci::SCFIND_WHOLEWORD : 0)
        | (options.RegularExpr ? Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX : 0);
}

// Searches [from, to), backwards when to < from, with Scintilla's engine.
bool TMemoSource::SearchRange(const TSearchOptions& options, int64_t from, int64_t to, int64_t& matchStart,
                              int64_t& matchEnd) const
{
    if (options.TextToFind.empty())
        return false;
    Send(Sci::SCI_SETSEARCHFLAGS, SearchFlags(options));
    Send(Sci::SCI_SETTARGETRANGE, long(from), long(to));
    // Any negative result counts as no match, and the output arguments then keep their values.
    const long found = Editor()->SendScintilla(Sci::SCI_SEARCHINTARGET, options.TextToFind.size(),
                                                options.TextToFind.c_str());
    if (found < 0)
        return false;
    matchStart = found;
    // Read back from the engine, because the length of a regular expression match has nothing to
    // do with that of the pattern.
    matchEnd = Send(Sci::SCI_GETTARGETEND);
    return true;
}

// The first match of a plain text at or after `from`, letter case folded for ASCII only;
// the text is searched in place.
int64_t TMemoSource::FindPlain(const TSearchOptions& options, int64_t from) const
{
    // Works on bytes throughout, so the result is a document position. The pattern must not be
    // empty: its first and last bytes are read below, and FindFrom turns empty patterns away
    // beforehand.
    const std::string_view bytes = FDocument.Bytes();
    const char* const text = bytes.data();
    const int64_t length = int64_t(bytes.size());
    const std::string& pattern = options.TextToFind;
    const char* const end = text + length;
    // An edge is tested only if the pattern itself has a word character there. "foo" is refused
    // inside "foobar", while "(x" is accepted in "f(x", because its first byte is no word
    // character. The start and end of the text count as word borders.
    auto wholeWord = [&](const char* at) {
        if (!options.WholeWordsOnly)
            return true;
        const bool wordStart = FWordChars[static_cast<unsigned char>(pattern.front())];
        const bool wordEnd = FWordChars[static_cast<unsigned char>(pattern.back())];
        if (wordStart && at > text && FWordChars[static_cast<unsigned char>(at[-1])])
            return false;
        const char* after = at + pattern.size();
        return !(wordEnd && after < end && FWordChars[static_cast<unsigned char>(*after)]);
    };
    const char* at = text + from;
    if (options.CaseSensitive) {
        while (at < end) {
            const void* found = memmem(at, size_t(end - at), pattern.data(), pattern.size());
            if (!found)
                return -1;
            at = static_cast<const char*>(found);
            if (wholeWord(at))
                return at - text;
            // Moves on by one byte, not by the pattern's length, so a match overlapping the
            // refused one is still tried.
            ++at;
        }
        return -1;
    }
    // Boyer-Moore-Horspool with ASCII letters folded
    static const std::array<unsigned char, 256> fold = [] {
        // Built once, on first use. Only A to Z change, as in 65 to 97; bytes from 0x80 up map to
        // themselves, so they must match exactly.
        std::array<unsigned char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[size_t(c)] = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
        return table;
    }();
    const size_t m = pattern.size();
    std::string folded(m, '\0');
    for (size_t i = 0; i < m; ++i)
        folded[i] = char(fold[static_cast<unsigned char>(pattern[i])]);
    std::array<size_t, 256> skip;
    skip.fill(m);
    // How far the window may move, judged by the text byte under its last place. For "abcab" that
    // is 1 for a, 3 for b, 2 for c and 5 for all others. The pattern's last byte is left out, so
    // that no entry becomes 0 and the search always advances.
    for (size_t i = 0; i + 1 < m; ++i)
        skip[static_cast<unsigned char>(folded[i])] = m - 1 - i;
    // The table is indexed with the raw text byte, so a capital needs the distance of its small
    // letter.
    for (int c = 'A'; c <= 'Z'; ++c)
        skip[size_t(c)] = skip[size_t(c - 'A' + 'a')];
    const auto last = static_cast<unsigned char>(folded[m - 1]);
    while (end - at >= ptrdiff_t(m)) {
        const auto tail = static_cast<unsigned char>(at[m - 1]);
        // Compares the last byte first and the others only if it fits. The same shift is used
        // after a mismatch and after a refused whole word.
        if (fold[tail] == last) {
            size_t i = 0;
            while (i + 1 < m && fold[static_cast<unsigned char>(at[i])] == static_cast<unsigned char>(folded[i]))
                ++i;
            if (i + 1 == m && wholeWord(at))
                return at - text;
        }
        at += skip[tail];
    }
    return -1;
}

// The first match at or after `from` with every letter folded, line by line.
int64_t TMemoSource::FindFolded(const TSearchOptions& options, int64_t from) const
{
    // Decoded to UTF-16 so that Qt can fold letters outside ASCII; the result has to be turned
    // back into a byte offset.
    const QString pattern = QString::fromUtf8(options.TextToFind.data(), qsizetype(options.TextToFind.size()));
    // The word table covers single bytes, so characters from 0x80 up are judged by Unicode class
    // instead.
    const auto isWord = [this](QChar c) { return c.unicode() >= 0x80 ? c.isLetterOrNumber() : FWordChars[c.unicode()]; };
    // Each line is searched by itself, so a match cannot run over a line break.
    for (int32_t line = int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(from))); line < LineCount(); ++line) {
        const int64_t lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
        // Only the first line is cut at `from`; on later lines the difference is negative and the
        // full line is taken.
        const std::string_view bytes = LineView(line).substr(size_t(std::max<int64_t>(0, from - lineStart)));
        const int64_t start = std::max(from, lineStart);
        const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        for (qsizetype at = text.indexOf(pattern, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(pattern, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + pattern.size();
            if (options.WholeWordsOnly
                && ((at > 0 && isWord(text[at - 1]) && isWord(pattern.front()))
                    || (after < text.size() && isWord(text[after]) && isWord(pattern.back()))))
                continue;
            // bytes that are not UTF-8 may stand for more than they were: stay on the line
            return start + std::min<int64_t>(text.left(at).toUtf8().size(), int64_t(bytes.size()));
        }
    }
    return -1;
}

// Searches forward only and leaves the shared settings, the scope and the selection alone.
// `position` is both the start and the result, and is changed only on a match.
bool TMemoSource::FindFrom(const TSearchOptions& options, TPoint& position)
{
    // PointToPosition would clamp a line past the end to the last line and so search that line
    // again; such a start is refused here.
    if (options.TextToFind.empty() || position.Y >= LineCount())
        return false;
    const int64_t from = PointToPosition(position);
    int64_t matchStart = -1, matchEnd = -1;
    // Folding ASCII letters is enough unless the pattern itself has bytes beyond ASCII. A
    // case-sensitive search compares bytes and needs no folding, whatever the letters.
    const bool foldsBeyondAscii = !options.CaseSensitive
        && std::any_of(options.TextToFind.begin(), options.TextToFind.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (options.RegularExpr) {
        if (!SearchRange(options, from, Send(Sci::SCI_GETLENGTH), matchStart, matchEnd))
            return false;
    } else if (foldsBeyondAscii) {
        matchStart = FindFolded(options, from);
        if (matchStart < 0)
            return false;
    } else {
        matchStart = FindPlain(options, from);
        if (matchStart < 0)
            return false;
    }
    position = PositionToPoint(matchStart);
    return true;
}

void TMemoSource::ShowNotFound(const std::string& text)
{
    QMessageBox::information(DialogParent(), QStringLiteral("Information"),
                             QStringLiteral("Search string '%1' not found").arg(QString::fromStdString(text)));
}

// The answers are mapped one by one; everything but the three named buttons ends the replacing.
TMemoSource::TReplaceAnswer TMemoSource::PromptReplace(const std::string& text)
{
    const auto answer = QMessageBox::question(
        DialogParent(), QStringLiteral("Confirm"), QStringLiteral("Replace this occurrence of '%1'?").arg(QString::fromStdString(text)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::Cancel, QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes: return TReplaceAnswer::Yes;
    case QMessageBox::No: return TReplaceAnswer::No;
    case QMessageBox::YesToAll: return TReplaceAnswer::All;
    default: return TReplaceAnswer::Cancel;
    }
}

// The next match of the shared settings, searched from the caret (or, on a first search of
// the entire scope, from the scope's start) towards the scope's end.
bool TMemoSource::NextMatch(int64_t& matchStart, int64_t& matchEnd)
{
    TSearchOptions& options = SearchOptions();
    const bool forward = options.Direction == TSearchDirection::sdForward;
    // The scope is fixed once, on the first search, since every match found later replaces the
    // selection it came from. A column block is not taken as a scope because it is not one
    // continuous range.
    if (options.FirstSearch) {
        const bool selected = options.Scope == TSearchScope::ssSelectedText && HasSelection() && !IsColumnSelection();
        FScopeStart = selected ? Send(Sci::SCI_GETSELECTIONSTART) : 0;
        // -1 stands for the end of the text, which is read afresh on every call and so follows
        // edits by itself.
        FScopeEnd = selected ? Send(Sci::SCI_GETSELECTIONEND) : -1;
    }
    const int64_t scopeEnd = FScopeEnd < 0 ? Send(Sci::SCI_GETLENGTH) : FScopeEnd;
    int64_t from;
    // Later searches go on from the selection, which is normally the last match: from its end
    // going forward, from its start going backward. The clamp brings a caret moved outside the
    // scope back to its border.
    if (options.FirstSearch && options.Origin == TSearchOrigin::soEntireScope)
        from = forward ? FScopeStart : scopeEnd;
    else
        from = std::clamp<int64_t>(forward ? Send(Sci::SCI_GETSELECTIONEND) : Send(Sci::SCI_GETSELECTIONSTART),
                                   FScopeStart, scopeEnd);
    // Cleared even if nothing is found, so SearchAgain works afterwards and the scope is not taken
    // anew.
    options.FirstSearch = false;
    // A pattern such as "x*" can match nothing at all. Searching again from the same place would
    // give that same empty match for ever, so the start moves one whole character on.
    if (forward && FLastEmptyMatch == from && from < scopeEnd)
        from = Send(Sci::SCI_POSITIONAFTER, long(from));
    if (!SearchRange(options, from, forward ? scopeEnd : FScopeStart, matchStart, matchEnd))
        return false;
    FLastEmptyMatch = matchStart == matchEnd ? matchEnd : -1;
    return true;
}

void TMemoSource::SelectMatch(int64_t matchStart, int64_t matchEnd)
{
    const bool forward = SearchOptions().Direction == TSearchDirection::sdForward;
    // The caret goes to the far end in the direction of the search: the match's end going forward,
    // its start going backward.
    Select({forward ? matchStart : matchEnd}, {forward ? matchEnd : matchStart});
    Send(Sci::SCI_SCROLLRANGE, long(matchStart), long(matchEnd));
}

bool TMemoSource::FindNext()
{
    int64_t matchStart = 0, matchEnd = 0;
    if (!NextMatch(matchStart, matchEnd)) {
        if (SearchOptions().ShowNotFound)
            ShowNotFound(SearchOptions().TextToFind);
        return false;
    }
    SelectMatch(matchStart, matchEnd);
    return true;
}

// Replaces the next match, or every match with `ReplaceAll`, asking first when
// `PromptOnReplace` is set; answers whether anything was replaced.
bool TMemoSource::ReplaceNext()
{
    TSearchOptions& options = SearchOptions();
    bool all = options.ReplaceAll, prompt = options.PromptOnReplace, found = false, replaced = false;
    // Lives until the function returns, and so spans all replacements of the loop.
    TUndoGroup group(Editor());
    int64_t matchStart = 0, matchEnd = 0;
    while (NextMatch(matchStart, matchEnd)) {
        found = true;
        // Selected before the question is asked, so the user sees the match; the selection is also
        // where the next search goes on.
        SelectMatch(matchStart, matchEnd);
        if (prompt) {
            const TReplaceAnswer answer = PromptReplace(options.TextToFind);
            if (answer == TReplaceAnswer::Cancel)
                break;
            if (answer == TReplaceAnswer::No) {
                if (matchStart == matchEnd)
                    FLastEmptyMatch = matchEnd;
                // Declining leads to the next match even without `ReplaceAll`; the loop ends only
                // when a match is replaced, the user cancels or the scope runs out.
                continue;
            }
            if (answer == TReplaceAnswer::All)
                all = true, prompt = false;
        }
        Send(Sci::SCI_SETTARGETRANGE, long(matchStart), long(matchEnd));
        // The regular expression form fills in the matched groups, so the inserted length can
        // differ from that of `ReplaceWith`; the returned length is used from here on.
        const long length = Editor()->SendScintilla(options.RegularExpr ? Sci::SCI_REPLACETARGETRE : Sci::SCI_REPLACETARGET,
                                                    options.ReplaceWith.size(), options.ReplaceWith.c_str());
        // The end of a limited scope moves with the text: replacing bytes 10 to 13 by 5 bytes
        // moves an end of 100 to 102.
        if (FScopeEnd >= 0)
            FScopeEnd += length - (matchEnd - matchStart);
        // After text is inserted at an empty match, the next forward search starts at its end.
        // Inserting 2 bytes at 10 remembers 12, so NextMatch steps past it instead of inserting
        // there again without end.
        FLastEmptyMatch = matchStart == matchEnd ? matchStart + length : -1;
        // Selecting the new text makes the search go on beyond it, so replacing "a" with "aa" does
        // not find its own result.
        SelectMatch(matchStart, matchStart + length);
        replaced = true;
        if (!all)
            break;
    }
    // Matches that were all declined still count as found and give no message.
    if (!found && options.ShowNotFound)
        ShowNotFound(options.TextToFind);
    return replaced;
}

std::unique_ptr<QDialog> TMemoSource::CreateSearchDialog() { return std::make_unique<TMemoSearchDialog>(false, SearchOptions(), DialogParent()); }

std::unique_ptr<QDialog> TMemoSource::CreateReplaceDialog()
{
    // The null result is what RunSearchDialog takes as a dialog that was not confirmed.
    if (ReadOnly())
        return nullptr;
    return std::make_unique<TMemoSearchDialog>(true, SearchOptions(), DialogParent());
}

// Offers the word at the caret when asked to, runs the search or the replace dialog and,
// when it is confirmed, makes the next search the first of a new one.
bool TMemoSource::RunSearchDialog(bool replace)
{
    // Must come before the dialog is created, as that is given these settings. With no word at the
    // caret the previous text stays.
    if (HasOption(soFindTextAtCursor))
        if (const std::string word = WordAtCursor(); !word.empty())
            SearchOptions().TextToFind = word;
    std::unique_ptr<QDialog> dialog = replace ? CreateReplaceDialog() : CreateSearchDialog();
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return false;
    // These make NextMatch take a new scope and tell SearchAgain which action to repeat. The
    // remembered empty match is dropped so that it cannot make the new search skip a character.
    SearchOptions().FirstSearch = true;
    SearchOptions().InReplace = replace;
    FLastEmptyMatch = -1;
    return true;
}

void TMemoSource::Find()
{
    if (RunSearchDialog(false))
        FindNext();
}

void TMemoSource::Replace()
{
    if (!ReadOnly() && RunSearchDialog(true))
        ReplaceNext();
}

void TMemoSource::SearchAgain()
{
    TSearchOptions& options = SearchOptions();
    // While the flag is set, no search has run with the present settings, so there is nothing to
    // repeat.
    if (options.FirstSearch)
        return;
    if (options.InReplace) {
        if (!ReadOnly())
            ReplaceNext();
    } else {
        FindNext();
    }
}

} // namespace memo
