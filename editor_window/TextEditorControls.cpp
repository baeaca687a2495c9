// The editor view, then the text source. The view: construction (mark styles and
// pictures), preferences to control settings, marks, keys, printing. The source: defaults,
// language binding (by file name, extension, first line and content), comment toggling,
// name at the cursor, going to a line, the line search, and the replaced editing
// operations.
#include "editor_window/TextEditorControls.h"

#include "dialogs/PrintDialog.h"
#include "dialogs/ReplaceForm.h"
#include "dialogs/SearchForm.h"
#include "dialogs/SrchGoto.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/RuntimeUtils.h"
#include "host_runtime/TextUtils.h"
#include "languages/FileLanguage.h"
#include "languages/FoldRulesFile.h"
#include "languages/dcSyntaxFile.h"
#include "languages/LanguageDialog.h"
#include "languages/SyntaxEditorDialog.h"
#include "languages/dcSyntaxParser.h"
#include "platform/memo/MemoUndoGroup.h"
#include "platform/memo/Printers.h"
#include "platform/os/FileExistence.h"
#include "platform/text/TextHelpers.h"
#include "preferences/EditorPreferencesDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include <cmath>

using preferences::TTextEditorPreferences;

namespace {

// A location mark: its picture file and its line look. None takes the control's font or
// colours.
struct TMarkKind {
    // The name ties a mark together: InitTextStyles registers the line style under it,
    // InitGutterImages the picture, and SetMark looks up both, doing nothing if either is absent.
    const char* Name;
    const char* PictureFile;
    graphics::TColor FontColor;
    graphics::TColor BackColor;
};

// In the order in which the styles are created; the pictures come in their own order.
constexpr TMarkKind MarkKinds[] = {
    {ExecutionPointMark, "TextExecution.bmp", graphics::clWindow, graphics::RGB(0, 0, 255)},
    {BreakPointMark, "TextBreakpoint.bmp", graphics::clWindow, graphics::RGB(255, 0, 0)},
    {DisabledBreakpointMark, "TextDisabledBreakpoint.bmp", graphics::RGB(255, 0, 0), graphics::RGB(0, 255, 0)},
    {ErrorLineMark, "TextError.bmp", graphics::clWindow, graphics::RGB(128, 0, 0)},
};

// Compares the text of the names, not their addresses, so an equal string from elsewhere matches
// too. A name outside the table throws std::logic_error.
const TMarkKind& MarkKind(const char* name)
{
    for (const TMarkKind& kind : MarkKinds)
        if (std::string_view(kind.Name) == name)
            return kind;
    throw std::logic_error("unknown mark");
}

// How a preference drives one option bit of the control.
template <typename Bits>
struct TOptionRule {
    bool TTextEditorPreferences::*Preference;
    Bits Bit;
    // Set where the preference allows what the bit forbids: the bit then goes on when the
    // preference is false.
    bool Inverted = false;
};

constexpr TOptionRule<memo::TMemoOption> DisplayRules[] = {
    {&TTextEditorPreferences::ShowLineNumbers, memo::moLineNumbers},
    {&TTextEditorPreferences::DoubleClickLine, memo::moDblClickLine},
    {&TTextEditorPreferences::UseSyntaxHighlighting, memo::moColorSyntax},
    {&TTextEditorPreferences::OverwriteCursorAsBlock, memo::moOverwriteCaret},
    {&TTextEditorPreferences::DisableDragging, memo::moDisableDrag},
    {&TTextEditorPreferences::UseSpecialSymbols, memo::moDrawSpecialSymbols},
    {&TTextEditorPreferences::WrapAtMargin, memo::moBreakWordAtMargin},
    {&TTextEditorPreferences::VisibleMargin, memo::moDrawMargin},
};

// CursorBeyondEOL is the inverted entry here: the preference lets the caret pass the line end,
// while soLimitEOL holds it back. The preference true clears the bit, false sets it.
constexpr TOptionRule<memo::TStringsOption> EditingRules[] = {
    {&TTextEditorPreferences::AutoIndentMode, memo::soAutoIndent},
    {&TTextEditorPreferences::SmartTab, memo::soSmartTab},
    {&TTextEditorPreferences::BackspaceUnindents, memo::soBackUnindents},
    {&TTextEditorPreferences::GroupUndo, memo::soGroupUndo},
    {&TTextEditorPreferences::CursorBeyondEOF, memo::soBeyondFileEnd},
    {&TTextEditorPreferences::CursorBeyondEOL, memo::soLimitEOL, true},
    {&TTextEditorPreferences::PersistentBlocks, memo::soPersistentBlocks},
    {&TTextEditorPreferences::OverwriteBlocks, memo::soOverwriteBlocks},
    {&TTextEditorPreferences::FindTextAtCursor, memo::soFindTextAtCursor},
    {&TTextEditorPreferences::UseTabCharacter, memo::soUseTabCharacter},
    {&TTextEditorPreferences::CursorOnTabs, memo::soCursorOnTabs},
    {&TTextEditorPreferences::OptimalFill, memo::soOptimalFill},
};

constexpr TOptionRule<memo::TPrintOption> PrintRules[] = {
    {&TTextEditorPreferences::PrintHeader, memo::poPrintHeader},
    {&TTextEditorPreferences::PrintLineNumbers, memo::poLineNumbers},
    {&TTextEditorPreferences::PrintSyntax, memo::poPrintSyntax},
    {&TTextEditorPreferences::PrintInColour, memo::poInColor},
    {&TTextEditorPreferences::ShowPrintProgress, memo::poShowProgress},
    {&TTextEditorPreferences::WrapLinesForPrinting, memo::poWrapLines},
};

// Returns the set with the bits named in the rules switched on or off. Bits that no rule names
// pass through as they were, and callers rely on this: moDrawGutter and poPrintSel have no rule
// and survive UpdateFromPreferences.
template <typename Bits, std::size_t N>
uint32_t ApplyRules(uint32_t set, const TOptionRule<Bits> (&rules)[N], const TTextEditorPreferences& preferences)
{
    for (const TOptionRule<Bits>& rule : rules) {
        // The bit is set when preference and Inverted differ. For a plain rule that means the
        // preference is true; for an inverted one, true != true fails and the bit is cleared.
        if ((preferences.*rule.Preference) != rule.Inverted)
            set |= rule.Bit;
        else
            set &= ~uint32_t(rule.Bit);
    }
    return set;
}

constexpr char NoPrinterMessage[] = "There are no printers setup on your computer.";

// Saves the language table; a table that did not reach the disk is told, never lost unsaid.
void SaveLanguagesOrSay(languages::TLanguageManager& manager)
{
    std::string error;
    // A failed save may give no reason of its own, in which case the general sentence is shown
    // instead of an empty box.
    if (!manager.SaveLanguages(&error))
        rt::ShowErrorMessage(QString::fromStdString(error.empty() ? "The language settings could not be saved." : error));
}

} // namespace

