#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/memo/MemoKeys.h"
#include "platform/memo/MemoSource.h"
#include "platform/memo/MemoSourceListener.h"
#include "platform/memo/MemoTypes.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QPrinter;
class QsciScintillaBase;

namespace memo {

class TMemoEditor;

// A named picture of the gutter; a bookmark picture names the bookmark it shows (1 to 10),
// other pictures have -1.
struct TGutterImage {
    std::string Name;
    QImage Picture;
    int32_t BookmarkIndex = -1;
};

// The view's own commands: the edit commands of its context menu.
enum class TMemoCommand : uint8_t { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// A named look for whole lines: a line with the style is drawn in it across the whole
// line, in place of its syntax colours, always with the style's font style.
struct TTextStyle {
    std::string Name;
    graphics::TColor FontColor = graphics::clWindowText;
    graphics::TColor BackColor = graphics::clWindow;
    graphics::TFontStyles FontStyle = 0;
    bool UseMemoFont = true;   // the view's font face and size, else those of the syntax base style
    bool UseMemoColor = true;  // the view's font colour and background, else FontColor and BackColor
    TUpdateMemoColors UpdateMemoColors = TUpdateMemoColors::mcNone;
};

// The editor view: shows and edits the text of its `MemoSource` in a Scintilla editor. It
// hears about the text's changes as its listener; the keys run through the tables of
// MemoKeys.h, printing lives in MemoPrint.cpp.
class TDCMemo : public QWidget, private TMemoSourceListener {
public:
    explicit TDCMemo(QWidget* parent = nullptr);
    ~TDCMemo() override;

    // The text; without a source of its own choosing the view edits one it owns.
    TMemoSource* MemoSource() const { return FSource; }
    void SetMemoSource(TMemoSource* source);

    TMemoOptions Options() const { return FOptions; }
    void SetOptions(TMemoOptions options);
    bool HasOption(TMemoOption option) const { return (FOptions & option) != 0; }
    // Options of the text, kept by the source.
    TStringsOptions StringsOptions() const { return FSource->StringsOptions(); }
    void SetStringsOptions(TStringsOptions options) { FSource->SetStringsOptions(options); }
    const std::string& TabStops() const { return FSource->TabStops(); }
    void SetTabStops(const std::string& stops);
    int32_t BlockIndent() const { return FSource->BlockIndent(); }
    void SetBlockIndent(int32_t indent) { FSource->SetBlockIndent(indent); }
    int32_t SpacesInTab() const { return FSource->SpacesInTab(); }
    void SetSpacesInTab(int32_t spaces) { FSource->SetSpacesInTab(spaces); }
    int32_t UndoLimit() const { return FSource->UndoLimit(); }
    void SetUndoLimit(int32_t limit) { FSource->SetUndoLimit(limit); }
    bool ReadOnly() const { return FSource->ReadOnly(); }
    void SetReadOnly(bool readOnly) { FSource->SetReadOnly(readOnly); }
    bool Modified() const { return FSource->Modified(); }
    void SetModified(bool modified) { FSource->SetModified(modified); }

    const graphics::TFont& Font() const { return FFont; }
    void SetFont(const graphics::TFont& font);
    graphics::TColor Color() const { return FColor; }
    void SetColor(graphics::TColor color);
    graphics::TColor SelColor() const { return FSelColor; }
    void SetSelColor(graphics::TColor color);
    graphics::TColor SelBackColor() const { return FSelBackColor; }
    void SetSelBackColor(graphics::TColor color);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    int32_t MarginPos() const { return FMarginPos; }
    void SetMarginPos(int32_t column);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle bars);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool UseMonoFont() const { return FUseMonoFont; }
    void SetUseMonoFont(bool mono);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool want) { FWantTabs = want; }
    const std::string& KeyMapping() const { return FKeyMapping; }
    void SetKeyMapping(const std::string& name);  // "Default" is the one mapping
    TBlockOption BlockOption() const { return FSource->BlockOption(); }
    void SetBlockOption(TBlockOption option) { FSource->SetBlockOption(option); }
    const std::string& TemplatesType() const { return FTemplatesType; }
    void SetTemplatesType(const std::string& type) { FTemplatesType = type; }
    TPrintOptions PrintOptions() const { return FPrintOptions; }
    void SetPrintOptions(TPrintOptions options) { FPrintOptions = options; }
    int32_t PrintIndent() const { return FPrintIndent; }  // the left print margin, screen pixels
    void SetPrintIndent(int32_t pixels) { FPrintIndent = std::max(0, pixels); }

