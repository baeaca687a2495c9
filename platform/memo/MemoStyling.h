#pragma once

#include "platform/memo/MemoFolding.h"
#include "platform/memo/MemoParser.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Container styling of a text: the parser is handed the lines that Scintilla needs styled,
// in order, with one 32-bit state a line kept here (moving with the lines on edits); web addresses get
// the URL style over the parser's; a line with a line style is drawn in that style's slot
// across the whole line; the columns of the tab characters
// of lines go to the views, which lay out their tab stops. With a folder, each line styled
// gets its fold level in the same pass, from the styles just written and a carry kept
// beside the line states. The levels stay here; Scintilla is handed those of the lines that
// are shown or that a fold needs, and from then on every new level of such a line, so that
// a pass over a whole text leaves it a handful of levels.
namespace memo {

class TMemoDocument;
class TTabStops;

// Where the styles of the text are known to be right: lines before StyledEnd, and the
// lines [TailFrom, TailTo) that an edit left behind it, parsed from TailStartState (and
// folded from TailStartCarry).
// An edit is told in two steps, BeforeEdit then AfterEdit, and nothing may restyle between
// them. The tail is empty (0, 0) or a run of lines behind the edit's first line.
struct TStyledLines {
    int32_t StyledEnd = 0;  // Scintilla's end of styling, as a line
    int32_t TailFrom = 0, TailTo = 0;
    uint32_t TailStartState = 0, TailStartCarry = 0;
    int32_t FPendingLast = 0;
    bool EditPending = false;  // between BeforeEdit and AfterEdit

    void Clear() { *this = {}; }
    // Before lines [first, last] are replaced; the lines after them keep their styles.
    void BeforeEdit(int32_t first, int32_t last, uint32_t lastLineState, uint32_t lastLineCarry = 0);
    // After the edit, with the number of lines it added (negative when it removed some).
    void AfterEdit(int32_t linesAdded);
    bool Valid() const;
};

// A value for each line (the state at its end), kept with a gap at the place of the last
// change: lines added or removed there move only the values between it and the change
// before, not every value behind them. Lines are counted without the gap: [0, Size()).
template <typename T> class TLineValues {
public:
    size_t Size() const { return FBody.size() - FGapLength; }
    T operator[](size_t line) const { return FBody[Index(line)]; }
    T& operator[](size_t line) { return FBody[Index(line)]; }
    void Assign(size_t count);  // all 0
    void Insert(size_t line, size_t count);  // before the line (at most Size()), 0
    void Erase(size_t line, size_t count);   // lines [line, line + count) of the Size()
    bool Valid() const { return FGapStart <= Size() && FGapStart + FGapLength <= FBody.size(); }

private:
    size_t Index(size_t line) const;
    void GapTo(size_t line);

    std::vector<T> FBody;
    size_t FGapStart = 0, FGapLength = 0;
};

using TLineStates = TLineValues<uint32_t>;

// Marks web addresses ("http://", "https://", "ftp://", "www.", any letter case, at a word
// start) in ids with the style.
void MarkWebAddresses(std::string_view text, uint8_t* ids, uint8_t style);

class TMemoStyling {
public:
    TMemoStyling(TMemoDocument& document, const TTabStops& tabStops);

    static constexpr int32_t UrlStyle = 12;
    // A line with a line style is drawn in slot FirstTextStyleSlot + style - 1 across the
    // whole line; the parser's looks take the slots below. Struck-out line styles are
    // drawn by indicator FirstLineStyleIndicator + style - 1.
    static constexpr int32_t FirstTextStyleSlot = 247;
    static constexpr int FirstLineStyleIndicator = 8;

    TMemoParser* Parser() const { return FParser; }
    void SetParser(TMemoParser* parser) { FParser = parser; }
    // Lines fold as the folder says (none: no fold levels); every line is styled again.
    const TLineFolder* Folder() const { return FFolder.get(); }
    void SetFolder(std::unique_ptr<TLineFolder> folder);
    // The line's fold level as last styled (FoldBase before), with its flags.
    int32_t FoldLevel(int32_t line) const;
    // Styles the lines [first, last] and hands Scintilla their levels, and those of the
    // blank lines before them up to one with text, which its margin reads back to.
    void ShowFoldLevels(int32_t first, int32_t last);
    // The first line behind the region that the line heads, styling up to it (the line
    // count when the region reaches the end).
    int32_t FoldRegionEnd(int32_t header);
    // The line that heads the innermost region holding the line (-1: none), styled first.
    int32_t FoldParent(int32_t line);
    // Told true before levels go to Scintilla for lines it never held, false after: those
    // lines head no region a view folded, and the views must not fold by their change.
    std::function<void(bool quiet)> OnQuietFolds;
    // Looks that are alike share one Scintilla style; slots skip Scintilla's own styles.
    void RebuildStyleMap();
    uint8_t SlotOfStyle(int32_t styleId) const { return FSlotOfStyle[uint8_t(styleId)]; }
    const std::array<int16_t, 256>& StyleOfSlot() const { return FStyleOfSlot; }

