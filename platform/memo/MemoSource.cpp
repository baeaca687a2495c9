#include "platform/memo/MemoSource.h"

#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoDialogs.h"
#include "platform/text/TextHelpers.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace memo {

namespace {

using Sci = QsciScintillaBase;

constexpr int FirstLineStyleMarker = 16;  // markers 0..15 are the gutter pictures
constexpr int LineStyleMarkerCount = 9;   // markers 16..24; 25..31 are Scintilla's
constexpr unsigned LineStyleMarkerMask = ((1u << LineStyleMarkerCount) - 1) << FirstLineStyleMarker;
constexpr int FirstLineStyleIndicator = 8;
static_assert(TMemoSource::FirstTextStyleSlot + LineStyleMarkerCount == 256);
constexpr char MemoBytesMime[] = "application/x-memo-text-bytes";

// What the last copy or cut of this process put on the clipboard.
struct TClipboardMemory {
    bool Column = false;
    std::string Text;
};
TClipboardMemory& ClipboardMemory()
{
    static TClipboardMemory memory;
    return memory;
}

// The line style (0 none) that a line's markers hold: the lowest one set.
int32_t LineStyleOfMarkers(unsigned markers)
{
    const unsigned styles = markers & LineStyleMarkerMask;
    return styles ? std::countr_zero(styles) - FirstLineStyleMarker + 1 : 0;
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Upper or lower case, by the user's locale when the bytes are UTF-8, else ASCII only.
std::string ChangeCase(std::string_view bytes, bool upper)
{
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    const QString text = QString::fromUtf8(raw);
    if (text.toUtf8() == raw) {
        const QString changed = upper ? QLocale().toUpper(text) : QLocale().toLower(text);
        return changed.toUtf8().toStdString();
    }
    std::string result(bytes);
    for (char& c : result)
        c = char(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Undo steps of one operation.
class TUndoGroup {
public:
    explicit TUndoGroup(const TMemoSource& source) : FEditor(source.Editor())
    {
        FEditor->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    }
    ~TUndoGroup() { FEditor->SendScintilla(Sci::SCI_ENDUNDOACTION); }
    TUndoGroup(const TUndoGroup&) = delete;
    TUndoGroup& operator=(const TUndoGroup&) = delete;

private:
    QsciScintillaBase* FEditor;
};

} // namespace

bool InsertMode() { return TDCMemo::InsertModeState(); }
void SetInsertMode(bool insert) { TDCMemo::SetInsertModeState(insert); }

// ---- styled lines ---------------------------------------------------------------------

void TStyledLines::BeforeEdit(int32_t first, int32_t last, uint32_t lastLineState)
{
    if (last + 1 < StyledEnd) {
        TailFrom = last + 1;
        TailTo = StyledEnd;
        TailStartState = lastLineState;
    } else if (TailFrom <= last && last + 1 < TailTo) {
        TailFrom = last + 1;
        TailStartState = lastLineState;
    } else if (TailFrom <= last) {
        TailFrom = TailTo = 0;
    }
    StyledEnd = std::min(StyledEnd, first);
    FPendingLast = last;
}

void TStyledLines::AfterEdit(int32_t linesAdded)
{
    if (TailFrom > FPendingLast) {
        TailFrom += linesAdded;
        TailTo += linesAdded;
    }
}

// ---- construction ---------------------------------------------------------------------

TMemoSource::TMemoSource(QObject* owner)
    : QObject(owner), FEngine(std::make_unique<QsciScintillaBase>())
{
    Send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    Send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
    Send(Sci::SCI_SETLEXER, Sci::SCLEX_CONTAINER);
    Send(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT
                                       | Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_STYLENEEDED, this,
                     [this](int position) { StyleNeeded(position); });
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_MODIFIED, this,
                     [this](int position, int type, const char* text, int length, int linesAdded, int, int,
                            int, int, int) { DocumentModified(position, type, text, length, linesAdded); });
    auto stateChanged = [this] {
        for (TDCMemo* view : FViews)
            view->ReportState();
    };
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, stateChanged);
    QObject::connect(FEngine.get(), &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, stateChanged);
    SetDelimeters("{}+-/*():=,;><$.#[]^@&~|%'\"");
    SetTabStops(FTabStopsText);
    RebuildStyleMap();
}

TMemoSource::~TMemoSource()
{
    if (FParser)
        FParser->RemoveListener(this);
    for (TDCMemo* view : std::vector<TDCMemo*>(FViews))
        view->SourceDestroyed(this);
}

QsciScintillaBase* TMemoSource::Editor() const { return View() ? View()->Editor() : FEngine.get(); }

void* TMemoSource::Document() const { return FEngine->SendScintillaPtrResult(Sci::SCI_GETDOCPOINTER); }

long TMemoSource::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return Editor()->SendScintilla(message, wParam, lParam);
}

void TMemoSource::AttachView(TDCMemo* view)
{
    DetachView(view);
    FViews.push_back(view);
}

void TMemoSource::DetachView(TDCMemo* view)
{
    FViews.erase(std::remove(FViews.begin(), FViews.end(), view), FViews.end());
}

// ---- text -----------------------------------------------------------------------------