std::string MarkPictureFolder()
{
    // The folder is built in the 8-bit form that the system uses for file names, and it ends in a
    // slash so that callers can append the bare picture name.
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/System/Buttons/";
}

// The view.

TTextView::TTextView(QWidget* owner) : TDCMemo(owner)
{
    InitTextStyles();
    InitGutterImages();
    SetPrintOptions(memo::poShowProgress);
    SetWantTabs(true);
}

TTextView::~TTextView() = default;

void TTextView::InitTextStyles()
{
    // The styles already present are made to follow the control's font and colours. This must come
    // before the mark styles are added: run afterwards, the loop would reach them too and their
    // own colours would give way to the control's.
    for (int32_t i = 0; i < TextStyleCount(); ++i) {
        memo::TTextStyle style = TextStyle(i);
        style.UseMemoFont = style.UseMemoColor = true;
        style.UpdateMemoColors = memo::TUpdateMemoColors::mcNone;
        SetTextStyle(style);
    }
    for (const TMarkKind& kind : MarkKinds)
        SetTextStyle({kind.Name, kind.FontColor, kind.BackColor, 0, false, false, memo::TUpdateMemoColors::mcNone});
}

void TTextView::InitGutterImages()
{
    const std::string folder = MarkPictureFolder();
    // The control may already hold a picture under the breakpoint's name. Then that entry gets the
    // new picture and keeps its index; otherwise one is added.
    const int32_t breakpoint = IndexOfGutterImage(BreakPointMark);
    if (breakpoint >= 0)
        LoadGutterPicture(breakpoint, folder + MarkKind(BreakPointMark).PictureFile);
    else
        AddGutterImage(BreakPointMark, folder + MarkKind(BreakPointMark).PictureFile);
    for (const char* name : {ExecutionPointMark, ErrorLineMark, DisabledBreakpointMark})
        AddGutterImage(name, folder + MarkKind(name).PictureFile, -1);
}

