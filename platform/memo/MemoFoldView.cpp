// The view's folding and bracket matching: the fold margin, folding of one region, of all
// and of one level, the bracket highlight at the caret and the move to the match. Scintilla
// holds the fold levels of the lines it was handed (MemoStyling.h): each fold hands it
// those of its lines first, and clicks in the fold margin come here to do so.
#include "platform/memo/DCMemo.h"

#include "platform/graphics/QtGraphics.h"
#include "platform/memo/MemoFolding.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

constexpr int FoldMargin = 2;
constexpr int FoldMarginWidth = 14;
constexpr char Brackets[] = "()[]{}";
// How far a bracket's match is looked for, so that one without a match in a long text
// costs the caret's moves little.
constexpr long MaxBracketDistance = 1 << 20;

bool IsHeader(long level) { return (level & TLineFolder::HeaderFlag) != 0; }
bool IsWhite(long level) { return (level & TLineFolder::WhiteFlag) != 0; }
long LevelNumber(long level) { return level & Sci::SC_FOLDLEVELNUMBERMASK; }

} // namespace

void TDCMemo::SetupFolding()
{
    Editor()->SendScintilla(Sci::SCI_SETMARGINTYPEN, FoldMargin, Sci::SC_MARGIN_SYMBOL);
    Editor()->SendScintilla(Sci::SCI_SETMARGINMASKN, FoldMargin, Sci::SC_MASK_FOLDERS);
    Editor()->SendScintilla(Sci::SCI_SETMARGINSENSITIVEN, FoldMargin, 1);
    // Scintilla shows the lines that an edit or a change of level reveals, and draws a line
    // under a folded region
    Editor()->SendScintilla(Sci::SCI_SETAUTOMATICFOLD, Sci::SC_AUTOMATICFOLD_SHOW | Sci::SC_AUTOMATICFOLD_CHANGE);
    Editor()->SendScintilla(Sci::SCI_SETFOLDFLAGS, Sci::SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    static constexpr std::pair<int, int> markers[] = {
        {Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_BOXMINUS},
        {Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_BOXPLUS},
        {Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE},
        {Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_LCORNER},
        {Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_BOXPLUSCONNECTED},
        {Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_BOXMINUSCONNECTED},
        {Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNER},
    };
    for (const auto& [number, symbol] : markers) {
        Editor()->SendScintilla(Sci::SCI_MARKERDEFINE, number, symbol);
        Editor()->SendScintilla(Sci::SCI_MARKERSETFORE, number, QColor(Qt::white));
        Editor()->SendScintilla(Sci::SCI_MARKERSETBACK, number, QColor(128, 128, 128));
    }
}

void TDCMemo::ApplyFoldMargin()
{
    const bool folds = FSource && FSource->FoldRules();
    Editor()->SendScintilla(Sci::SCI_SETMARGINWIDTHN, FoldMargin, folds ? FoldMarginWidth : 0);
    const QColor face = graphics::ToQColor(graphics::clBtnFace);
    Editor()->SendScintilla(Sci::SCI_SETFOLDMARGINCOLOUR, 1, face);
    Editor()->SendScintilla(Sci::SCI_SETFOLDMARGINHICOLOUR, 1, face);
}

void TDCMemo::ApplyBracketStyles()
{
    Editor()->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACELIGHT, QColor(190, 225, 255));
    Editor()->SendScintilla(Sci::SCI_STYLESETBOLD, Sci::STYLE_BRACELIGHT, 1);
    Editor()->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_BRACEBAD, QColor(Qt::white));
    Editor()->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_BRACEBAD, QColor(220, 40, 40));
    Editor()->SendScintilla(Sci::SCI_STYLESETBOLD, Sci::STYLE_BRACEBAD, 1);
}

// ---- folding --------------------------------------------------------------------------

// A caret on a line that folding hid goes to the first line of the outermost folded region
// that holds it, which is shown.
void TDCMemo::KeepCaretShown()
{
    const long caret = Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS);
    long line = Editor()->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    while (line > 0 && !Editor()->SendScintilla(Sci::SCI_GETLINEVISIBLE, line)) {
        const long parent = Editor()->SendScintilla(Sci::SCI_GETFOLDPARENT, line);
        if (parent < 0 || parent >= line)
            break;
        line = parent;
    }
    if (line != Editor()->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret))
        FSource->SetCaretPos({0, int32_t(line)});
}

void TDCMemo::SourceFoldsQuiet(bool quiet)
{
    const long flags = Editor()->SendScintilla(Sci::SCI_GETAUTOMATICFOLD);
    Editor()->SendScintilla(Sci::SCI_SETAUTOMATICFOLD, quiet ? flags & ~Sci::SC_AUTOMATICFOLD_CHANGE : flags | Sci::SC_AUTOMATICFOLD_CHANGE);
}

void TDCMemo::ShowFoldLevels(long top, long last)
{
    if (!FSource->FoldRules())
        return;
    // a folded region's lines are handed with it: those after each line shown are enough
    for (long display = top; display <= last; ++display) {
        const long line = Editor()->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, display);
        if (line >= FSource->LineCount())
            break;
        FSource->ShowFoldLevels(int32_t(line), int32_t(line) + 1);
    }
}

void TDCMemo::FoldLines(int32_t header, int action)
{
    FSource->ShowFoldLevels(header, FSource->FoldRegionEnd(header));
    Editor()->SendScintilla(Sci::SCI_FOLDLINE, header, action);
}

void TDCMemo::FoldAllLines(int action)
{
    FSource->ShowFoldLevels(0, FSource->LineCount() - 1);
    Editor()->SendScintilla(Sci::SCI_FOLDALL, action);
}

