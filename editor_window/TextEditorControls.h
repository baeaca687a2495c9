#pragma once

#include "editor_window/CommentToggle.h"
#include "languages/Syntax.h"
#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoSource.h"
#include "preferences/EditorPreferences.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dcsyntax {
class TSyntaxParser;
}

// The editor control and the text of a text window.
//
// TTextView is the pack's editor with the view's own copy of the editor preferences, the
// four location marks, every key offered to the host's short-cuts first, and printing
// with the print options dialog. TTextSource is the pack's text with its language (the
// scheme and code templates of the document's extension), search settings of its own
// (its find and replace dialogs, search again and the line search of the search panel all
// use them), going to a line, the name at the cursor and a few changed editing operations.

// The location marks: each is a gutter picture and a line style of the same name. The
// names are kept as they are: linked modules and the picture set know them so.
inline constexpr char BreakPointMark[] = "BreakPoint";
inline constexpr char ExecutionPointMark[] = "ExecutionPoint";
inline constexpr char ErrorLineMark[] = "Error line";
inline constexpr char DisabledBreakpointMark[] = "Disabled breakpoint";

// The folder of the mark pictures, below the host's program folder.
std::string MarkPictureFolder();

class TTextView : public memo::TDCMemo {
public:
    explicit TTextView(QWidget* owner = nullptr);
    ~TTextView() override;

    preferences::TTextEditorPreferences Preferences;
    // The last key went to a host short-cut and was not given to the editor.
    bool KeyHandled = false;

    // Pushes Preferences into the control.
    void UpdateFromPreferences();
    void AssignPreferences(const preferences::TTextEditorPreferences& source);
    // The preferences dialog on Preferences; true when confirmed. The control is not
    // changed here.
    bool EditPreferences();

    // The print options dialog, then printing when its print button closed it; false when
    // there is no printer or the dialog was cancelled.
    bool PrintWithOptions(const std::string& title);
    // Prints the selection (when poPrintSel is set and there is one) or the whole text,
    // titled with the title (the file name when it is empty), the date and the time.
    void PrintDocument(const std::string& title);

    bool IsValidLine(int32_t line) const;
    bool HasBreakpoint(int32_t line) const { return HasMark(BreakPointMark, line); }
    bool HasExecutionPoint(int32_t line) const { return HasMark(ExecutionPointMark, line); }
    bool HasErrorLine(int32_t line) const { return HasMark(ErrorLineMark, line); }
    bool HasMark(const std::string& name, int32_t line) const;

    // A line has one line style, so clearing a mark re-applies the one that stays.
    void SetMark(const std::string& name, int32_t line);
    void ClearMark(const std::string& name, int32_t line);
    void SetBreakpoint(int32_t line);
    void ClearBreakpoint(int32_t line);
    void ToggleBreakpoint(int32_t line);
    void ClearAllBreakpoints();
    // One execution point and one error line per view: setting moves the caret to the
    // line and brings it into view.
    void SetExecutionPoint(int32_t line);
    void ClearExecutionPoint();
    void SetErrorLine(int32_t line);
    void ClearErrorLine();

protected:
    bool PreviewKey(QKeyEvent* event) override;
    // Drops the text of the key the host took, when an input method commits it right after.
    bool PreviewCommit(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitTextStyles();
    void InitGutterImages();
    // The first line from `from` on that carries the picture, or -1.
    int32_t NextLineWithMark(const std::string& name, int32_t from) const;
    void MoveCaretToLineStart(int32_t line);
    void CentreLine(int32_t line);

    // The text of the last key when the host took it; an input method's commit of it is
    // that key's character, not typing.
    QString FClaimedText;
};

class TTextSource : public memo::TMemoSource {
public:
    explicit TTextSource(QObject* owner = nullptr);
    ~TTextSource() override;

    languages::TLanguageManager& LanguageManager() { return *FLanguageManager; }
    // Where the line search goes on: column and 0-based line.
    memo::TPoint SearchPosition;
    // The document's extension without the dot (a short text).
    const std::string& Extension() const { return FExtension; }
    void SetExtension(const std::string& extension);
    // The file's name without its folder, and what the text says of its language: the
    // interpreter of a "#!" first line, and, for a "h" header, whether it holds C++. Read
    // when the window prepares for a file and when it saves one.
    void ReadLanguageHints(const std::string& fileName);
    // The language after a refresh of the table: of an association of the whole file name
    // ("Makefile", "CMakeLists.txt"), else of the extension, else of the "#!" interpreter
    // when the table holds it; C for a header whose text is C++ gives C++. Empty when none.
    std::string Language();

    // The language dialogs; the colours are the view's, for the previews.
    void RunLanguageSetup(graphics::TColor fontColor, graphics::TColor backColor);
    void EditSyntaxScheme(graphics::TColor fontColor, graphics::TColor backColor);
    // The scheme of the extension's language into the parser (an empty scheme without one).
    void ApplySyntaxScheme(dcsyntax::TSyntaxParser& parser);
    void ApplyFoldRules(const std::string& rulesFile, const dcsyntax::TSyntaxScheme& scheme);
    void LoadCodeTemplates();

    // The selection when it is one line, else the word at the cursor read with ".", "\"
    // and ":" as parts of words (so that a path is read whole).
    std::string NameAtCursor();

    // Asks for a line and goes to it; a line beyond the end goes to the last line.
    void GoToLineDialog();
    // To the line, keeping the column; false for a line that does not exist.
    bool GoToLine(int32_t line);

    // The line search: 1-based numbers of the lines holding a match, each line once, or -1
    // when no further line holds one.
    int32_t FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                          bool regularExpression);
    int32_t FindNextLine();

    // The comments of the selected lines (the caret's line without a selection) toggled
    // with the marks, as one undo step; a selection is widened to the whole lines.
    void ToggleComments(const TCommentMarks& marks);

    std::unique_ptr<QDialog> CreateSearchDialog() override;
    std::unique_ptr<QDialog> CreateReplaceDialog() override;
    void CursorLeft() override;
    void QuoteBlock() override;
    void IndentBlock() override;
    void UnindentBlock() override;
    void TabKey() override;
    void LineBreak() override;
    using TMemoSource::LineBreak;

private:
    int32_t FindLineFromSearchPosition();
    // Runs the operation with the strings option switched to `on`, restoring it after.
    void WithOption(memo::TStringsOption option, bool on, const std::function<void()>& operation);

    std::unique_ptr<languages::TLanguageManager> FLanguageManager;
    std::string FExtension;
    std::string FFileName;
    std::string FInterpreterLanguage;
    bool FCppHeader = false;
};