// Carries the preferences over to the control. Changing Preferences alone shows nothing until this
// has run, which is why AssignPreferences and PrintWithOptions call it after their changes.
void TTextView::UpdateFromPreferences()
{
    const TTextEditorPreferences& p = Preferences;
    // Worked on as a local copy, since the gutter rule below still has to adjust it; the control
    // receives it in the last step.
    memo::TMemoOptions options = ApplyRules(Options(), DisplayRules, p);
    SetStringsOptions(ApplyRules(StringsOptions(), EditingRules, p));
    SetPrintOptions(ApplyRules(PrintOptions(), PrintRules, p));
    SetFont(p.Font);
    SetWordWrap(p.WordWrap);
    SetBlockIndent(p.BlockIndent);
    SetMarginPos(p.MarginWidth);
    SetTabStops(p.TabStops);
    SetColor(p.WindowColor);
    // The indent is multiplied by the dots per inch and rounded to whole dots: 0.25 at 96 dpi
    // gives 24.
    SetPrintIndent(int32_t(std::lround(p.PrintIndent * logicalDpiX())));
    SetKeyMapping(p.KeyMapping);
    SetInsertModeState(p.InsertMode);
    // Line numbers move onto the gutter exactly when the gutter is drawn. No display rule covers
    // moDrawGutter, so its state here is the one the control already had.
    if (options & memo::moDrawGutter)
        options |= memo::moLineNumbersOnGutter;
    else
        options &= ~uint32_t(memo::moLineNumbersOnGutter);
    // This writes the whole set read at the top, so an option bit changed by one of the calls in
    // between would be overwritten.
    SetOptions(options);
}

void TTextView::AssignPreferences(const TTextEditorPreferences& source)
{
    Preferences.Assign(source);
    UpdateFromPreferences();
}

bool TTextView::EditPreferences() { return preferences::RunPreferencesDialog(this, Preferences); }

// Printing.

bool TTextView::PrintWithOptions(const std::string& title)
{
    if (!memo::HasPrinters()) {
        rt::ShowErrorMessage(NoPrinterMessage);
        return false;
    }
    const bool hasSelection = MemoSource()->HasSelection();
    // Starts from the option in force, and the dialog's answer comes back in the same variable.
    bool printSelection = (PrintOptions() & memo::poPrintSel) != 0;
    bool printNow = false;
    if (!RunPrintOptionsDialog(this, title, hasSelection, printNow, printSelection, Preferences))
        return false;
    // Printing the selection is a choice for the job and not a preference, so it is stored by
    // hand. The call to UpdateFromPreferences after it leaves the bit alone, because PrintRules
    // has no entry for it.
    SetPrintOptions(printSelection ? PrintOptions() | memo::poPrintSel : PrintOptions() & ~uint32_t(memo::poPrintSel));
    UpdateFromPreferences();
    if (printNow)
        PrintDocument(title);
    return true;
}

void TTextView::PrintDocument(const std::string& title)
{
    if (!memo::HasPrinters()) {
        rt::ShowErrorMessage(NoPrinterMessage);
        return;
    }
    memo::TMemoSource& source = *MemoSource();
    const memo::TPrintOptions options = PrintOptions();
    const std::string documentName = source.DocumentName();
    // Puts the document name and print options back when the function is left, also if Print
    // throws. The changes below are meant for this one print job.
    struct TRestore {
        TTextView& View;
        memo::TPrintOptions Options;
        std::string DocumentName;
        ~TRestore()
        {
            View.MemoSource()->SetDocumentName(DocumentName);
            View.SetPrintOptions(Options);
        }
    } restore{*this, options, documentName};
    // Without a selection the whole text is printed, even if poPrintSel is still on from an
    // earlier choice.
    if (!source.HasSelection())
        SetPrintOptions(options & ~uint32_t(memo::poPrintSel));
    // The header names the document: by the title when there is one, else by its file name.
    const std::string name = title.empty() ? documentName.substr(documentName.rfind('/') + 1) : title;
    source.SetDocumentName(name + " " + rt::CurrentDateText() + " " + rt::CurrentTimeText());
    Print();
}

// Marks.