void TMemoSource::LoadFromBytes(std::string_view bytes)
{
    const bool readOnly = ReadOnly();
    Send(Sci::SCI_SETREADONLY, 0);
    Send(Sci::SCI_SETUNDOCOLLECTION, 0);
    Send(Sci::SCI_CLEARALL);
    Send(Sci::SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
    FStyledLines.Clear();
    Editor()->SendScintilla(Sci::SCI_APPENDTEXT, bytes.size(), bytes.empty() ? "" : bytes.data());
    Send(Sci::SCI_SETUNDOCOLLECTION, FUndoLimit > 0);
    Send(Sci::SCI_EMPTYUNDOBUFFER);
    Send(Sci::SCI_SETSAVEPOINT);
    FForcedModified = false;
    const size_t breakAt = bytes.find_first_of("\r\n");
    if (breakAt == std::string_view::npos)
        FLineBreak = "\r\n";
    else if (bytes[breakAt] == '\n')
        FLineBreak = "\n";
    else
        FLineBreak = breakAt + 1 < bytes.size() && bytes[breakAt + 1] == '\n' ? "\r\n" : "\r";
    Send(Sci::SCI_SETEOLMODE, FLineBreak == "\r\n" ? Sci::SC_EOL_CRLF : FLineBreak == "\n" ? Sci::SC_EOL_LF : Sci::SC_EOL_CR);
    Send(Sci::SCI_GOTOPOS, 0);
    Send(Sci::SCI_SETREADONLY, readOnly);
}

std::string TMemoSource::SaveToBytes() const
{
    const auto* text = static_cast<const char*>(FEngine->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return std::string(text, size_t(FEngine->SendScintilla(Sci::SCI_GETLENGTH)));
}

std::string_view TMemoSource::LineBreak() const { return FLineBreak; }

int32_t TMemoSource::LineCount() const { return int32_t(Send(Sci::SCI_GETLINECOUNT)); }

int32_t TMemoSource::LineLength(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return 0;
    return int32_t(Send(Sci::SCI_GETLINEENDPOSITION, line) - Send(Sci::SCI_POSITIONFROMLINE, line));
}

std::string_view TMemoSource::LineView(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return {};
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    const long length = Send(Sci::SCI_GETLINEENDPOSITION, line) - start;
    if (length == 0)
        return {};
    const auto* text = static_cast<const char*>(
        reinterpret_cast<void*>(Send(Sci::SCI_GETRANGEPOINTER, start, length)));
    return {text, size_t(length)};
}

std::string TMemoSource::GetLineText(int32_t line) const { return std::string(LineView(line)); }

void TMemoSource::SetLineText(int32_t line, std::string_view text)
{
    if (line < 0 || line >= LineCount())
        return;
    ReplaceRange(Send(Sci::SCI_POSITIONFROMLINE, line), Send(Sci::SCI_GETLINEENDPOSITION, line), text);
}

bool TMemoSource::Modified() const { return FForcedModified || Send(Sci::SCI_GETMODIFY) != 0; }

void TMemoSource::SetModified(bool modified)
{
    FForcedModified = modified;
    if (!modified) {
        Send(Sci::SCI_SETSAVEPOINT);
        FOverwriteRun = {};  // a run does not merge across the saved state
    }
    for (TDCMemo* view : FViews)
        view->ReportState();
}

bool TMemoSource::ReadOnly() const { return Send(Sci::SCI_GETREADONLY) != 0; }

void TMemoSource::SetReadOnly(bool readOnly)
{
    Send(Sci::SCI_SETREADONLY, readOnly);
    for (TDCMemo* view : FViews)
        view->ReportState();
}

bool TMemoSource::CanUndo() const { return Send(Sci::SCI_CANUNDO) != 0; }
bool TMemoSource::CanRedo() const { return Send(Sci::SCI_CANREDO) != 0; }
void TMemoSource::Undo() { Send(Sci::SCI_UNDO); }
void TMemoSource::Redo() { Send(Sci::SCI_REDO); }

void TMemoSource::SetUndoLimit(int32_t limit)
{
    FUndoLimit = std::max(0, limit);
    Send(Sci::SCI_SETUNDOCOLLECTION, FUndoLimit > 0);
    if (FUndoLimit == 0)
        Send(Sci::SCI_EMPTYUNDOBUFFER);
}

// ---- options --------------------------------------------------------------------------

void TMemoSource::SetStringsOptions(TStringsOptions options)
{
    FStringsOptions = options;
    for (TDCMemo* view : FViews)
        view->ApplyStringsOptions();
}

void TMemoSource::SetTabStops(const std::string& stops)
{
    std::vector<int32_t> parsed;
    size_t i = 0;
    while (i < stops.size()) {
        while (i < stops.size() && (stops[i] == ',' || stops[i] == ' '))
            ++i;
        int32_t value = 0;
        bool digits = false;
        while (i < stops.size() && stops[i] >= '0' && stops[i] <= '9' && value < 10000) {
            value = value * 10 + (stops[i++] - '0');
            digits = true;
        }
        if (!digits) {
            if (i < stops.size())
                ++i;
            continue;
        }
        if (value > 0 && (parsed.empty() || value > parsed.back()))
            parsed.push_back(value);
    }
    if (parsed.empty())
        parsed.push_back(8);
    FTabStopsText = stops;
    FTabStops = std::move(parsed);
    const int32_t interval = FTabStops.size() > 1 ? FTabStops.back() - FTabStops[FTabStops.size() - 2] : FTabStops[0];
    FEngine->SendScintilla(Sci::SCI_SETTABWIDTH, interval);
    for (TDCMemo* view : FViews)
        view->Editor()->SendScintilla(Sci::SCI_SETTABWIDTH, interval);
    bool uniform = true;
    for (size_t k = 0; k < FTabStops.size(); ++k)
        uniform = uniform && FTabStops[k] == int32_t(k + 1) * interval;
    FUniformTabs = uniform;
}

int32_t TMemoSource::NextTabStop(int32_t column) const
{
    for (int32_t stop : FTabStops)
        if (stop > column)
            return stop;
    const int32_t last = FTabStops.back();
    const int32_t interval = FTabStops.size() > 1 ? last - FTabStops[FTabStops.size() - 2] : last;
    return last + ((column - last) / interval + 1) * interval;
}

int32_t TMemoSource::PrevTabStop(int32_t column) const
{
    int32_t previous = 0;
    for (int32_t stop = NextTabStop(0); stop < column; stop = NextTabStop(stop))
        previous = stop;
    return previous;
}

void TMemoSource::SetDelimeters(const std::string& delimiters)
{
    FDelimeters = delimiters;
    std::string wordChars;
    for (int c = 0; c < 256; ++c) {
        FWordChars[size_t(c)] = c > ' ' && delimiters.find(char(c)) == std::string::npos;
        if (FWordChars[size_t(c)] && c < 0x80)
            wordChars.push_back(char(c));
    }
    FEngine->SendScintilla(Sci::SCI_SETWORDCHARS, 0ul, wordChars.c_str());
}

bool TMemoSource::UsesTabCharacters() const { return HasOption(soUseTabCharacter) || HasOption(soKeepTabs); }

bool TMemoSource::DeletesSelectionFirst() const
{
    return HasSelection() && HasOption(soOverwriteBlocks) && !HasOption(soPersistentBlocks);
}

// ---- line records ---------------------------------------------------------------------

uint16_t TMemoSource::LineImages(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return 0;
    return uint16_t(Send(Sci::SCI_MARKERGET, line) & 0xFFFF);
}

void TMemoSource::SetLineImages(int32_t line, uint16_t images)
{
    if (line < 0 || line >= LineCount())
        return;
    const unsigned current = unsigned(Send(Sci::SCI_MARKERGET, line));
    for (int marker = 0; marker < 16; ++marker) {
        const bool want = (images >> marker) & 1, has = (current >> marker) & 1;
        if (want && !has)
            Send(Sci::SCI_MARKERADD, line, marker);
        else if (!want && has)
            Send(Sci::SCI_MARKERDELETE, line, marker);
    }
}

int32_t TMemoSource::LineStyle(int32_t line) const
{
    if (line < 0 || line >= LineCount())
        return 0;
    return LineStyleOfMarkers(unsigned(Send(Sci::SCI_MARKERGET, line)));
}

void TMemoSource::SetLineStyle(int32_t line, int32_t style)
{
    if (line < 0 || line >= LineCount() || style < 0 || style > LineStyleMarkerCount)
        return;
    for (int k = 0; k < LineStyleMarkerCount; ++k)
        Send(Sci::SCI_MARKERDELETE, line, FirstLineStyleMarker + k);
    if (style > 0)
        Send(Sci::SCI_MARKERADD, line, FirstLineStyleMarker + style - 1);
    RefreshLineStyleIndicator(line);
    RestyleLine(line);
}

void TMemoSource::RefreshLineStyleIndicator(int32_t line)
{
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    const long length = Send(Sci::SCI_POSITIONFROMLINE, line + 1) - start;
    for (int k = 0; k < LineStyleMarkerCount; ++k) {
        Send(Sci::SCI_SETINDICATORCURRENT, FirstLineStyleIndicator + k);
        Send(Sci::SCI_INDICATORCLEARRANGE, start, length);
    }
    if (const int32_t style = LineStyle(line); style > 0 && length > 0) {
        Send(Sci::SCI_SETINDICATORCURRENT, FirstLineStyleIndicator + style - 1);
        Send(Sci::SCI_INDICATORFILLRANGE, start, length);
    }
}

// ---- highlighting ---------------------------------------------------------------------

// Styles a line again when its styles are kept: before Scintilla's end of styling, or
// behind an edit, where they stay when the parse meets them again in the same state.
void TMemoSource::RestyleLine(int32_t line)
{
    const long styledEnd = Send(Sci::SCI_GETENDSTYLED);
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    const TStyledLines& styled = FStyledLines;
    const bool behindEdit = line >= styled.TailFrom && line < styled.TailTo;
    if (start >= styledEnd && !behindEdit)
        return;
    const uint32_t startState = line == 0 ? 0
        : behindEdit && line == styled.TailFrom ? styled.TailStartState
                                                 : uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1));
    std::string styles;
    uint32_t endState = 0;
    StyleLine(line, startState, styles, endState);
    Send(Sci::SCI_STARTSTYLING, start);
    if (!styles.empty())
        Editor()->SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), styles.data());
    Send(Sci::SCI_STARTSTYLING, styledEnd);
}

void TMemoSource::SetSyntaxParser(TMemoParser* parser)
{
    if (parser == FParser)
        return;
    if (FParser)
        FParser->RemoveListener(this);
    FParser = parser;
    if (FParser)
        FParser->AddListener(this);
    ParserStylesChanged(FParser);
}

void TMemoSource::ParserStylesChanged(TMemoParser*)
{
    RebuildStyleMap();
    for (TDCMemo* view : FViews)
        view->ApplyStyles();
    RestyleAll();
}

void TMemoSource::ParserDestroyed(TMemoParser* parser)
{
    if (parser == FParser) {
        FParser = nullptr;
        ParserStylesChanged(nullptr);
    }
}

void TMemoSource::RestyleAll()
{
    FStyledLines.Clear();
    Send(Sci::SCI_STARTSTYLING, 0);
    for (TDCMemo* view : FViews)
        view->Editor()->viewport()->update();
}