    // Told the columns of the tab characters of each line styled that holds one, when the
    // stops are not uniform.
    std::function<void(int32_t line, const std::vector<int32_t>& columns)> OnTabStops;

    uint32_t LineState(int32_t line);
    int32_t StyleIdAt(int32_t line, int32_t byteColumn);
    // Every line is parsed again from the first.
    void RestyleAll();
    // After a change of the line's line style.
    void LineStyleChanged(int32_t line);

    // The document's events.
    void StyleNeeded(int64_t endPosition);
    void BeforeEdit(int32_t first, int32_t last);
    void AfterEdit(int32_t first, int32_t linesAdded);
    void Loaded();

private:
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // A line as its scan finds it: the text, the length of its line break, and whether it
    // holds a tab, a byte that may anchor a web address or a NUL.
    struct TLineScan {
        std::string_view Text;
        size_t BreakLength;
        bool HasTab, MayHoldAddress, HasNul;
    };
    static TLineScan ScanLine(const char* from, const char* limit);
    // The styles of a stretch of bytes from Start, and the tab stops of its lines.
    struct TStyleRun {
        std::unique_ptr<char[]> Bytes;
        size_t Size = 0, Capacity = 0;
        char* Extend(size_t count);  // the count bytes added at the end, not set
    };
    struct TStyledPiece {
        int64_t Start = 0;
        TStyleRun Styles;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> TabStops;
        std::vector<std::pair<int32_t, int32_t>> FoldLevels;  // line, level
    };
    // What a parse of lines needs of Scintilla, asked for before it starts.
    struct TRunPlan {
        int32_t Line = 0, LastLine = 0;
        int64_t Position = 0, End = 0;  // where the first line begins and the last one ends
        const char* Text = nullptr;     // the text from Position to End
        std::vector<std::pair<int32_t, int32_t>> LineStyles;  // lines with a line style, in order
        int64_t TailPosition = 0;       // where the line styling may resume at begins
    };
    class TPiecePipe;
    // Answers the line's end state; the fold carry goes from the line before to this one.
    uint32_t StyleLine(int32_t line, const TLineScan& scan, uint32_t startState, int32_t lineStyle, TStyledPiece& piece,
                       uint32_t& foldCarry);
    // Lines from the given one up to lastLine (at most a block's count) parsed in one call,
    // for lines with no line style and no fold rules; answers the lines styled.
    int32_t StyleBlock(int32_t line, int32_t lastLine, const char* text, const char* limit, uint32_t& state,
                       TStyledPiece& piece);
    // A parsed line's web addresses, its break's cells and its tab stops.
    void FinishParsedLine(int32_t line, const TLineScan& scan, uint8_t* cells, TStyledPiece& piece);
    void KeepTabStops(int32_t line, const TLineScan& scan, TStyledPiece& piece);
    void FoldLine(int32_t line, std::string_view text, const uint8_t* ids, uint32_t& foldCarry, TStyledPiece& piece);
    // Keeps the line's level, queued for Scintilla when it holds the line's level.
    void KeepFoldLevel(int32_t line, int32_t level, TStyledPiece& piece);
    void ApplyFoldLevel(int32_t line, int32_t level);
    std::vector<int32_t> TabColumns(std::string_view text) const;
    // Parses the plan's lines into pieces, each passed on when full (answering the piece to
    // go on with); answers the last piece, not yet passed.
    TStyledPiece* ParseRun(const TRunPlan& plan, TStyledPiece* piece, const std::function<TStyledPiece*(TStyledPiece*)>& pass);
    void Apply(TStyledPiece& piece);  // to Scintilla; the piece is empty after, starting where it ended
    void RestyleLine(int32_t line);
    // The lines of [first, last] that have a line style, in order, with their styles.
    std::vector<std::pair<int32_t, int32_t>> LineStylesOf(int32_t first, int32_t last) const;
    void RefreshLineStyleIndicator(int32_t line);

    TMemoDocument& FDocument;
    const TTabStops& FTabStops;
    TMemoParser* FParser = nullptr;
    TStyledLines FStyledLines;
    TLineStates FLineStates;  // as last parsed
    std::unique_ptr<TLineFolder> FFolder;
    TLineStates FFoldCarries;  // at the end of each line, beside the states while there is a folder
    // The level of each line, with HandedFlag when Scintilla holds it.
    static constexpr uint16_t HandedFlag = 1u << 15;
    TLineValues<uint16_t> FFoldLevels;
    std::array<uint8_t, 256> FSlotOfStyle{};
    std::array<int16_t, 256> FStyleOfSlot{};
    std::vector<uint8_t> FIds;  // style identifiers of a line drawn in a line style
    TStyledPiece FPiece;  // the styles of a short run, reused
    bool FSettingLevels = false;  // a view that hears of a level may ask for styles meanwhile
};

} // namespace memo