bool TTextView::IsValidLine(int32_t line) const { return line >= 0 && line < MemoSource()->LineCount(); }

bool TTextView::HasMark(const std::string& name, int32_t line) const
{
    const int32_t image = IndexOfGutterImage(name);
    // The order of the tests matters: an unknown name has index -1, which must not reach the
    // shift, and the line must be valid before its images are read.
    return image >= 0 && IsValidLine(line) && ((MemoSource()->LineImages(line) >> image) & 1);
}

// Adds the mark's picture to those the line already has, but replaces its style, since a line has
// several picture bits and a single style. The mark set last therefore decides the colours. An
// unknown name or an invalid line changes nothing.
void TTextView::SetMark(const std::string& name, int32_t line)
{
    const int32_t image = IndexOfGutterImage(name), style = IndexOfTextStyle(name);
    if (image < 0 || style < 0 || !IsValidLine(line))
        return;
    memo::TMemoSource& source = *MemoSource();
    // One bit per picture: image 3 adds 8, so a line with images 1 becomes 9. The cast keeps 16
    // bits, which leaves room for image indexes 0 to 15.
    source.SetLineImages(line, uint16_t(source.LineImages(line) | (1u << image)));
    // The line stores the style index plus one, because 0 stands for no style: style 2 is stored
    // as 3.
    source.SetLineStyle(line, style + 1);
}

// Removes one picture but resets the style altogether, whichever mark it came from. A caller that
// leaves other marks on the line has to set one of them again to get its colours back, as
// ClearBreakpoint, ClearExecutionPoint and ClearErrorLine do.
void TTextView::ClearMark(const std::string& name, int32_t line)
{
    const int32_t image = IndexOfGutterImage(name), style = IndexOfTextStyle(name);
    if (image < 0 || style < 0 || !IsValidLine(line))
        return;
    memo::TMemoSource& source = *MemoSource();
    source.SetLineImages(line, uint16_t(source.LineImages(line) & ~(1u << image)));
    source.SetLineStyle(line, 0);
}

void TTextView::SetBreakpoint(int32_t line) { SetMark(BreakPointMark, line); }

void TTextView::ClearBreakpoint(int32_t line)
{
    ClearMark(BreakPointMark, line);
    ClearMark(DisabledBreakpointMark, line);
    // The style is gone now, so an execution point or error on the same line is set again to
    // restore its look. Both calls also move the caret to that line.
    if (HasExecutionPoint(line))
        SetExecutionPoint(line);
    else if (HasErrorLine(line))
        SetErrorLine(line);
}

void TTextView::ToggleBreakpoint(int32_t line)
{
    if (HasBreakpoint(line))
        ClearBreakpoint(line);
    else
        SetBreakpoint(line);
}

void TTextView::ClearAllBreakpoints()
{
    // A line without a breakpoint picture and without a line style comes out of
    // ClearBreakpoint unchanged, so only the marked lines are looked at.
    const int32_t breakpoint = IndexOfGutterImage(BreakPointMark);
    const int32_t disabled = IndexOfGutterImage(DisabledBreakpointMark);
    // Collects the pictures that count as breakpoints; images 2 and 5 give 4 | 32 = 36. A picture
    // that is not registered has index -1 and is left out, as it cannot be shifted by.
    uint32_t mask = 0;
    for (const int32_t image : {breakpoint, disabled})
        if (image >= 0)
            mask |= 1u << image;
    memo::TMemoSource& source = *MemoSource();
    // Clearing a line during the scan does no harm, since the search goes on from the following
    // line and not from a stored list.
    for (int32_t line = source.NextMarkedLine(0); line >= 0; line = source.NextMarkedLine(line + 1))
        if ((source.LineImages(line) & mask) || source.LineStyle(line) != 0)
            ClearBreakpoint(line);
}

// Finds the mark at or after the given line; a negative start counts as 0. The answer -1 stands
// both for no such line and for an unknown mark name.
int32_t TTextView::NextLineWithMark(const std::string& name, int32_t from) const
{
    const int32_t image = IndexOfGutterImage(name);
    if (image < 0)
        return -1;
    const memo::TMemoSource& source = *MemoSource();
    for (int32_t line = source.NextMarkedLine(std::max(0, from)); line >= 0; line = source.NextMarkedLine(line + 1))
        if ((source.LineImages(line) >> image) & 1)
            return line;
    return -1;
}