// Looks that are alike share one Scintilla style; slots skip Scintilla's own styles.
void TMemoSource::RebuildStyleMap()
{
    FSlotOfStyle.fill(0);
    FStyleOfSlot.fill(-1);
    FStyleOfSlot[0] = 0;
    if (!FParser)
        return;
    struct TLook {
        graphics::TFont Font;
        bool HasBack;
        graphics::TColor Back;
        bool operator==(const TLook&) const = default;
    };
    std::vector<std::pair<TLook, uint8_t>> looks;
    int nextSlot = 0;
    for (int id = 0; id < 256; ++id) {
        TLook look{FParser->GetStyleFont(id), false, 0};
        look.HasBack = FParser->GetStyleBackground(id, look.Back);
        if (!look.HasBack)
            look.Back = 0;
        auto found = std::find_if(looks.begin(), looks.end(), [&](const auto& entry) { return entry.first == look; });
        if (found != looks.end()) {
            FSlotOfStyle[size_t(id)] = found->second;
            continue;
        }
        if (nextSlot == Sci::STYLE_DEFAULT)
            nextSlot = Sci::STYLE_LASTPREDEFINED + 1;
        if (nextSlot >= FirstTextStyleSlot) {
            FSlotOfStyle[size_t(id)] = 0;
            continue;
        }
        looks.emplace_back(look, uint8_t(nextSlot));
        FSlotOfStyle[size_t(id)] = uint8_t(nextSlot);
        FStyleOfSlot[size_t(nextSlot)] = int16_t(id);
        ++nextSlot;
    }
}

uint32_t TMemoSource::LineState(int32_t line)
{
    if (line < 0 || line >= LineCount())
        return 0;
    const long end = line + 1 < LineCount() ? FEngine->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1)
                                             : FEngine->SendScintilla(Sci::SCI_GETLENGTH);
    const long styledEnd = FEngine->SendScintilla(Sci::SCI_GETENDSTYLED);
    if (styledEnd < end || line + 1 >= LineCount())  // the last line may be empty: parse it anew
        FEngine->SendScintilla(Sci::SCI_COLOURISE, styledEnd, end);
    return uint32_t(Send(Sci::SCI_GETLINESTATE, line));
}

int32_t TMemoSource::StyleIdAt(int32_t line, int32_t byteColumn)
{
    LineState(line);
    const long position = Send(Sci::SCI_POSITIONFROMLINE, line) + byteColumn;
    const uint8_t slot = uint8_t(Send(Sci::SCI_GETSTYLEAT, position));  // answered as a signed char
    return FStyleOfSlot[slot];
}

// Marks web addresses ("http://", "https://", "ftp://", "www.") with the URL style.
static void MarkWebAddresses(std::string_view text, std::vector<uint8_t>& ids)
{
    static constexpr std::string_view starts[] = {"http://", "https://", "ftp://", "www."};
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != 'h' && c != 'f' && c != 'w' && c != 'H' && c != 'F' && c != 'W') {
            ++i;
            continue;
        }
        size_t length = 0;
        for (std::string_view start : starts)
            if (text.size() - i >= start.size()
                && text::SameIgnoringAsciiCase(text.substr(i, start.size()), start))
                length = start.size();
        const bool atWordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
        if (length == 0 || !atWordStart) {
            ++i;
            continue;
        }
        size_t end = i + length;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' '
               && std::strchr("\"'<>()[]{}`", text[end]) == nullptr)
            ++end;
        while (end > i + length && std::strchr(".,;:!?", text[end - 1]) != nullptr)
            --end;
        if (end > i + length)
            std::fill(ids.begin() + long(i), ids.begin() + long(end), uint8_t(TMemoSource::UrlStyle));
        i = end;
    }
}

void TMemoSource::StyleLine(int32_t line, uint32_t startState, std::string& styles, uint32_t& endState)
{
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    const long next = line + 1 < LineCount() ? Send(Sci::SCI_POSITIONFROMLINE, line + 1) : Send(Sci::SCI_GETLENGTH);
    const std::string_view text = LineView(line);
    const size_t base = styles.size();
    styles.resize(base + size_t(next - start), char(FSlotOfStyle[0]));
    endState = 0;
    if (FParser) {
        FIds.assign(text.size(), 0);
        FParser->SetLinePos(line);
        endState = FParser->ParseLine(text.data(), int32_t(text.size()), startState, FIds.data());
        MarkWebAddresses(text, FIds);
        for (size_t i = 0; i < text.size(); ++i)
            styles[base + i] = char(FSlotOfStyle[FIds[i]]);
        if (!text.empty())
            std::fill(styles.begin() + long(base + text.size()), styles.end(), styles[base + text.size() - 1]);
    }
    if (const int32_t style = LineStyleOfMarkers(unsigned(Send(Sci::SCI_MARKERGET, line))); style > 0)
        std::fill(styles.begin() + long(base), styles.end(), char(FirstTextStyleSlot + style - 1));
    if (!FUniformTabs && text.find('\t') != std::string_view::npos)
        UpdateTabStopsOfLine(line, text);
}

void TMemoSource::UpdateTabStopsOfLine(int32_t line, std::string_view text)
{
    QsciScintillaBase* editor = Editor();
    const long width = std::max(1l, editor->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
    editor->SendScintilla(Sci::SCI_CLEARTABSTOPS, line);
    int32_t column = 0;
    for (unsigned char c : text) {
        if (c == '\t') {
            column = NextTabStop(column);
            editor->SendScintilla(Sci::SCI_ADDTABSTOP, line, column * width);
        } else if (!IsContinuationByte(c)) {
            ++column;
        }
    }
}

// Parses from the first line not styled up to the line that holds endPosition - 1. After a
// line whose end state is the one the following, still styled lines were parsed from,
// styling resumes behind those lines.
void TMemoSource::StyleNeeded(int64_t endPosition)
{
    const int32_t lineCount = LineCount();
    int32_t line = int32_t(Send(Sci::SCI_LINEFROMPOSITION, Send(Sci::SCI_GETENDSTYLED)));
    const int32_t lastLine = endPosition >= Send(Sci::SCI_GETLENGTH) ? lineCount - 1
        : endPosition > 0                                  ? int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(endPosition - 1)))
                                                           : 0;
    long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    uint32_t state = line > 0 ? uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1)) : 0;
    std::string styles;
    auto flush = [&] {
        Send(Sci::SCI_STARTSTYLING, start);
        if (!styles.empty())
            Editor()->SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), styles.data());
        start += long(styles.size());
        styles.clear();
    };
    TStyledLines& styled = FStyledLines;
    uint32_t oldState = 0;
    while (line <= lastLine && line < lineCount) {
        oldState = uint32_t(Send(Sci::SCI_GETLINESTATE, line));
        uint32_t endState = 0;
        StyleLine(line, state, styles, endState);
        if (endState != oldState)
            Send(Sci::SCI_SETLINESTATE, line, long(endState));
        const bool resumes = styled.TailFrom < styled.TailTo
            && ((line + 1 == styled.TailFrom && endState == styled.TailStartState)
                || (line >= styled.TailFrom && line + 1 < styled.TailTo && endState == oldState));
        ++line;
        state = endState;
        if (resumes) {
            flush();
            line = styled.TailTo;
            start = Send(Sci::SCI_POSITIONFROMLINE, line);
            state = uint32_t(Send(Sci::SCI_GETLINESTATE, line - 1));
            styled.TailFrom = styled.TailTo = 0;
        }
    }
    flush();
    if (line > styled.TailFrom && line < styled.TailTo) {
        styled.TailStartState = oldState;
        styled.TailFrom = line;
    } else if (line >= styled.TailTo) {
        styled.TailFrom = styled.TailTo = 0;
    }
}

void TMemoSource::DocumentModified(int position, int type, const char*, int length, int linesAdded)
{
    if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) {
        const int32_t first = int32_t(FEngine->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
        const int32_t last = type & Sci::SC_MOD_BEFOREDELETE
            ? int32_t(FEngine->SendScintilla(Sci::SCI_LINEFROMPOSITION, position + length))
            : first;
        FStyledLines.StyledEnd =
            int32_t(FEngine->SendScintilla(Sci::SCI_LINEFROMPOSITION, FEngine->SendScintilla(Sci::SCI_GETENDSTYLED)));
        FStyledLines.BeforeEdit(first, last, uint32_t(FEngine->SendScintilla(Sci::SCI_GETLINESTATE, last)));
        return;
    }
    if (!(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    ++FEdits;
    FStyledLines.AfterEdit(linesAdded);
    const int32_t first = int32_t(FEngine->SendScintilla(Sci::SCI_LINEFROMPOSITION, position));
    const int32_t last = first + std::max(0, linesAdded);
    if (last - first < 64) {
        for (int32_t line = first; line <= last; ++line)
            if (FEngine->SendScintilla(Sci::SCI_MARKERGET, line) & LineStyleMarkerMask)
                RefreshLineStyleIndicator(line);
    } else {
        for (long line = FEngine->SendScintilla(Sci::SCI_MARKERNEXT, first, long(LineStyleMarkerMask));
             line >= 0 && line <= last;
             line = FEngine->SendScintilla(Sci::SCI_MARKERNEXT, line + 1, long(LineStyleMarkerMask)))
            RefreshLineStyleIndicator(int32_t(line));
    }
    for (TDCMemo* view : FViews)
        view->TextChanged();
}

// ---- caret and selection --------------------------------------------------------------

int32_t TMemoSource::ColumnOf(int32_t line, int32_t byteColumn) const
{
    const std::string_view text = LineView(line);
    int32_t column = 0;
    for (size_t i = 0; i < text.size() && i < size_t(byteColumn); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
            column = NextTabStop(column);
        else if (!IsContinuationByte(c))
            ++column;
    }
    return column;
}

int32_t TMemoSource::LineEndColumn(int32_t line) const { return ColumnOf(line, LineLength(line)); }

TPoint TMemoSource::PositionToPoint(int64_t position) const
{
    const int32_t line = int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(position)));
    return {ColumnOf(line, int32_t(position - Send(Sci::SCI_POSITIONFROMLINE, line))), line};
}