    // The state-change event: a set of `TMemoState` bits. Its handler answers
    // msCommandsChanged with UpdateCommands; without a handler the view does so itself.
    std::function<void(TDCMemo* sender, TMemoStates states)> OnStateChange;
    // The view's own commands (MemoCommands.cpp), run on the text; each is enabled as the
    // text allowed it at the last UpdateCommands.
    QAction* Command(TMemoCommand command) const { return FCommands.at(size_t(command)); }
    void UpdateCommands();
    // A click in the gutter (the line number and picture margins) on a line of the text;
    // without a handler, a click there selects lines as elsewhere.
    void SetOnGutterClick(std::function<void(TDCMemo* sender, int32_t line)> handler);
    // The text of the insert or overwrite mode, for a status bar.
    std::string InsertModeText() const;

    // Gutter pictures (at most 16). Loading a picture that cannot be read throws
    // std::runtime_error.
    int32_t GutterImageCount() const { return int32_t(FGutterImages.size()); }
    const TGutterImage& GutterImage(int32_t index) const { return FGutterImages.at(size_t(index)); }
    int32_t IndexOfGutterImage(const std::string& name) const;
    int32_t AddGutterImage(const std::string& name, const std::string& pictureFile, int32_t bookmarkIndex = -1);
    void LoadGutterPicture(int32_t index, const std::string& pictureFile);

    // Text styles (at most 9); a line's style index k is style k - 1.
    int32_t TextStyleCount() const { return int32_t(FTextStyles.size()); }
    const TTextStyle& TextStyle(int32_t index) const { return FTextStyles.at(size_t(index)); }
    int32_t IndexOfTextStyle(const std::string& name) const;
    // Updates the style of that name in place, or adds it; answers its index (-1 when full).
    int32_t SetTextStyle(const TTextStyle& style);

    // Bookmarks 1 to 10: set at a position (dropping the number's earlier position), gone
    // to, removed; shown in the gutter.
    // The bookmarks are the text's (`TMemoSource::SetBookmark`): every view of a text
    // shows the same ones.
    void SetBookmark(int32_t number, TPoint position) { FSource->SetBookmark(number, position); }
    bool BookmarkPos(int32_t number, TPoint& position) const { return FSource->BookmarkPos(number, position); }
    bool GotoBookmark(int32_t number);
    void RemoveBookmark(int32_t number) { FSource->RemoveBookmark(number); }
    // Removes the bookmark when it is on the caret's line, else sets it at the caret.
    void ToggleBookmark(int32_t number) { FSource->ToggleBookmark(number, FSource->CaretPos()); }

    // Folding (MemoFoldView.cpp): while the text folds, its regions are shown in the fold
    // margin, where a click on a region's first line folds or unfolds it. The region is the
    // innermost that holds the caret's line; a caret that folding hides goes to the first
    // line of the region. A level is the depth of nesting, 1 the outermost: its regions
    // fold and those around them unfold.
    void FoldRegion(bool fold);
    void FoldAll(bool fold);
    void FoldLevel(int32_t level);
    // The bracket of code at the caret (before it, else after it) and its match are
    // highlighted, an unmatched one is marked; brackets in comments and strings count not.
    // Going to the match answers false when there is none.
    bool GotoMatchingBracket();

    // Expands the code template named by the selection, or shows the list of templates.
    void ExpandCodeTemplate();

    // Prints with `PrintOptions` on the current printer; the source's document name is the
    // title. Answers false when there is nothing to print to or the user cancelled.
    bool Print();
    void PrintTo(QPrinter& printer);

    QsciScintillaBase* Editor() const;