void TTextView::MoveCaretToLineStart(int32_t line)
{
    MemoSource()->SetCaretPos({0, line});
}

void TTextView::CentreLine(int32_t line)
{
    MemoSource()->SetWindowTopLine(std::max(0, line - MemoSource()->PageLines() / 2));
}

// Moves the single execution point. The old one goes first even if the new line is invalid, so a
// call with -1 just removes it.
void TTextView::SetExecutionPoint(int32_t line)
{
    ClearExecutionPoint();
    SetMark(ExecutionPointMark, line);
    if (!IsValidLine(line))
        return;
    const int32_t top = MemoSource()->WindowTopLine();
    // Determined before the caret moves, so that any scrolling caused by the move cannot change
    // the answer. A line already in view is not centred, which keeps the window still while
    // stepping through nearby lines.
    const bool visible = top <= line && line <= top + MemoSource()->PageLines();
    MoveCaretToLineStart(line);
    if (!visible)
        CentreLine(line);
}

void TTextView::ClearExecutionPoint()
{
    const int32_t line = NextLineWithMark(ExecutionPointMark, 0);
    if (line < 0)
        return;
    ClearMark(ExecutionPointMark, line);
    // ClearMark has reset the line's style. If another mark shares the line, setting it again
    // brings back its colours; a breakpoint goes before an error. SetMark is used directly so that
    // the caret stays where it is.
    if (HasBreakpoint(line))
        SetMark(BreakPointMark, line);
    else if (HasErrorLine(line))
        SetMark(ErrorLineMark, line);
}

// Works like SetExecutionPoint, with one error line at a time and an invalid line just removing
// the old one, but the new line is centred even when it is already in view.
void TTextView::SetErrorLine(int32_t line)
{
    ClearErrorLine();
    SetMark(ErrorLineMark, line);
    if (!IsValidLine(line))
        return;
    MoveCaretToLineStart(line);
    CentreLine(line);
}

void TTextView::ClearErrorLine()
{
    const int32_t line = NextLineWithMark(ErrorLineMark, 0);
    if (line < 0)
        return;
    ClearMark(ErrorLineMark, line);
    if (HasBreakpoint(line))
        SetMark(BreakPointMark, line);
    else if (HasExecutionPoint(line))
        SetExecutionPoint(line);
}

// Keys: the host's short-cuts come first; a key that completes one is not typed.

bool TTextView::PreviewKey(QKeyEvent* event)
{
    KeyHandled = rt::SendKeyToHost(*event);
    FClaimedText = KeyHandled ? event->text() : QString();
    return KeyHandled;
}

bool TTextView::PreviewCommit(const QString& text)
{
    // After the host takes a key with the text "s", the first commit of "s" is claimed and a
    // second one is typed. A key without text leaves nothing to claim.
    const bool claimed = !FClaimedText.isEmpty() && text == FClaimedText;
    FClaimedText.clear();  // only the first commit after the key can be its character
    return claimed;
}

void TTextView::keyPressEvent(QKeyEvent* event)
{
    // The host has seen the key already; it does not go on to the window.
    event->accept();
}

// The text source.

TTextSource::TTextSource(QObject* owner)
    : TMemoSource(owner), FLanguageManager(std::make_unique<languages::TLanguageManager>())
{
    SetDelimeters(memo::DefaultDelimiters);
    SetBlockOption(memo::TBlockOption::bkBoth);
    SetUndoLimit(1000);
    SetTabStops("4,7");
    SetSpacesInTab(4);
    SetTemplatesType("Custom");
    memo::TSearchOptions options;  // the text's own
    options.ShowNotFound = false;
    options.InReplace = false;
    options.Direction = memo::TSearchDirection::sdForward;
    options.Scope = memo::TSearchScope::ssGlobal;
    options.Origin = memo::TSearchOrigin::soEntireScope;
    SetSearchOptions(options);
}

TTextSource::~TTextSource() = default;

void TTextSource::SetExtension(const std::string& extension) { FExtension = text::ShortText(extension); }