int64_t TMemoSource::PointToPosition(TPoint point, int32_t* virtualSpace) const
{
    const int32_t line = std::clamp(point.Y, 0, LineCount() - 1);
    const std::string_view text = LineView(line);
    int32_t column = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int32_t next = c == '\t' ? NextTabStop(column) : column + 1;
        if (next > point.X)
            break;
        column = next;
        ++i;
        while (i < text.size() && IsContinuationByte(static_cast<unsigned char>(text[i])))
            ++i;
    }
    if (virtualSpace)
        *virtualSpace = i == text.size() ? std::max(0, point.X - column) : 0;
    return Send(Sci::SCI_POSITIONFROMLINE, line) + long(i);
}

bool TMemoSource::IsColumnSelection() const
{
    const long mode = Send(Sci::SCI_GETSELECTIONMODE);
    return mode == Sci::SC_SEL_RECTANGLE || mode == Sci::SC_SEL_THIN;
}

// One end of the selection as a text point, virtual space included.
TPoint TMemoSource::SelectionEnd(TSelectionEnd end) const
{
    const bool caret = end == TSelectionEnd::Caret;
    long position, virtualSpace;
    if (IsColumnSelection()) {
        position = Send(caret ? Sci::SCI_GETRECTANGULARSELECTIONCARET : Sci::SCI_GETRECTANGULARSELECTIONANCHOR);
        virtualSpace = Send(caret ? Sci::SCI_GETRECTANGULARSELECTIONCARETVIRTUALSPACE
                                  : Sci::SCI_GETRECTANGULARSELECTIONANCHORVIRTUALSPACE);
    } else {
        const long main = Send(Sci::SCI_GETMAINSELECTION);
        position = Send(caret ? Sci::SCI_GETSELECTIONNCARET : Sci::SCI_GETSELECTIONNANCHOR, main);
        virtualSpace = Send(caret ? Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE
                                  : Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
    }
    TPoint point = PositionToPoint(position);
    point.X += int32_t(virtualSpace);
    return point;
}

TPoint TMemoSource::CaretPos() const { return SelectionEnd(TSelectionEnd::Caret); }

TPoint TMemoSource::Anchor() const { return SelectionEnd(TSelectionEnd::Anchor); }

bool TMemoSource::HasSelection() const { return !(Anchor() == CaretPos()); }

static bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

TPoint TMemoSource::SelStart() const
{
    const TPoint anchor = Anchor(), caret = CaretPos();
    if (IsColumnSelection())
        return {std::min(anchor.X, caret.X), std::min(anchor.Y, caret.Y)};
    return Before(anchor, caret) ? anchor : caret;
}

TPoint TMemoSource::SelEnd() const
{
    const TPoint anchor = Anchor(), caret = CaretPos();
    if (IsColumnSelection())
        return {std::max(anchor.X, caret.X), std::max(anchor.Y, caret.Y)};
    return Before(anchor, caret) ? caret : anchor;
}

bool TMemoSource::AllowsBlock(bool column) const
{
    return FBlockOption == TBlockOption::bkBoth || FBlockOption == (column ? TBlockOption::bkColumn : TBlockOption::bkStream);
}

void TMemoSource::DropDisallowedSelection()
{
    if (HasSelection() && !AllowsBlock(IsColumnSelection()))
        ClearSelection();
}

void TMemoSource::SetBlockOption(TBlockOption option)
{
    FBlockOption = option;
    DropDisallowedSelection();
    for (TDCMemo* view : FViews)
        view->ApplyBlockOption();
}

void TMemoSource::SetSelection(TPoint anchor, TPoint caret, bool column)
{
    if (!AllowsBlock(column)) {
        if (!AllowsBlock(!column)) {
            SetCaretPos(caret);
            return;
        }
        column = !column;
    }
    int32_t anchorSpace = 0, caretSpace = 0;
    const long anchorPosition = long(PointToPosition(anchor, &anchorSpace));
    const long caretPosition = long(PointToPosition(caret, &caretSpace));
    if (column) {
        Send(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, anchorPosition);
        Send(Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, anchorSpace);
        Send(Sci::SCI_SETRECTANGULARSELECTIONCARET, caretPosition);
        Send(Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, caretSpace);
    } else {
        if (HasOption(soLimitEOL))
            anchorSpace = caretSpace = 0;
        Send(Sci::SCI_SETSELECTION, caretPosition, anchorPosition);
        Send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, anchorSpace);
        Send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caretSpace);
    }
    Send(Sci::SCI_SCROLLCARET);
}

void TMemoSource::SetCaretPos(TPoint pos)
{
    int32_t virtualSpace = 0;
    const long position = long(PointToPosition(pos, &virtualSpace));
    if (HasOption(soLimitEOL))
        virtualSpace = 0;
    Send(Sci::SCI_SETEMPTYSELECTION, position);
    Send(Sci::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, virtualSpace);
    Send(Sci::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, virtualSpace);
    Send(Sci::SCI_SCROLLCARET);
    Send(Sci::SCI_CHOOSECARETX);
}

void TMemoSource::ClearSelection() { SetCaretPos(CaretPos()); }

std::string TMemoSource::SelectedText() const
{
    if (!HasSelection())
        return {};
    const long count = Send(Sci::SCI_GETSELECTIONS);
    std::vector<std::pair<long, long>> ranges;
    for (long n = 0; n < count; ++n)
        ranges.emplace_back(Send(Sci::SCI_GETSELECTIONNSTART, n), Send(Sci::SCI_GETSELECTIONNEND, n));
    std::sort(ranges.begin(), ranges.end());
    const auto* text = static_cast<const char*>(FEngine->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    std::string result;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0)
            result += FLineBreak;
        result.append(text + ranges[i].first, size_t(ranges[i].second - ranges[i].first));
    }
    return result;
}

// ---- movements ------------------------------------------------------------------------

int32_t TMemoSource::PageLines() const { return std::max(1, int32_t(Send(Sci::SCI_LINESONSCREEN))); }

int32_t TMemoSource::WindowTopLine() const
{
    return int32_t(Send(Sci::SCI_DOCLINEFROMVISIBLE, Send(Sci::SCI_GETFIRSTVISIBLELINE)));
}

void TMemoSource::SetWindowTopLine(int32_t line)
{
    Send(Sci::SCI_SETFIRSTVISIBLELINE, Send(Sci::SCI_VISIBLEFROMDOCLINE, std::clamp(line, 0, LineCount() - 1)));
}

int32_t TMemoSource::WindowBottomLine() const
{
    const long last = Send(Sci::SCI_GETFIRSTVISIBLELINE) + PageLines() - 1;
    return std::min(LineCount() - 1, int32_t(Send(Sci::SCI_DOCLINEFROMVISIBLE, last)));
}

void TMemoSource::ScrollLines(int32_t lines) { Send(Sci::SCI_LINESCROLL, 0, lines); }

// 0 blank, 1 word character, 2 delimiter.
int TMemoSource::CharClass(unsigned char c) const { return c <= ' ' ? 0 : FWordChars[c] ? 1 : 2; }

TPoint TMemoSource::WordStartAfter(TPoint from) const
{
    const std::string_view text = LineView(from.Y);
    int32_t virtualSpace = 0;
    size_t i = size_t(PointToPosition(from, &virtualSpace) - Send(Sci::SCI_POSITIONFROMLINE, from.Y));
    if (i >= text.size())
        return from.Y + 1 < LineCount() ? TPoint{0, from.Y + 1} : from;
    const int kind = CharClass(static_cast<unsigned char>(text[i]));
    if (kind != 0)
        while (i < text.size() && CharClass(static_cast<unsigned char>(text[i])) == kind)
            ++i;
    while (i < text.size() && CharClass(static_cast<unsigned char>(text[i])) == 0)
        ++i;
    return {ColumnOf(from.Y, int32_t(i)), from.Y};
}