// A click folds or unfolds the region; with Shift it unfolds it with every region inside,
// with Ctrl it folds or unfolds those too, with both all regions.
bool TDCMemo::FoldMarginClicked(int margin, int32_t line, int modifiers)
{
    if (margin != FoldMargin)
        return false;
    if (!FSource->FoldRules() || !IsHeader(FSource->FoldLevel(line)))
        return true;
    const bool shift = (modifiers & Sci::SCMOD_SHIFT) != 0, ctrl = (modifiers & Sci::SCMOD_CTRL) != 0;
    if (shift && ctrl) {
        FoldAllLines(Sci::SC_FOLDACTION_TOGGLE);
    } else if (shift || ctrl) {
        FSource->ShowFoldLevels(line, FSource->FoldRegionEnd(line));
        Editor()->SendScintilla(Sci::SCI_FOLDCHILDREN, line, shift ? Sci::SC_FOLDACTION_EXPAND : Sci::SC_FOLDACTION_TOGGLE);
    } else {
        FoldLines(line, Sci::SC_FOLDACTION_TOGGLE);
    }
    KeepCaretShown();
    return true;
}

void TDCMemo::FoldRegion(bool fold)
{
    if (!FSource->FoldRules())
        return;
    const int32_t line = FSource->CaretPos().Y;
    FSource->ShowFoldLevels(line, line);
    // a folded first line unfolds itself; else the region goes that holds the line
    const int32_t header = !IsHeader(FSource->FoldLevel(line)) || (fold && !Editor()->SendScintilla(Sci::SCI_GETFOLDEXPANDED, line))
        ? FSource->FoldParent(line)
        : line;
    if (header < 0)
        return;
    FoldLines(header, fold ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND);
    KeepCaretShown();
}

void TDCMemo::FoldAll(bool fold)
{
    if (!FSource->FoldRules())
        return;
    FoldAllLines(fold ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND);
    KeepCaretShown();
}

// One pass over the levels with the regions open at each line: a region holds the lines
// behind its first whose level is deeper than its own, and blank lines.
void TDCMemo::FoldLevel(int32_t level)
{
    if (!FSource->FoldRules() || level < 1)
        return;
    const int32_t lineCount = FSource->LineCount();
    FSource->ShowFoldLevels(0, lineCount - 1);
    std::vector<long> open;  // the level numbers of the regions around the line
    for (int32_t line = 0; line < lineCount; ++line) {
        const long lineLevel = FSource->FoldLevel(line);
        if (IsWhite(lineLevel))
            continue;
        while (!open.empty() && open.back() >= LevelNumber(lineLevel))
            open.pop_back();
        if (!IsHeader(lineLevel))
            continue;
        open.push_back(LevelNumber(lineLevel));
        const int32_t depth = int32_t(open.size());
        if (depth <= level)
            Editor()->SendScintilla(Sci::SCI_FOLDLINE, line, depth == level ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND);
    }
    KeepCaretShown();
}

// ---- brackets -------------------------------------------------------------------------

long TDCMemo::BracketAtCaret() const
{
    const long caret = Editor()->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long length = Editor()->SendScintilla(Sci::SCI_GETLENGTH);
    for (const long at : {caret - 1, caret}) {
        if (at < 0 || at >= length)
            continue;
        const char c = char(Editor()->SendScintilla(Sci::SCI_GETCHARAT, at));
        if (c != '\0' && std::strchr(Brackets, c) && FSource->StyleClassAt(at) == scCode)
            return at;
    }
    return -1;
}

// A bracket matches one of its own style only, as in Scintilla: a bracket of code never
// one in a comment or a string. The search goes at most MaxBracketDistance bytes, styled
// first.
long TDCMemo::MatchingBracket(long at) const
{
    const long length = Editor()->SendScintilla(Sci::SCI_GETLENGTH);
    const char bracket = char(Editor()->SendScintilla(Sci::SCI_GETCHARAT, at));
    const char* const found = std::strchr(Brackets, bracket);
    const bool opening = (found - Brackets) % 2 == 0;
    const char partner = opening ? found[1] : found[-1];
    const long from = opening ? at + 1 : std::max(0l, at - MaxBracketDistance);
    const long to = opening ? std::min(length, at + 1 + MaxBracketDistance) : at;
    FSource->LineState(FSource->PositionToPoint(to).Y);
    const auto* text = reinterpret_cast<const char*>(Editor()->SendScintilla(Sci::SCI_GETRANGEPOINTER, from, to - from));
    const long style = Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, at);
    const long step = opening ? 1 : -1;
    int64_t depth = 0;
    for (long position = opening ? from : to - 1; position >= from && position < to; position += step) {
        const char c = text[position - from];
        if ((c != bracket && c != partner) || Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, position) != style)
            continue;
        if (c == bracket)
            ++depth;
        else if (depth-- == 0)
            return position;
    }
    return -1;
}

void TDCMemo::HighlightBrackets()
{
    const long at = BracketAtCaret();
    if (at < 0) {
        Editor()->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, -1, -1);
        return;
    }
    const long match = MatchingBracket(at);
    if (match < 0)
        Editor()->SendScintilla(Sci::SCI_BRACEBADLIGHT, at);
    else
        Editor()->SendScintilla(Sci::SCI_BRACEHIGHLIGHT, at, match);
}

bool TDCMemo::GotoMatchingBracket()
{
    const long at = BracketAtCaret();
    const long match = at < 0 ? -1 : MatchingBracket(at);
    if (match < 0)
        return false;
    FSource->SetCaretPos(FSource->PositionToPoint(match));
    return true;
}

} // namespace memo