// Gathers what the name and content say about the language, for Language to use later. It needs
// the extension set and the text loaded beforehand, and the findings stay as they are until the
// next call, whatever is edited meanwhile.
void TTextSource::ReadLanguageHints(const std::string& fileName)
{
    FFileName = text::ShortText(QFileInfo(QString::fromStdString(fileName)).fileName().toStdString());
    const std::string_view text = Bytes();
    // Limits the first line to the short text length. If there is no line break, find gives npos
    // and the minimum falls back to that length, so a huge one-line file is not taken whole.
    const std::string_view firstLine = text.substr(0, std::min(text.find('\n'), std::size_t(text::ShortTextLength)));
    FInterpreterLanguage = languages::LanguageOfInterpreter(languages::InterpreterOfFirstLine(firstLine));
    // The content is examined just for the extension "h", in either case, since such a header may
    // belong to C or C++.
    FCppHeader = text::SameIgnoringAsciiCase(FExtension, "h") && languages::IsCppText(text);
}

// Picks the language from the strongest hint to the weakest: the whole file name, then the
// extension, then the interpreter of the first line. The table is refreshed first, so the answer
// can change between calls. Empty means that no hint matched.
std::string TTextSource::Language()
{
    FLanguageManager->RefreshLanguages();
    std::string language = FLanguageManager->LanguageOfExtension(FFileName);
    if (language.empty())
        language = FLanguageManager->LanguageOfExtension(FExtension);
    if (language.empty() && FLanguageManager->LanguageExists(FInterpreterLanguage))
        language = FInterpreterLanguage;
    // Corrects a header that the table gives to C although its text looks like C++. If the table
    // has no C++ entry, it stays C.
    if (FCppHeader && text::SameIgnoringAsciiCase(language, "C") && FLanguageManager->LanguageExists("C++"))
        language = "C++";
    return language;
}

void TTextSource::RunLanguageSetup(graphics::TColor fontColor, graphics::TColor backColor)
{
    // Called for its refresh of the language table, so that the dialog shows the current one; the
    // answer is not needed.
    Language();
    languages::ShowLanguageSetup(this, fontColor, backColor, *FLanguageManager, FExtension);
    SaveLanguagesOrSay(*FLanguageManager);
}

void TTextSource::EditSyntaxScheme(graphics::TColor fontColor, graphics::TColor backColor)
{
    const std::string language = Language();
    if (language.empty())
        rt::ShowErrorMessage(QString::fromStdString("No language is associated with " + FExtension + " files."));
    const std::string schemeFile = language.empty() ? std::string() : FLanguageManager->SchemeFileOf(language);
    if (!os::FileExists(schemeFile))
        return;
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    try {
        dcsyntax::LoadSchemeFile(*scheme, schemeFile);
    } catch (const std::exception&) {
        return;  // already told to the user; a scheme that does not read is not edited
    }
    // The scheme file is written when the editor is accepted. The language table is saved
    // afterwards in either case, also when writing the scheme has failed.
    if (languages::RunSchemeEditor(View(), fontColor, backColor, *scheme)) {
        try {
            dcsyntax::SaveSchemeFile(*scheme, schemeFile);
        } catch (const dcsyntax::ESchemeFileError& error) {
            rt::ShowErrorMessage(QString::fromStdString(error.what()));
        }
    }
    SaveLanguagesOrSay(*FLanguageManager);
}

void TTextSource::ApplySyntaxScheme(dcsyntax::TSyntaxParser& parser)
{
    const std::string language = Language();
    const std::string schemeFile = language.empty() ? std::string() : FLanguageManager->SchemeFileOf(language);
    std::unique_ptr<dcsyntax::TSyntaxScheme> scheme = dcsyntax::CreateEmptyScheme();
    if (os::FileExists(schemeFile)) {
        try {
            dcsyntax::LoadSchemeFile(*scheme, schemeFile);
        } catch (const std::exception&) {
            // Already told to the user; the text opens with an empty scheme.
            scheme = dcsyntax::CreateEmptyScheme();
        }
    }
    parser.SetSyntaxScheme(*scheme);
    // Comes after the scheme is loaded, because the fold rules are read against it. This still
    // happens when the scheme file exists but could not be read; the rules then meet an empty
    // scheme.
    ApplyFoldRules(os::FileExists(schemeFile) ? languages::FoldRulesFileOf(schemeFile) : std::string(), *scheme);
}

// A text of no language does not fold.
void TTextSource::ApplyFoldRules(const std::string& rulesFile, const dcsyntax::TSyntaxScheme& scheme)
{
    if (rulesFile.empty()) {
        SetFoldRules(nullptr);
        return;
    }
    std::string error;
    const memo::TFoldRules rules = languages::LoadFoldRules(rulesFile, scheme, &error);
    // An error is shown, but the rules that LoadFoldRules returned are still put to use.
    if (!error.empty())
        rt::ShowErrorMessage(QString::fromStdString(error));
    SetFoldRules(&rules);
}