TPoint TMemoSource::WordStartBefore(TPoint from) const
{
    if (from.X == 0)
        return from.Y > 0 ? TPoint{LineEndColumn(from.Y - 1), from.Y - 1} : from;
    const std::string_view text = LineView(from.Y);
    size_t i = size_t(PointToPosition(from) - Send(Sci::SCI_POSITIONFROMLINE, from.Y));
    if (from.X > LineEndColumn(from.Y) && i == text.size() && text.empty())
        return {0, from.Y};
    while (i > 0 && CharClass(static_cast<unsigned char>(text[i - 1])) == 0)
        --i;
    if (i > 0) {
        const int kind = CharClass(static_cast<unsigned char>(text[i - 1]));
        while (i > 0 && CharClass(static_cast<unsigned char>(text[i - 1])) == kind)
            --i;
    }
    return {ColumnOf(from.Y, int32_t(i)), from.Y};
}

TPoint TMemoSource::Target(TMovement movement, TPoint from, bool column) const
{
    const int32_t lastLine = LineCount() - 1;
    const bool limitEOL = HasOption(soLimitEOL) && !column;
    switch (movement) {
    case TMovement::Left: {
        if (from.X == 0)
            return limitEOL && from.Y > 0 ? TPoint{LineEndColumn(from.Y - 1), from.Y - 1} : from;
        if (column || from.X > LineEndColumn(from.Y))
            return {from.X - 1, from.Y};
        const long position = long(PointToPosition(from));
        return PositionToPoint(Send(Sci::SCI_POSITIONBEFORE, position));
    }
    case TMovement::Right: {
        if (from.X >= LineEndColumn(from.Y)) {
            if (!limitEOL)
                return {from.X + 1, from.Y};
            return from.Y < lastLine ? TPoint{0, from.Y + 1} : from;
        }
        if (column)
            return {from.X + 1, from.Y};
        return PositionToPoint(Send(Sci::SCI_POSITIONAFTER, long(PointToPosition(from))));
    }
    case TMovement::Up: return {from.X, std::max(0, from.Y - 1)};
    case TMovement::Down: return {from.X, std::min(lastLine, from.Y + 1)};
    case TMovement::WordLeft: return WordStartBefore(from);
    case TMovement::WordRight: return WordStartAfter(from);
    case TMovement::LineStart: return {0, from.Y};
    case TMovement::LineEnd: {
        if (HasOption(soKeepTrailingBlanks))
            return {LineEndColumn(from.Y), from.Y};
        const std::string_view text = LineView(from.Y);
        size_t end = text.size();
        while (end > 0 && text::IsSpaceOrTab(text[end - 1]))
            --end;
        return {ColumnOf(from.Y, int32_t(end)), from.Y};
    }
    case TMovement::DocumentStart: return {0, 0};
    case TMovement::DocumentEnd: return {LineEndColumn(lastLine), lastLine};
    case TMovement::PageUp: return {from.X, std::max(0, from.Y - PageLines())};
    case TMovement::PageDown: return {from.X, std::min(lastLine, from.Y + PageLines())};
    case TMovement::WindowTop: return {from.X, WindowTopLine()};
    case TMovement::WindowBottom: return {from.X, WindowBottomLine()};
    }
    return from;
}

void TMemoSource::ScrollWithPage(TMovement movement)
{
    if (movement == TMovement::PageDown)
        ScrollLines(PageLines());
    else if (movement == TMovement::PageUp)
        ScrollLines(-PageLines());
}

void TMemoSource::MoveCaret(TMovement movement)
{
    if (movement == TMovement::Left) {
        CursorLeft();
        return;
    }
    ScrollWithPage(movement);
    SetCaretPos(Target(movement, CaretPos()));
}

void TMemoSource::CursorLeft() { SetCaretPos(Target(TMovement::Left, CaretPos())); }

void TMemoSource::SelectTo(TMovement movement)
{
    const TPoint anchor = HasSelection() ? Anchor() : CaretPos();
    ScrollWithPage(movement);
    SetSelection(anchor, Target(movement, CaretPos()), false);
}

void TMemoSource::ColumnSelectTo(TMovement movement)
{
    const TPoint anchor = HasSelection() ? Anchor() : CaretPos();
    ScrollWithPage(movement);
    SetSelection(anchor, Target(movement, CaretPos(), true), true);
}

// ---- editing --------------------------------------------------------------------------

void TMemoSource::ReplaceRange(int64_t start, int64_t end, std::string_view text)
{
    Send(Sci::SCI_SETTARGETRANGE, long(start), long(end));
    Editor()->SendScintilla(Sci::SCI_REPLACETARGET, text.size(), text.empty() ? "" : text.data());
}

void TMemoSource::InsertAt(int64_t position, std::string_view text)
{
    ReplaceRange(position, position, text);
}

// Turns the caret's virtual space into blanks.
void TMemoSource::RealizeVirtualSpace()
{
    const TPoint caret = CaretPos();
    int32_t virtualSpace = 0;
    const int64_t position = PointToPosition(caret, &virtualSpace);
    if (virtualSpace == 0 || IsColumnSelection())
        return;
    InsertAt(position, std::string(size_t(virtualSpace), ' '));
    Send(Sci::SCI_SETEMPTYSELECTION, long(position + virtualSpace));
}

bool TMemoSource::LineIsBlank(int32_t line) const
{
    const std::string_view text = LineView(line);
    return std::all_of(text.begin(), text.end(), text::IsSpaceOrTab);
}

int32_t TMemoSource::IndentWidth(int32_t line) const
{
    const std::string_view text = LineView(line);
    size_t i = 0;
    while (i < text.size() && text::IsSpaceOrTab(text[i]))
        ++i;
    return ColumnOf(line, int32_t(i));
}

int32_t TMemoSource::IndentLine(int32_t line) const
{
    for (int32_t l = line; l >= 0; --l)
        if (!LineIsBlank(l))
            return l;
    return -1;
}

// Blanks that reach the column: tab characters as far as they go when the text uses them,
// then spaces.
std::string TMemoSource::IndentText(int32_t width) const
{
    std::string text;
    int32_t column = 0;
    if (UsesTabCharacters())
        for (int32_t stop = NextTabStop(0); stop <= width; stop = NextTabStop(stop)) {
            text.push_back('\t');
            column = stop;
        }
    text.append(size_t(width - column), ' ');
    return text;
}

// The indentation for a new line below `line`: the leading blanks of the nearest non-blank
// line at or above it, copied, or rebuilt for its width with optimal fill.
std::string TMemoSource::AutoIndent(int32_t line) const
{
    if (!HasOption(soAutoIndent))
        return {};
    const int32_t source = IndentLine(line);
    if (source < 0)
        return {};
    if (HasOption(soOptimalFill) || !UsesTabCharacters())
        return IndentText(IndentWidth(source));
    const std::string_view text = LineView(source);
    size_t i = 0;
    while (i < text.size() && text::IsSpaceOrTab(text[i]))
        ++i;
    return std::string(text.substr(0, i));
}

std::string TMemoSource::ExpandTabs(std::string_view text) const
{
    if (HasOption(soKeepTabs) || text.find('\t') == std::string_view::npos)
        return std::string(text);
    std::string result;
    size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            const size_t spaces = size_t(FSpacesInTab) - column % size_t(FSpacesInTab);
            result.append(spaces, ' ');
            column += spaces;
        } else {
            result.push_back(c);
            column = c == '\r' || c == '\n' ? 0 : column + (IsContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1);
        }
    }
    return result;
}

void TMemoSource::DeleteSelection()
{
    if (HasSelection() && !ReadOnly())
        Send(Sci::SCI_CLEAR);
}

void TMemoSource::DeleteChar()
{
    if (ReadOnly())
        return;
    if (DeletesSelectionFirst()) {
        DeleteSelection();
        return;
    }
    const TPoint caret = CaretPos();
    if (caret.X < LineEndColumn(caret.Y)) {
        const long position = long(PointToPosition(caret));
        ReplaceRange(position, Send(Sci::SCI_POSITIONAFTER, position), {});
        return;
    }
    if (caret.Y + 1 >= LineCount())
        return;
    TUndoGroup group(*this);
    RealizeVirtualSpace();
    const long end = Send(Sci::SCI_GETLINEENDPOSITION, caret.Y);
    ReplaceRange(end, Send(Sci::SCI_POSITIONFROMLINE, caret.Y + 1), {});
    SetCaretPos(caret);
}