    // The process-wide insert mode.
    static bool InsertModeState();
    static void SetInsertModeState(bool insert);

protected:
    // Offered every key press first; answering true consumes the key.
    virtual bool PreviewKey(QKeyEvent* event) { return false; }
    // Offered the text that an input method commits before it is typed; answering true
    // drops it.
    virtual bool PreviewCommit(const QString& text) { return false; }

private:
    friend class TMemoEditor;
    // the text's news
    QsciScintillaBase* ViewEditor() const override;
    QWidget* ViewWidget() override { return this; }
    void SourceStateChanged() override { RequestStateReport(); }
    void SourceLinesChanged() override { TextChanged(); }
    void SourceTextChanged(const TTextChange& change) override;
    void SourceOptionsChanged() override;
    void SourceTabStops(int32_t line, const std::vector<int32_t>& columns) override;
    void SourceStylesChanged() override { ApplyStyles(); }
    void SourceFoldsQuiet(bool quiet) override;
    void SourceDestroyed(TMemoSource* source) override;

    void CreateCommands();
    // The context menu of the view's own commands, at a global position.
    void ShowContextMenu(const QPoint& at);
    bool RunKey(QKeyEvent* event);
    bool RunMappedKey(QKeyEvent* event, Qt::KeyboardModifiers modifiers);
    void NarrowTemplateList();
    void ShowTemplateList(const QString& prefix);
    void ApplyStyles();
    void ApplyStringsOptions();
    void ApplyBlockOption();
    void ApplyMargins();
    void ApplyGutterImage(int32_t index);
    void ApplyTextStyle(int32_t index);
    graphics::TFont SyntaxFont(int32_t styleId) const;
    graphics::TFont TextStyleFont(int32_t index, graphics::TColor& back) const;
    void SetupFolding();
    void ApplyFoldMargin();
    void ApplyBracketStyles();
    void HighlightBrackets();
    long BracketAtCaret() const;  // -1: none
    long MatchingBracket(long at) const;  // -1: none
    void KeepCaretShown();
    // Scintilla folds a region by the levels it holds: the region's go to it first.
    void FoldLines(int32_t header, int action);
    void FoldAllLines(int action);
    // Answers false for a click in another margin.
    bool FoldMarginClicked(int margin, int32_t line, int modifiers);
    // Of the lines on the display lines [top, last] (MemoFoldView.cpp).
    void ShowFoldLevels(long top, long last);
    void ApplyWrap();
    void ApplyCaret();
    // Reports what changed since the last report, and `also`.
    void ReportState(TMemoStates also = 0);
    // Reports once this event-loop turn is done with what it changed: every caret move, edit
    // and state change of a turn makes one report, which sees where they left the caret.
    void RequestStateReport();
    void TextChanged();
    void FitPositionCache();
    // The lines shown are styled, and Scintilla is handed their fold levels, before it paints.
    void StyleShownLines();
    void EmitState(TMemoStates states);
    void ApplyBookmarkMarkers();

    TMemoEditor* FEditor;
    std::unique_ptr<TMemoSource> FOwnSource;
    TMemoSource* FSource = nullptr;
    TMemoOptions FOptions = moDrawGutter | moThumbTracking | moColorSyntax;
    graphics::TFont FFont;
    graphics::TColor FColor = graphics::clWindow;
    graphics::TColor FSelColor = graphics::clHighlightText;
    graphics::TColor FSelBackColor = graphics::clHighlight;
    bool FWordWrap = false;
    int32_t FMarginPos = 80;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FUseMonoFont = false;
    bool FWantTabs = true;
    std::string FKeyMapping = "Default";
    std::string FTemplatesType = "Custom";
    TPrintOptions FPrintOptions = poPrintHeader | poPrintSyntax | poShowProgress;
    int32_t FPrintIndent = 0;
    std::vector<TGutterImage> FGutterImages;
    std::vector<TTextStyle> FTextStyles;
    // What the last state report saw.
    TPoint FLastCaret{-1, -1};
    bool FLastSelection = false, FLastUndo = false, FLastRedo = false, FLastModified = false, FLastReadOnly = false,
         FLastEmpty = false;
    bool FStateReportPending = false;
    std::vector<QAction*> FCommands;  // by TMemoCommand, children of the view
    std::function<void(TDCMemo* sender, int32_t line)> FOnGutterClick;
    double FPressHeight = 0;  // of the last mouse press in the editor, from its top
    int32_t FLineNumberDigits = 0;
    double FColumnAdvance = 8;  // pixels from one column to the next in the view's font
    long FTemplateListStart = 0;  // where the name typed to narrow the template list begins
};

} // namespace memo