void TTextSource::LoadCodeTemplates()
{
    const std::string language = Language();
    const std::string templateFile = language.empty() ? std::string() : FLanguageManager->TemplateFileOf(language);
    // Cleared before looking for the file, so that a text whose language has no template file does
    // not keep the templates of the previous language.
    CodeTemplates().Clear();
    if (!os::FileExists(templateFile))
        return;
    try {
        CodeTemplates().LoadFromFile(templateFile);
    } catch (const std::runtime_error&) {
        CodeTemplates().Clear();  // an unreadable file is as none
    }
}

// Toggles the comment marks on the selected lines, or on those SelectedLines gives without a
// selection. Does nothing for a read-only text or empty marks.
void TTextSource::ToggleComments(const TCommentMarks& marks)
{
    if (ReadOnly() || marks.Empty())
        return;
    int32_t first = 0, last = 0;
    SelectedLines(first, last);
    const bool selected = HasSelection();
    // Caret and selection are noted before the edits, which may move them.
    const memo::TPoint caret = CaretPos();
    std::vector<std::string> lines;
    for (int32_t line = first; line <= last; ++line)
        lines.push_back(GetLineText(line));
    // The lines are passed together, and the loop below needs one result for each, in the same
    // order.
    const std::vector<std::string> toggled = ToggledComments(lines, marks);
    // Lives to the end of the function, so that the line changes are undone as one step.
    memo::TUndoGroup group(Editor());
    for (int32_t line = first; line <= last; ++line)
        if (toggled[std::size_t(line - first)] != lines[std::size_t(line - first)])
            SetLineText(line, toggled[std::size_t(line - first)]);
    if (selected)
        SetSelection({0, first}, last + 1 < LineCount() ? memo::TPoint{0, last + 1} : memo::TPoint{ColumnOf(last, LineLength(last)), last});
    else
        SetCaretPos(caret);
}

// The name at the cursor.

std::string TTextSource::NameAtCursor()
{
    const std::string delimiters = Delimeters();
    std::string reduced;
    // With ".", "\" and ":" no longer separating words, "C:\src\main.c" is read as one name and
    // not in pieces.
    for (const char c : delimiters)
        if (c != '.' && c != '\\' && c != ':')
            reduced.push_back(c);
    SetDelimeters(reduced);
    std::string name;
    const std::string selected = HasSelection() ? SelectedText() : std::string();
    const std::size_t lineBreak = selected.find_first_of("\r\n");
    // The position just after the first line break, "\r\n" counting as one break. For "foo.c\r\n"
    // the break is at 5 and this gives 7, the size, so the selection is used; for "a\nb" it gives
    // 2 of 3, and the word at the cursor is taken.
    const std::size_t afterBreak = lineBreak == std::string::npos ? lineBreak
        : lineBreak + (selected.compare(lineBreak, 2, "\r\n") == 0 ? 2 : 1);
    if (HasSelection() && (lineBreak == std::string::npos || afterBreak == selected.size())) {
        name = text::TrimControlOrSpace(selected);
    } else {
        name = WordAtCursor();
    }
    // The user's own delimiters must be back before returning, since they govern other word
    // operations on this text.
    SetDelimeters(delimiters);
    return text::ShortText(std::move(name));
}

// Lines.

bool TTextSource::GoToLine(int32_t line)
{
    if (line < 0 || line >= LineCount())
        return false;
    SetCaretPos({CaretPos().X, line});
    return true;
}

void TTextSource::GoToLineDialog()
{
    int32_t line = CaretPos().Y;
    if (RunGoToLineDialog(View(), line))
        GoToLine(std::min(line, LineCount() - 1));  // beyond the end: the last line
}

// The line search.

int32_t TTextSource::FindFirstLine(const std::string& text, bool caseSensitive, bool wholeWords,
                                   bool regularExpression)
{
    // These are the options that the search and replace dialogs are also created with, so a line
    // search leaves its text and settings there.
    memo::TSearchOptions& options = SearchOptions();
    options.FirstSearch = true;
    options.TextToFind = text;
    options.CaseSensitive = caseSensitive;
    options.WholeWordsOnly = wholeWords;
    options.RegularExpr = regularExpression;
    options.Origin = memo::TSearchOrigin::soEntireScope;
    SearchPosition = {0, 0};
    return FindLineFromSearchPosition();
}