void TMemoSource::DeleteCharBack()
{
    if (ReadOnly())
        return;
    if (DeletesSelectionFirst()) {
        DeleteSelection();
        return;
    }
    const TPoint caret = CaretPos();
    if (caret.X > LineEndColumn(caret.Y)) {
        SetCaretPos({caret.X - 1, caret.Y});
        return;
    }
    if (caret.X == 0) {
        if (caret.Y == 0)
            return;
        const long end = Send(Sci::SCI_GETLINEENDPOSITION, caret.Y - 1);
        ReplaceRange(end, Send(Sci::SCI_POSITIONFROMLINE, caret.Y), {});
        Send(Sci::SCI_SETEMPTYSELECTION, end);
        return;
    }
    const long position = long(PointToPosition(caret));
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    long from = Send(Sci::SCI_POSITIONBEFORE, position);
    const std::string_view text = LineView(caret.Y);
    const bool inIndent = std::all_of(text.begin(), text.begin() + (position - lineStart),
                                      text::IsSpaceOrTab);
    if (HasOption(soBackUnindents) && inIndent) {
        int32_t level = 0;
        for (int32_t line = caret.Y - 1; line >= 0; --line)
            if (!LineIsBlank(line) && IndentWidth(line) < caret.X) {
                level = IndentWidth(line);
                break;
            }
        from = long(PointToPosition({level, caret.Y}));
        ReplaceRange(from, position, std::string(size_t(level - ColumnOf(caret.Y, int32_t(from - lineStart))), ' '));
        SetCaretPos({level, caret.Y});
        return;
    }
    ReplaceRange(from, position, {});
    Send(Sci::SCI_SETEMPTYSELECTION, from);
}

void TMemoSource::DeleteLine()
{
    if (ReadOnly())
        return;
    const int32_t line = CaretPos().Y;
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    long end = Send(Sci::SCI_POSITIONFROMLINE, line + 1);
    if (line + 1 >= LineCount())
        end = Send(Sci::SCI_GETLENGTH);
    ReplaceRange(line > 0 && line + 1 >= LineCount() ? Send(Sci::SCI_GETLINEENDPOSITION, line - 1) : start, end, {});
    SetCaretPos({0, std::min(line, LineCount() - 1)});
}

// Runs an edit of the range [from, to) and restores the earlier selection, moved by the
// change of length where it lay behind the range.
void TMemoSource::EditKeepingSelection(int64_t from, int64_t to, const std::function<void()>& edit)
{
    const long count = Send(Sci::SCI_GETSELECTIONS);
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    const int64_t anchorPosition = PointToPosition(anchor), caretPosition = PointToPosition(caret);
    const int64_t lengthBefore = Send(Sci::SCI_GETLENGTH);
    edit();
    const int64_t delta = Send(Sci::SCI_GETLENGTH) - lengthBefore;
    auto moved = [&](int64_t position) {
        if (position >= to)
            return position + delta;
        return position > from ? std::max(from, std::min(position, to + delta)) : position;
    };
    if (column && count > 1) {
        SetSelection(anchor, caret, true);
        return;
    }
    Send(Sci::SCI_SETSELECTION, long(moved(caretPosition)), long(moved(anchorPosition)));
}

void TMemoSource::DeleteWordLeft()
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    const int64_t to = PointToPosition(caret);
    const int64_t from = PointToPosition(WordStartBefore(caret));
    if (from < to)
        EditKeepingSelection(from, to, [&] { ReplaceRange(from, to, {}); });
}

void TMemoSource::DeleteWordRight()
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    TUndoGroup group(*this);
    RealizeVirtualSpace();
    const int64_t from = PointToPosition(caret);
    const int64_t to = PointToPosition(WordStartAfter(caret));
    if (from < to)
        EditKeepingSelection(from, to, [&] { ReplaceRange(from, to, {}); });
}

void TMemoSource::DeleteToLineEnd()
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    const int64_t from = PointToPosition(caret);
    ReplaceRange(from, Send(Sci::SCI_GETLINEENDPOSITION, caret.Y), {});
    SetCaretPos(caret);
}

// Inserts lines at the caret: as a stream, or as a column block from the caret's column
// down, extending short lines with blanks and the text with lines.
void TMemoSource::InsertBlock(std::string_view text, bool column)
{
    TUndoGroup group(*this);
    if (!column) {
        RealizeVirtualSpace();
        std::string joined;
        const std::vector<std::string_view> lines = SplitLines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                joined += FLineBreak;
            joined += lines[i];
        }
        const int64_t position = PointToPosition(CaretPos());
        InsertAt(position, joined);
        Send(Sci::SCI_SETEMPTYSELECTION, long(position + int64_t(joined.size())));
        return;
    }
    const TPoint caret = CaretPos();
    const std::vector<std::string_view> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int32_t line = caret.Y + int32_t(i);
        if (line >= LineCount())
            InsertAt(Send(Sci::SCI_GETLENGTH), FLineBreak);
        int32_t virtualSpace = 0;
        const int64_t position = PointToPosition({caret.X, line}, &virtualSpace);
        InsertAt(position, std::string(size_t(virtualSpace), ' ') + std::string(lines[i]));
    }
    SetCaretPos(caret);
}

void TMemoSource::InsertText(std::string_view text)
{
    if (text.empty() || ReadOnly())
        return;
    TUndoGroup group(*this);
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    InsertBlock(ExpandTabs(text), false);
}

void TMemoSource::InsertChar(std::string_view utf8)
{
    if (utf8.empty() || ReadOnly())
        return;
    int32_t virtualSpace = 0;
    const int64_t at = PointToPosition(CaretPos(), &virtualSpace);
    if (!InsertMode() && HasOption(soGroupUndo) && FUndoLimit > 0 && !HasSelection() && virtualSpace == 0) {
        TypeOver(at, utf8);
        return;
    }
    {
        // plain typing stays one Scintilla step, so that typed characters merge
        std::unique_ptr<TUndoGroup> group;
        if (HasSelection() || !InsertMode() || CaretPos().X > LineEndColumn(CaretPos().Y))
            group = std::make_unique<TUndoGroup>(*this);
        if (HasSelection()) {
            if (HasOption(soOverwriteBlocks))
                DeleteSelection();
            else
                ClearSelection();
        }
        RealizeVirtualSpace();
        const TPoint caret = CaretPos();
        const int64_t position = PointToPosition(caret);
        int64_t end = position;
        if (!InsertMode() && caret.X < LineEndColumn(caret.Y))
            end = Send(Sci::SCI_POSITIONAFTER, long(position));
        if (end > position)
            ReplaceRange(position, end, {});
        Send(Sci::SCI_SETEMPTYSELECTION, long(position));
        Editor()->SendScintilla(Sci::SCI_ADDTEXT, utf8.size(), utf8.data());
        Send(Sci::SCI_CHOOSECARETX);
    }
    if (!HasOption(soGroupUndo)) {
        Send(Sci::SCI_BEGINUNDOACTION);  // an empty step ends the merging of typed characters
        Send(Sci::SCI_ENDUNDOACTION);
    }
}

// Overwrites the character at the position. Characters typed over one after another make
// one undo step, as typing does in insert mode: the run's step is undone and done again
// with the new character.
void TMemoSource::TypeOver(int64_t position, std::string_view utf8)
{
    TOverwriteRun& run = FOverwriteRun;
    const bool continues = run.Edits == FEdits && run.Start + int64_t(run.Typed.size()) == position && CanUndo();
    const int64_t end = position < Send(Sci::SCI_GETLINEENDPOSITION, Send(Sci::SCI_LINEFROMPOSITION, long(position)))
        ? Send(Sci::SCI_POSITIONAFTER, long(position)) : position;
    const auto* replaced = reinterpret_cast<const char*>(Send(Sci::SCI_GETRANGEPOINTER, long(position), long(end - position)));
    if (continues) {
        run.Replaced.append(replaced, size_t(end - position));
        run.Typed += utf8;
        Undo();
    } else {
        run = {position, std::string(replaced, size_t(end - position)), std::string(utf8)};
    }
    {
        TUndoGroup group(*this);
        ReplaceRange(run.Start, run.Start + int64_t(run.Replaced.size()), run.Typed);
    }
    Send(Sci::SCI_SETEMPTYSELECTION, long(run.Start + int64_t(run.Typed.size())));
    Send(Sci::SCI_CHOOSECARETX);
    run.Edits = FEdits;
}

void TMemoSource::DuplicateSelection()
{
    if (ReadOnly())
        return;
    if (!HasSelection())
        return;
    const std::string text = SelectedText();
    const bool column = IsColumnSelection();
    const TPoint caret = CaretPos();
    SetCaretPos(caret);
    InsertBlock(text, column);
    SetCaretPos(caret);
}

void TMemoSource::BreakLine()
{
    if (ReadOnly())
        return;
    TUndoGroup group(*this);
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const int64_t position = PointToPosition(CaretPos());
    InsertAt(position, FLineBreak);
    Send(Sci::SCI_SETEMPTYSELECTION, long(position));
}

void TMemoSource::LineBreak()
{
    if (ReadOnly())
        return;
    TUndoGroup group(*this);
    const TPoint caret = CaretPos();
    if (!InsertMode()) {
        std::string indent = AutoIndent(caret.Y);
        if (caret.Y + 1 >= LineCount()) {
            if (!HasOption(soBeyondFileEnd))
                return;
            InsertAt(Send(Sci::SCI_GETLENGTH), FLineBreak);
        }
        SetCaretPos({ColumnOf(caret.Y, int32_t(indent.size())), caret.Y + 1});
        return;
    }
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const TPoint at = CaretPos();
    const int64_t position = PointToPosition(at);
    const std::string text = FLineBreak + AutoIndent(at.Y);
    InsertAt(position, text);
    Send(Sci::SCI_SETEMPTYSELECTION, long(position + int64_t(text.size())));
    Send(Sci::SCI_SCROLLCARET);
}

void TMemoSource::SelectedLines(int32_t& first, int32_t& last) const
{
    const TPoint start = SelStart(), end = SelEnd();
    first = start.Y;
    last = end.Y;
    if (!IsColumnSelection() && end.X == 0 && last > first)
        --last;
}

void TMemoSource::TransformSelectedLines(const std::function<std::string(const std::string&)>& transform)
{
    if (!HasSelection() || ReadOnly())
        return;
    int32_t first = 0, last = 0;
    SelectedLines(first, last);
    TUndoGroup group(*this);
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    for (int32_t line = first; line <= last; ++line) {
        const std::string before = GetLineText(line);
        const std::string after = transform(before);
        if (after != before)
            SetLineText(line, after);
    }
    if (column)
        SetSelection(anchor, caret, true);
}

void TMemoSource::IndentBlock()
{
    const std::string indent(size_t(FBlockIndent), ' ');
    TransformSelectedLines([&](const std::string& line) { return line.empty() ? line : indent + line; });
}

void TMemoSource::UnindentBlock()
{
    TransformSelectedLines([&](const std::string& line) {
        size_t n = 0;
        while (n < line.size() && n < size_t(FBlockIndent) && text::IsSpaceOrTab(line[n]))
            ++n;
        return line.substr(n);
    });
}

void TMemoSource::QuoteBlock()
{
    TransformSelectedLines([](const std::string& line) { return ">" + line; });
}

void TMemoSource::IndentLinesToTabStop(bool forward)
{
    int32_t firstLine = 0, lastLine = 0;
    SelectedLines(firstLine, lastLine);
    TUndoGroup group(*this);
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        if (LineIsBlank(line))
            continue;
        const int32_t width = IndentWidth(line);
        const std::string text = GetLineText(line);
        const size_t blanks = text.find_first_not_of(" \t");
        SetLineText(line, IndentText(forward ? NextTabStop(width) : PrevTabStop(width)) + text.substr(blanks));
    }
}

void TMemoSource::TabKey()
{
    if (ReadOnly())
        return;
    if (HasSelection()) {
        int32_t first = 0, last = 0;
        SelectedLines(first, last);
        if (first != last) {
            IndentLinesToTabStop(true);
            return;
        }
    }
    TUndoGroup group(*this);
    if (HasSelection())
        DeleteSelection();
    const TPoint caret = CaretPos();
    int32_t target = NextTabStop(caret.X);
    bool smart = false;
    if (HasOption(soSmartTab))
        for (int32_t line = caret.Y - 1; line >= 0; --line)
            if (!LineIsBlank(line)) {
                const TPoint next = WordStartAfter({caret.X, line});
                if (next.Y == line && next.X > caret.X && next.X < LineEndColumn(line)) {
                    target = next.X;
                    smart = true;
                }
                break;
            }
    if (!InsertMode()) {
        SetCaretPos({target, caret.Y});
        return;
    }
    RealizeVirtualSpace();
    const int64_t position = PointToPosition(caret);
    const std::string text = UsesTabCharacters() && !smart ? std::string("\t") : std::string(size_t(target - caret.X), ' ');
    InsertAt(position, text);
    Send(Sci::SCI_SETEMPTYSELECTION, long(position + int64_t(text.size())));
}

void TMemoSource::BackTab()
{
    if (HasSelection()) {
        int32_t first = 0, last = 0;
        SelectedLines(first, last);
        if (first != last) {
            if (!ReadOnly())
                IndentLinesToTabStop(false);
            return;
        }
    }
    const TPoint caret = CaretPos();
    SetCaretPos({PrevTabStop(caret.X), caret.Y});
}

// ---- words and case -------------------------------------------------------------------

void TMemoSource::WordBounds(int32_t line, int32_t byteColumn, int32_t& start, int32_t& end) const
{
    const std::string_view text = LineView(line);
    int32_t at = std::min(byteColumn, int32_t(text.size()));
    auto word = [&](int32_t i) { return i >= 0 && i < int32_t(text.size()) && FWordChars[static_cast<unsigned char>(text[size_t(i)])]; };
    if (!word(at) && word(at - 1))
        --at;
    start = end = at;
    if (!word(at))
        return;
    while (word(start - 1))
        --start;
    while (word(end))
        ++end;
}

std::string TMemoSource::WordAtCursor() const
{
    const TPoint caret = CaretPos();
    const int32_t byteColumn = int32_t(PointToPosition(caret) - Send(Sci::SCI_POSITIONFROMLINE, caret.Y));
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, byteColumn, start, end);
    return std::string(LineView(caret.Y).substr(size_t(start), size_t(end - start)));
}

void TMemoSource::SelectWord()
{
    const TPoint caret = CaretPos();
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, int32_t(PointToPosition(caret) - lineStart), start, end);
    if (start < end)
        Send(Sci::SCI_SETSELECTION, lineStart + end, lineStart + start);
}

void TMemoSource::SelectLine()
{
    const int32_t line = CaretPos().Y;
    const long start = Send(Sci::SCI_POSITIONFROMLINE, line);
    const long end = line + 1 < LineCount() ? Send(Sci::SCI_POSITIONFROMLINE, line + 1) : Send(Sci::SCI_GETLENGTH);
    if (AllowsBlock(false))
        Send(Sci::SCI_SETSELECTION, start, end);
    else
        Send(Sci::SCI_SETEMPTYSELECTION, start);
}

void TMemoSource::SelectAll()
{
    if (AllowsBlock(false))
        Send(Sci::SCI_SETSELECTION, Send(Sci::SCI_GETLENGTH), 0);
}

void TMemoSource::ChangeSelectionCase(bool upper)
{
    if (!HasSelection() || ReadOnly())
        return;
    TUndoGroup group(*this);
    const bool column = IsColumnSelection();
    const TPoint anchor = Anchor(), caret = CaretPos();
    const long count = Send(Sci::SCI_GETSELECTIONS);
    std::vector<std::pair<long, long>> ranges;
    for (long n = 0; n < count; ++n)
        ranges.emplace_back(Send(Sci::SCI_GETSELECTIONNSTART, n), Send(Sci::SCI_GETSELECTIONNEND, n));
    std::sort(ranges.rbegin(), ranges.rend());
    const long caretPosition = long(PointToPosition(caret)), anchorPosition = long(PointToPosition(anchor));
    for (const auto& [from, to] : ranges) {
        const std::string text = std::string(
            static_cast<const char*>(reinterpret_cast<void*>(Send(Sci::SCI_GETRANGEPOINTER, from, to - from))),
            size_t(to - from));
        ReplaceRange(from, to, ChangeCase(text, upper));
    }
    if (column)
        SetSelection(anchor, caret, true);
    else
        Send(Sci::SCI_SETSELECTION, caretPosition, anchorPosition);
}

void TMemoSource::ChangeWordCase(bool upper)
{
    if (ReadOnly())
        return;
    const TPoint caret = CaretPos();
    const long lineStart = Send(Sci::SCI_POSITIONFROMLINE, caret.Y);
    int32_t start = 0, end = 0;
    WordBounds(caret.Y, int32_t(PointToPosition(caret) - lineStart), start, end);
    if (start == end)
        return;
    const std::string word(LineView(caret.Y).substr(size_t(start), size_t(end - start)));
    EditKeepingSelection(lineStart + start, lineStart + end,
                         [&] { ReplaceRange(lineStart + start, lineStart + end, ChangeCase(word, upper)); });
}

// ---- clipboard ------------------------------------------------------------------------