// Continues the search begun by FindFirstLine, whose text and settings are still in the options;
// call that one first.
int32_t TTextSource::FindNextLine()
{
    memo::TSearchOptions& options = SearchOptions();
    options.FirstSearch = false;
    options.Origin = memo::TSearchOrigin::soFromCursor;
    options.Direction = memo::TSearchDirection::sdForward;
    // The next line from its start: a match before the last match's column counts too.
    SearchPosition = {0, SearchPosition.Y + 1};
    return FindLineFromSearchPosition();
}

int32_t TTextSource::FindLineFromSearchPosition()
{
    // After a match on the last line the next start equals LineCount(), which ends the search
    // here.
    if (SearchOptions().TextToFind.empty() || SearchPosition.Y >= LineCount())
        return -1;
    // FindFrom moves the position it is given, so it works on a copy, and SearchPosition changes
    // only when there is a match.
    memo::TPoint position = SearchPosition;
    if (!FindFrom(SearchOptions(), position))
        return -1;
    SearchPosition = position;
    // Positions count lines from 0, while TFoundLineSearch answers from 1: a match at row 4 gives
    // 5, and the next search starts at row 5, so a line is reported once however many matches it
    // holds.
    return position.Y + 1;
}

// The replaced editing operations.

std::unique_ptr<QDialog> TTextSource::CreateSearchDialog() { return std::make_unique<TSearchDialog>(nullptr, SearchOptions()); }

std::unique_ptr<QDialog> TTextSource::CreateReplaceDialog()
{
    // A read-only text gets no dialog, so the caller has to expect null.
    if (ReadOnly())
        return nullptr;
    return std::make_unique<TReplaceDialog>(nullptr, SearchOptions());
}

void TTextSource::CursorLeft()
{
    const memo::TPoint caret = CaretPos();
    if (caret.X != 0) {
        TMemoSource::CursorLeft();
        return;
    }
    // At column 0 the caret goes to the end of the line above, but only while soLimitEOL is on.
    // With the option off, or on the first line, it stays.
    if (HasOption(memo::soLimitEOL) && caret.Y > 0)
        SetCaretPos({ColumnOf(caret.Y - 1, LineLength(caret.Y - 1)), caret.Y - 1});
}

// Runs an operation with one option forced on or off and then puts that option back, also if the
// operation throws. If the option already has the wanted state, nothing is switched.
void TTextSource::WithOption(memo::TStringsOption option, bool on, const std::function<void()>& operation)
{
    const memo::TStringsOptions before = StringsOptions();
    if (HasOption(option) == on) {
        operation();
        return;
    }
    SetStringsOptions(on ? before | option : before & ~uint32_t(option));
    struct TRestore {
        TTextSource& Source;
        memo::TStringsOption Option;
        bool Was;
        ~TRestore()
        {
            // Reads the options afresh and changes the one bit, so that other options the
            // operation may have changed are kept; writing back the earlier set would undo them.
            const memo::TStringsOptions now = Source.StringsOptions();
            Source.SetStringsOptions(Was ? now | Option : now & ~uint32_t(Option));
        }
    } restore{*this, option, !on};
    // Reached only when the option differed from the wanted state, so its old value is simply !on.
    operation();
}

// The base class operation has to be named with TMemoSource:: here and below; a plain call would
// come back to this method without end.
void TTextSource::QuoteBlock() { WithOption(memo::soLimitEOL, false, [this] { TMemoSource::QuoteBlock(); }); }
void TTextSource::IndentBlock() { WithOption(memo::soLimitEOL, false, [this] { TMemoSource::IndentBlock(); }); }
void TTextSource::UnindentBlock() { WithOption(memo::soLimitEOL, false, [this] { TMemoSource::UnindentBlock(); }); }
void TTextSource::TabKey() { WithOption(memo::soLimitEOL, false, [this] { TMemoSource::TabKey(); }); }
// Unlike the four above, this one needs an option on: the line break runs with soBeyondFileEnd
// set, whatever the user's CursorBeyondEOF preference says.
void TTextSource::LineBreak() { WithOption(memo::soBeyondFileEnd, true, [this] { TMemoSource::LineBreak(); }); }