void TMemoSource::CopyToClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!HasSelection()) {
        if (HasOption(soCopyWithoutSelection))
            clipboard->clear();
        return;
    }
    const std::string text = SelectedText();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    data->setData(MemoBytesMime, QByteArray(text.data(), qsizetype(text.size())));
    clipboard->setMimeData(data);
    ClipboardMemory() = {IsColumnSelection(), text};
}

void TMemoSource::CutToClipboard()
{
    if (!HasSelection()) {
        QApplication::clipboard()->clear();
        return;
    }
    CopyToClipboard();
    if (!ReadOnly())
        DeleteSelection();
}

bool TMemoSource::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasFormat(MemoBytesMime));
}

void TMemoSource::Paste()
{
    if (ReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (ReadOnly() || !data)
        return;
    const std::string text = data->hasFormat(MemoBytesMime) ? data->data(MemoBytesMime).toStdString()
                                                            : data->text().toUtf8().toStdString();
    if (text.empty())
        return;
    const TClipboardMemory& memory = ClipboardMemory();
    const bool column = memory.Column && memory.Text == text;
    TUndoGroup group(*this);
    if (HasSelection())
        DeletesSelectionFirst() ? DeleteSelection() : ClearSelection();
    const TPoint start = CaretPos();
    InsertBlock(ExpandTabs(text), column);
    if (HasOption(soPersistentBlocks) && !column)
        SetSelection(start, CaretPos(), false);
}

// ---- code templates -------------------------------------------------------------------

void TMemoSource::InsertCodeTemplate(const TMemoCodeTemplate& item)
{
    if (ReadOnly())
        return;
    TUndoGroup group(*this);
    if (HasSelection())
        DeleteSelection();
    RealizeVirtualSpace();
    const TPoint caret = CaretPos();
    const std::string indent = IndentText(IndentWidth(caret.Y) < caret.X ? IndentWidth(caret.Y) : caret.X);
    std::string text;
    int64_t caretOffset = -1;
    for (size_t i = 0; i < item.Code.size(); ++i) {
        if (i > 0)
            text += FLineBreak + indent;
        std::string line = item.Code[i];
        if (const size_t bar = line.find('|'); bar != std::string::npos && caretOffset < 0) {
            caretOffset = int64_t(text.size() + bar);
            line.erase(bar, 1);
        }
        text += line;
    }
    const int64_t position = PointToPosition(caret);
    InsertAt(position, text);
    Send(Sci::SCI_SETEMPTYSELECTION, long(position + (caretOffset < 0 ? int64_t(text.size()) : caretOffset)));
    Send(Sci::SCI_SCROLLCARET);
}

// ---- search ---------------------------------------------------------------------------

int TMemoSource::SearchFlags(const TSearchOptions& options) const
{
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
    const long found = Editor()->SendScintilla(Sci::SCI_SEARCHINTARGET, options.TextToFind.size(),
                                                options.TextToFind.c_str());
    if (found < 0)
        return false;
    matchStart = found;
    matchEnd = Send(Sci::SCI_GETTARGETEND);
    return true;
}

// The first match of a plain text at or after `from`, letter case folded for ASCII only;
// the text is searched in place.
int64_t TMemoSource::FindPlain(const TSearchOptions& options, int64_t from) const
{
    const auto* text = static_cast<const char*>(FEngine->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const int64_t length = FEngine->SendScintilla(Sci::SCI_GETLENGTH);
    const std::string& pattern = options.TextToFind;
    const char* const end = text + length;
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
            ++at;
        }
        return -1;
    }
    // Boyer-Moore-Horspool with ASCII letters folded
    static const std::array<unsigned char, 256> fold = [] {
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
    for (size_t i = 0; i + 1 < m; ++i)
        skip[static_cast<unsigned char>(folded[i])] = m - 1 - i;
    for (int c = 'A'; c <= 'Z'; ++c)
        skip[size_t(c)] = skip[size_t(c - 'A' + 'a')];
    const auto last = static_cast<unsigned char>(folded[m - 1]);
    while (end - at >= ptrdiff_t(m)) {
        const auto tail = static_cast<unsigned char>(at[m - 1]);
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
    const QString pattern = QString::fromUtf8(options.TextToFind.data(), qsizetype(options.TextToFind.size()));
    const auto isWord = [this](QChar c) { return c.unicode() >= 0x80 ? c.isLetterOrNumber() : FWordChars[c.unicode()]; };
    for (int32_t line = int32_t(Send(Sci::SCI_LINEFROMPOSITION, long(from))); line < LineCount(); ++line) {
        const int64_t lineStart = Send(Sci::SCI_POSITIONFROMLINE, line);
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

bool TMemoSource::FindFrom(const TSearchOptions& options, TPoint& position)
{
    if (options.TextToFind.empty() || position.Y >= LineCount())
        return false;
    const int64_t from = PointToPosition(position);
    int64_t matchStart = -1, matchEnd = -1;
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
    QMessageBox::information(View(), QStringLiteral("Information"),
                             QStringLiteral("Search string '%1' not found").arg(QString::fromStdString(text)));
}

TMemoSource::TReplaceAnswer TMemoSource::PromptReplace(const std::string& text)
{
    const auto answer = QMessageBox::question(
        View(), QStringLiteral("Confirm"), QStringLiteral("Replace this occurrence of '%1'?").arg(QString::fromStdString(text)),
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
    if (options.FirstSearch) {
        const bool selected = options.Scope == TSearchScope::ssSelectedText && HasSelection() && !IsColumnSelection();
        FScopeStart = selected ? Send(Sci::SCI_GETSELECTIONSTART) : 0;
        FScopeEnd = selected ? Send(Sci::SCI_GETSELECTIONEND) : -1;
    }
    const int64_t scopeEnd = FScopeEnd < 0 ? Send(Sci::SCI_GETLENGTH) : FScopeEnd;
    int64_t from;
    if (options.FirstSearch && options.Origin == TSearchOrigin::soEntireScope)
        from = forward ? FScopeStart : scopeEnd;
    else
        from = std::clamp<int64_t>(forward ? Send(Sci::SCI_GETSELECTIONEND) : Send(Sci::SCI_GETSELECTIONSTART),
                                   FScopeStart, scopeEnd);
    options.FirstSearch = false;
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
    Send(Sci::SCI_SETSELECTION, long(forward ? matchEnd : matchStart), long(forward ? matchStart : matchEnd));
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
    TUndoGroup group(*this);
    int64_t matchStart = 0, matchEnd = 0;
    while (NextMatch(matchStart, matchEnd)) {
        found = true;
        SelectMatch(matchStart, matchEnd);
        if (prompt) {
            const TReplaceAnswer answer = PromptReplace(options.TextToFind);
            if (answer == TReplaceAnswer::Cancel)
                break;
            if (answer == TReplaceAnswer::No) {
                if (matchStart == matchEnd)
                    FLastEmptyMatch = matchEnd;
                continue;
            }
            if (answer == TReplaceAnswer::All)
                all = true, prompt = false;
        }
        Send(Sci::SCI_SETTARGETRANGE, long(matchStart), long(matchEnd));
        const long length = Editor()->SendScintilla(options.RegularExpr ? Sci::SCI_REPLACETARGETRE : Sci::SCI_REPLACETARGET,
                                                    options.ReplaceWith.size(), options.ReplaceWith.c_str());
        if (FScopeEnd >= 0)
            FScopeEnd += length - (matchEnd - matchStart);
        FLastEmptyMatch = matchStart == matchEnd ? matchStart + length : -1;
        SelectMatch(matchStart, matchStart + length);
        replaced = true;
        if (!all)
            break;
    }
    if (!found && options.ShowNotFound)
        ShowNotFound(options.TextToFind);
    return replaced;
}

std::unique_ptr<QDialog> TMemoSource::CreateSearchDialog() { return std::make_unique<TMemoSearchDialog>(false, View()); }

std::unique_ptr<QDialog> TMemoSource::CreateReplaceDialog()
{
    if (ReadOnly())
        return nullptr;
    return std::make_unique<TMemoSearchDialog>(true, View());
}

// Offers the word at the caret when asked to, runs the search or the replace dialog and,
// when it is confirmed, makes the next search the first of a new one.
bool TMemoSource::RunSearchDialog(bool replace)
{
    if (HasOption(soFindTextAtCursor))
        if (const std::string word = WordAtCursor(); !word.empty())
            SearchOptions().TextToFind = word;
    std::unique_ptr<QDialog> dialog = replace ? CreateReplaceDialog() : CreateSearchDialog();
    if (!dialog || dialog->exec() != QDialog::Accepted)
        return false;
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
