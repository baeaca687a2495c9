// The memo view: gutter pictures and the Scintilla editor inside it, construction,
// properties, insert mode, look (fonts, colours, text styles), bookmarks, code templates,
// state reports, and the keys it runs through the key mapping.
#include "platform/memo/DCMemo.h"

#include "platform/graphics/QtGraphics.h"
#include "platform/memo/MemoAccessible.h"
#include "platform/memo/MemoFonts.h"

#include <Qsci/qsciscintillabase.h>

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

// Scintilla draws its margins from left to right by number, so the line numbers stand to the left
// of the gutter.
constexpr int GutterMargin = 1, LineNumberMargin = 0;
// The index of a gutter image is also its marker number. Sixteen images take markers 0 to 15,
// which are the bits of the mask 0xFFFF given to the gutter margin.
constexpr int MaxGutterImages = 16, MaxTextStyles = 9;
constexpr int FirstLineStyleMarker = TMemoDocument::FirstLineStyleMarker;
constexpr int FirstLineStyleIndicator = TMemoStyling::FirstLineStyleIndicator;
// Scintilla hands this id back with the chosen entry, so the selection handler can tell the
// template list from other lists.
constexpr int UserListTemplates = 1;

// A list opens at the caret, on the screen that holds it: none opens for a view that is not
// shown, or whose caret lies on no screen (the engine would ask that screen for its size).
bool CaretOnAScreen(const QsciScintillaBase& editor)
{
    if (!editor.isVisible())
        return false;
    const long caret = editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const QPoint point(int(editor.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, caret)),
                       int(editor.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, caret)));
    return QGuiApplication::screenAt(editor.viewport()->mapToGlobal(point)) != nullptr;
}

// One state shared by the views of the whole process: switching to overwrite in one of them
// changes the caret of the others. The pointers do not own the views.
struct TInsertModeState {
    bool Insert = true;
    std::vector<TDCMemo*> Views;
};
TInsertModeState& InsertState()
{
    // Built at the first call, so a view can register however early it is created.
    static TInsertModeState state;
    return state;
}

// The picture of bookmark `number`: its last digit on a blue tag.
QImage BookmarkPicture(int number)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(20, 60, 140));
    painter.setBrush(QColor(60, 120, 220));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(number % 10));
    return image;
}

// A picture from a file; the colour of its bottom-left pixel is transparent, as usual for
// bitmaps without an alpha channel.
QImage LoadPicture(const std::string& fileName)
{
    // A file that is missing or cannot be decoded gives a null image here, which becomes an
    // exception and not an empty picture.
    QImage image(QString::fromStdString(fileName));
    if (image.isNull())
        throw std::runtime_error("Cannot load the picture \"" + fileName + "\".");
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    // Without an alpha channel each pixel becomes a 32-bit value with full alpha, so the key
    // colour can be compared as one whole number.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The last row is the bottom of the picture: in a 16 by 16 image the key is read at x 0, y 15.
    // It must be copied before the loop, which clears that very pixel.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == key)
                row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

} // namespace

bool InsertMode() { return TDCMemo::InsertModeState(); }
void SetInsertMode(bool insert) { TDCMemo::SetInsertModeState(insert); }

// The Scintilla editor inside the view; hands keys, double clicks and drags to the view.
// Its class has an accessible object of the pack's own.
class TMemoEditor : public QsciScintillaBase {
    Q_OBJECT
public:
    // staticMetaObject is this class's own because of Q_OBJECT; without the macro the name would
    // mean the meta object of QsciScintillaBase.
    explicit TMemoEditor(TDCMemo* view) : QsciScintillaBase(view), FView(view) { InstallEditorAccessible(staticMetaObject); }

protected:
    // Keys run only through the view's tables: what they do not take does nothing here
    // and goes on to the parent widgets. The lines a key changed are styled at once: styled
    // as the paint begins, they would ask for a second paint.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QPointer<TDCMemo> view(FView);  // a short-cut of the host may close the document
        if (!FView->RunKey(event))
            event->ignore();
        if (view)
            view->StyleShownLines();
    }
    // Text that an input method composed is typed as keys type.
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        const QByteArray committed = event->commitString().toUtf8();
        if (!committed.isEmpty() && !FView->PreviewCommit(event->commitString()))
            FView->MemoSource()->InsertChar(std::string_view(committed.constData(), size_t(committed.size())));
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QsciScintillaBase::inputMethodEvent(&rest);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { FView->ShowContextMenu(event->globalPos()); }
    // Scintilla tells of a caret that a click or a drag moved only as it paints.
    void mousePressEvent(QMouseEvent* event) override
    {
        FView->FPressHeight = event->position().y();  // where a click in the gutter was
        FView->RequestStateReport();
        QsciScintillaBase::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() != Qt::NoButton)
            FView->RequestStateReport();
        QsciScintillaBase::mouseMoveEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (FView->HasOption(moDblClickLine) && event->button() == Qt::LeftButton)
            FView->MemoSource()->SelectLine();
        else
            QsciScintillaBase::mouseDoubleClickEvent(event);
    }
    bool focusNextPrevChild(bool next) override
    {
        return FView->WantTabs() ? false : QWidget::focusNextPrevChild(next);
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (FView->HasOption(moDisableDrag))
            event->ignore();
        else
            QsciScintillaBase::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (FView->HasOption(moDisableDrag))
            event->ignore();
        else
            QsciScintillaBase::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        if (FView->HasOption(moDisableDrag))
            event->ignore();
        else
            QsciScintillaBase::dropEvent(event);
    }
    // The lines shown are styled before the paint begins: Scintilla abandons a paint during
    // which styles change and shows half a screen until the next one.
    void paintEvent(QPaintEvent* event) override
    {
        FView->StyleShownLines();
        QsciScintillaBase::paintEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QsciScintillaBase::resizeEvent(event);
        FView->ApplyWrap();
    }

private:
    // The view is also the parent widget and owns the editor, not the other way round.
    TDCMemo* FView;
};

// ---- construction ---------------------------------------------------------------------

TDCMemo::TDCMemo(QWidget* parent)
    : QWidget(parent), FEditor(new TMemoEditor(this)), FOwnSource(std::make_unique<TMemoSource>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FEditor);
    setFocusProxy(FEditor);
    FEditor->SendScintilla(Sci::SCI_CLEARALLCMDKEYS);
    FEditor->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0);
    FEditor->SendScintilla(Sci::SCI_SETMARGINTYPEN, LineNumberMargin, Sci::SC_MARGIN_NUMBER);
    FEditor->SendScintilla(Sci::SCI_SETMARGINTYPEN, GutterMargin, Sci::SC_MARGIN_COLOUR);
    FEditor->SendScintilla(Sci::SCI_SETMARGINMASKN, GutterMargin, 0xFFFF);
    FEditor->SendScintilla(Sci::SCI_SETMARGINMASKN, LineNumberMargin, 0l);
    FEditor->SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, '\n');
    FEditor->SendScintilla(Sci::SCI_AUTOCSETORDER, Sci::SC_ORDER_PERFORMSORT);
    FEditor->SendScintilla(Sci::SCI_SETMULTIPLESELECTION, 0);
    // the lines shown keep their layout: a paint after an edit measures only what changed
    FEditor->SendScintilla(Sci::SCI_SETLAYOUTCACHE, Sci::SC_CACHE_PAGE);
    QObject::connect(FEditor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        FSource->DropDisallowedSelection();  // as a mouse selection of a kind not allowed
        HighlightBrackets();
        RequestStateReport();
    });
    QObject::connect(FEditor, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (FSource->Editor() == FEditor)
            FSource->ChooseOwedCaretX();  // the caret's line is laid out now
    });
    QObject::connect(FEditor, &QsciScintillaBase::SCN_MARGINCLICK, this, [this](int position, int modifiers, int margin) {
        // Scintilla names the last line for a click below it too
        const long line = FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, position);
        if (FoldMarginClicked(margin, int32_t(line), modifiers))
            return;
        const long bottom = FEditor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, position)
                          + FEditor->SendScintilla(Sci::SCI_TEXTHEIGHT, line) * FEditor->SendScintilla(Sci::SCI_WRAPCOUNT, line);
        if (FOnGutterClick && FPressHeight < double(bottom))
            FOnGutterClick(this, int32_t(line));
    });
    QObject::connect(FEditor, QOverload<const char*, int>::of(&QsciScintillaBase::SCN_USERLISTSELECTION), this,
                     [this](const char* text, int id) {
                         if (id != UserListTemplates)
                             return;
                         const TMemoCodeTemplates& templates = FSource->CodeTemplates();
                         const std::string chosen(text);
                         for (int32_t i = 0; i < templates.Count(); ++i)
                             if (templates[i].Name + " - " + templates[i].Description == chosen) {
                                 // the template takes the place of the name typed to narrow the list
                                 const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
                                 if (FTemplateListStart < caret)
                                     FSource->SetSelection(FSource->PositionToPoint(FTemplateListStart),
                                                           FSource->PositionToPoint(caret));
                                 FSource->InsertCodeTemplate(templates[i]);
                                 break;
                             }
                     });
    for (int32_t number = FirstBookmark; number <= LastBookmark; ++number)
        FGutterImages.push_back({"Bookmark" + std::to_string(number), BookmarkPicture(number), number});
    FGutterImages.push_back({"BreakPoint", QImage(), -1});
    FTextStyles.push_back({"BreakPoint", graphics::clWindow, graphics::RGB(255, 0, 0), 0, false, false});
    FTextStyles.push_back({"Error line", graphics::clWindow, graphics::RGB(128, 0, 0), 0, false, false});
    FTextStyles.push_back({"Disabled breakpoint", graphics::RGB(255, 0, 0), graphics::RGB(0, 255, 0), 0, false, false});
    for (int marker = FirstLineStyleMarker; marker < FirstLineStyleMarker + MaxTextStyles; ++marker)
        FEditor->SendScintilla(Sci::SCI_MARKERDEFINE, marker, Sci::SC_MARK_EMPTY);
    SetupFolding();
    InsertState().Views.push_back(this);
    CreateCommands();
    SetMemoSource(nullptr);
    for (int32_t i = 0; i < GutterImageCount(); ++i)
        ApplyGutterImage(i);
    SetOptions(FOptions);
    SetScrollBars(FScrollBars);
    SetBorderStyle(FBorderStyle);
    SetSelColor(FSelColor);
    SetSelBackColor(FSelBackColor);
}

TDCMemo::~TDCMemo()
{
    // Must mirror the registration in the constructor, or SetInsertModeState would call a view
    // that no longer exists.
    auto& views = InsertState().Views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // A source passed in by a caller can live longer than the view, so it has to forget the view
    // here.
    if (FSource)
        FSource->DetachView(this);
}

QsciScintillaBase* TDCMemo::Editor() const { return FEditor; }

QsciScintillaBase* TDCMemo::ViewEditor() const { return FEditor; }

// Stops at the pixels where a column starts in the view's font, as spaces reach it. A
// layout that Scintilla made of the line before (the caret's line is kept) does not see new
// stops: changed stops drop the kept layouts.
void TDCMemo::SourceTabStops(int32_t line, const std::vector<int32_t>& columns)
{
    // Each stop is rounded from its own product, so rounding errors do not add up from stop to
    // stop. With an advance of 7.4 pixels, columns 4 and 8 give 29.6 and 59.2, hence 30 and 59.
    std::vector<long> stops;
    for (int32_t column : columns)
        stops.push_back(std::lround(column * FColumnAdvance));
    std::vector<long> current;
    // Scintilla answers with the next stop to the right of x and with 0 after the last one, which
    // ends the loop.
    for (long x = FEditor->SendScintilla(Sci::SCI_GETNEXTTABSTOP, line, 0l); x > 0;
         x = FEditor->SendScintilla(Sci::SCI_GETNEXTTABSTOP, line, x))
        current.push_back(x);
    // With equal stops the kept layouts stay, which saves measuring the lines again.
    if (current == stops)
        return;
    FEditor->SendScintilla(Sci::SCI_CLEARTABSTOPS, line);
    for (long x : stops)
        FEditor->SendScintilla(Sci::SCI_ADDTABSTOP, line, x);
    const long level = FEditor->SendScintilla(Sci::SCI_GETLAYOUTCACHE);
    // Setting the level already in force would drop nothing, so the cache goes to a different
    // level and back. A cache that was off passes through the caret level instead.
    FEditor->SendScintilla(Sci::SCI_SETLAYOUTCACHE, level == Sci::SC_CACHE_NONE ? Sci::SC_CACHE_CARET : Sci::SC_CACHE_NONE);
    FEditor->SendScintilla(Sci::SCI_SETLAYOUTCACHE, level);
}

void TDCMemo::SourceTextChanged(const TTextChange& change)
{
    if (change.Load)
        FitPositionCache();
    TellTextChange(*FEditor, change);
    RequestStateReport();
}

void TDCMemo::SourceOptionsChanged()
{
    ApplyStringsOptions();
    ApplyBlockOption();
    ApplyFoldMargin();
}

void TDCMemo::SetMemoSource(TMemoSource* source)
{
    TMemoSource* next = source ? source : FOwnSource.get();
    if (next == FSource)
        return;
    if (FSource)
        FSource->DetachView(this);
    FSource = next;
    FEditor->SendScintilla(Sci::SCI_SETDOCPOINTER, 0, FSource->Document());
    FSource->AttachView(this, this);
    FSource->SetTabStops(FSource->TabStops());
    ApplyBookmarkMarkers();
    ApplyStringsOptions();
    ApplyBlockOption();
    ApplyStyles();
    ApplyMargins();
    ApplyCaret();
    FitPositionCache();
    FLastCaret = {-1, -1};
    ReportState(msCommandsChanged);  // the commands of another text
}

void TDCMemo::SourceDestroyed(TMemoSource* source)
{
    if (FSource == source) {
        // Cleared first so that SetMemoSource does not call DetachView on a source that is being
        // destroyed; the view then falls back to its own source.
        FSource = nullptr;
        SetMemoSource(nullptr);
    }
}

// ---- properties -----------------------------------------------------------------------

void TDCMemo::SetOptions(TMemoOptions options)
{
    FOptions = options;
    FEditor->verticalScrollBar()->setTracking(HasOption(moThumbTracking));
    FEditor->horizontalScrollBar()->setTracking(HasOption(moThumbTracking));
    FEditor->SendScintilla(Sci::SCI_SETVIEWWS, HasOption(moDrawSpecialSymbols) ? Sci::SCWS_VISIBLEALWAYS : Sci::SCWS_INVISIBLE);
    FEditor->SendScintilla(Sci::SCI_SETVIEWEOL, HasOption(moDrawSpecialSymbols));
    FEditor->SendScintilla(Sci::SCI_SETEDGEMODE, HasOption(moDrawMargin) ? Sci::EDGE_LINE : Sci::EDGE_NONE);
    FEditor->SendScintilla(Sci::SCI_SETEDGECOLUMN, FMarginPos);
    // The order matters: ApplyStyles sets the fonts that ApplyMargins measures, and ApplyWrap
    // needs the column width from the first and the margin widths from the second.
    ApplyStyles();
    ApplyMargins();
    ApplyWrap();
    ApplyCaret();
}

void TDCMemo::SetTabStops(const std::string& stops) { FSource->SetTabStops(stops); }

void TDCMemo::SetFont(const graphics::TFont& font)
{
    FFont = font;
    ApplyStyles();
    ApplyMargins();
    ApplyWrap();
    // Told last, when FColumnAdvance already belongs to the new font.
    FSource->ViewFontChanged();
}

void TDCMemo::SetColor(graphics::TColor color)
{
    FColor = color;
    ApplyStyles();
}

void TDCMemo::SetSelColor(graphics::TColor color)
{
    FSelColor = color;
    FEditor->SendScintilla(Sci::SCI_SETSELFORE, 1, graphics::ToQColor(color));
    // In a rectangular selection Scintilla treats the rows other than the main one as additional
    // selections, so they need the same colour.
    FEditor->SendScintilla(Sci::SCI_SETADDITIONALSELFORE, graphics::ToQColor(color));
}

void TDCMemo::SetSelBackColor(graphics::TColor color)
{
    FSelBackColor = color;
    FEditor->SendScintilla(Sci::SCI_SETSELBACK, 1, graphics::ToQColor(color));
    FEditor->SendScintilla(Sci::SCI_SETADDITIONALSELBACK, graphics::ToQColor(color));
}

void TDCMemo::SetWordWrap(bool wrap)
{
    FWordWrap = wrap;
    ApplyWrap();
}

void TDCMemo::SetMarginPos(int32_t column)
{
    // Column 1 is the least: a value of 0 or below becomes 1.
    FMarginPos = std::max(1, column);
    FEditor->SendScintilla(Sci::SCI_SETEDGECOLUMN, FMarginPos);
    ApplyWrap();
}

void TDCMemo::SetScrollBars(TScrollStyle bars)
{
    FScrollBars = bars;
    FEditor->SendScintilla(Sci::SCI_SETHSCROLLBAR, bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth);
    FEditor->SendScintilla(Sci::SCI_SETVSCROLLBAR, bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth);
}

void TDCMemo::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    FEditor->setFrameShape(style == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TDCMemo::SetUseMonoFont(bool mono)
{
    FUseMonoFont = mono;
    ApplyStyles();
}

// Only the name is kept. RunMappedKey looks the mapping up at each key, so a change takes effect
// with the next one.
void TDCMemo::SetKeyMapping(const std::string& name) { FKeyMapping = name; }

void TDCMemo::SetOnGutterClick(std::function<void(TDCMemo* sender, int32_t line)> handler)
{
    FOnGutterClick = std::move(handler);
    // Margin clicks are signalled only for sensitive margins. Without a handler the margins go
    // back to Scintilla's own behaviour of selecting lines.
    for (const int margin : {LineNumberMargin, GutterMargin})
        FEditor->SendScintilla(Sci::SCI_SETMARGINSENSITIVEN, margin, bool(FOnGutterClick));
}

void TDCMemo::ApplyBlockOption()
{
    const TBlockOption option = FSource->BlockOption();
    // Decides whether a mouse selection may turn rectangular while it is being made. Selections of
    // a kind not allowed that arise in other ways are dropped in the update handler.
    FEditor->SendScintilla(Sci::SCI_SETMOUSESELECTIONRECTANGULARSWITCH,
                           option == TBlockOption::bkBoth || option == TBlockOption::bkColumn);
}

std::string TDCMemo::InsertModeText() const { return InsertModeState() ? "Insert" : "Overwrite"; }

// ---- insert mode ----------------------------------------------------------------------

bool TDCMemo::InsertModeState() { return InsertState().Insert; }

void TDCMemo::SetInsertModeState(bool insert)
{
    TInsertModeState& state = InsertState();
    // Without a change no view is told, so a handler that sets the same mode again does not start
    // another round.
    if (state.Insert == insert)
        return;
    state.Insert = insert;
    // Walks a copy, since a state handler may create a view and thereby change the list during the
    // loop.
    for (TDCMemo* view : std::vector<TDCMemo*>(state.Views)) {
        view->ApplyCaret();
        view->EmitState(msInsertModeChanged);
    }
}

void TDCMemo::ApplyCaret()
{
    const bool overwrite = !InsertModeState();
    FEditor->SendScintilla(Sci::SCI_SETOVERTYPE, overwrite);
    // The block caret needs both overwrite mode and its option; with overwrite mode alone the
    // caret stays a line while typing still replaces characters.
    FEditor->SendScintilla(Sci::SCI_SETCARETSTYLE,
                           overwrite && HasOption(moOverwriteCaret) ? Sci::CARETSTYLE_BLOCK : Sci::CARETSTYLE_LINE);
}

// ---- look -----------------------------------------------------------------------------

static void SetStyleFont(QsciScintillaBase* editor, int style, const graphics::TFont& font)
{
    // The cast picks the overload that takes a number and a string.
    editor->SendScintilla(Sci::SCI_STYLESETFONT, uintptr_t(style), DrawnFontFamily(font.Name).c_str());
    // Scintilla counts fractional sizes in hundredths of a point: 10 points are sent as 1000.
    // Sizes below 1 are raised to 1.
    editor->SendScintilla(Sci::SCI_STYLESETSIZEFRACTIONAL, style, std::max(1, font.Size()) * 100);
    editor->SendScintilla(Sci::SCI_STYLESETBOLD, style, (font.Style & graphics::fsBold) != 0);
    editor->SendScintilla(Sci::SCI_STYLESETITALIC, style, (font.Style & graphics::fsItalic) != 0);
    editor->SendScintilla(Sci::SCI_STYLESETUNDERLINE, style, (font.Style & graphics::fsUnderline) != 0);
    editor->SendScintilla(Sci::SCI_STYLESETFORE, style, graphics::ToQColor(font.Color));
}

// The look of a parser style, in the view's face and size with `UseMonoFont`.
graphics::TFont TDCMemo::SyntaxFont(int32_t styleId) const
{
    TMemoParser* parser = FSource->SyntaxParser();
    // Without a parser, or with syntax colouring off, every style looks like the plain text of the
    // memo.
    if (!parser || !HasOption(moColorSyntax))
        return FFont;
    graphics::TFont font = parser->GetStyleFont(styleId);
    // Only face and height are replaced; bold, italic and colour remain those of the parser's
    // style.
    if (FUseMonoFont) {
        font.Name = FFont.Name;
        font.Height = FFont.Height;
    }
    return font;
}

void TDCMemo::ApplyStyles()
{
    if (!FSource)
        return;
    SetStyleFont(FEditor, Sci::STYLE_DEFAULT, FFont);
    FEditor->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, graphics::ToQColor(FColor));
    FEditor->SendScintilla(Sci::SCI_STYLESETEOLFILLED, Sci::STYLE_DEFAULT, 0l);
    FEditor->SendScintilla(Sci::SCI_STYLECLEARALL);
    // the advance of a space, fractional: measured over many, since Scintilla answers whole pixels
    constexpr int spaces = 1000;
    FColumnAdvance = std::max(1.0, double(FEditor->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT,
                                                                  std::string(spaces, ' ').c_str())) / spaces);
    const QColor gutter = graphics::ToQColor(graphics::clBtnFace);
    FEditor->SendScintilla(Sci::SCI_STYLESETBACK, Sci::STYLE_LINENUMBER,
                           HasOption(moLineNumbersOnGutter) ? gutter : graphics::ToQColor(FColor));
    FEditor->SendScintilla(Sci::SCI_STYLESETFORE, Sci::STYLE_LINENUMBER, graphics::ToQColor(graphics::clGrayText));
    FEditor->SendScintilla(Sci::SCI_SETMARGINBACKN, GutterMargin, gutter);
    FEditor->SendScintilla(Sci::SCI_SETCARETFORE, graphics::ToQColor(FFont.Color));
    ApplyBracketStyles();
    for (int32_t i = 0; i < TextStyleCount(); ++i)
        ApplyTextStyle(i);
    TMemoParser* parser = FSource->SyntaxParser();
    if (!parser || !HasOption(moColorSyntax))
        return;
    const std::array<int16_t, 256>& styleOfSlot = FSource->StyleOfSlot();
    for (int slot = 0; slot < TMemoSource::FirstTextStyleSlot; ++slot) {
        if (styleOfSlot[size_t(slot)] < 0 || (slot >= Sci::STYLE_DEFAULT && slot <= Sci::STYLE_LASTPREDEFINED))
            continue;
        const int32_t id = styleOfSlot[size_t(slot)];
        graphics::TColor back = FColor;
        const bool hasBack = parser->GetStyleBackground(id, back);
        SetStyleFont(FEditor, slot, SyntaxFont(id));
        FEditor->SendScintilla(Sci::SCI_STYLESETBACK, slot, graphics::ToQColor(hasBack ? back : FColor));
        FEditor->SendScintilla(Sci::SCI_STYLESETEOLFILLED, slot, hasBack);
    }
}

void TDCMemo::ApplyMargins()
{
    const int32_t lines = FSource ? FSource->LineCount() : 1;
    FLineNumberDigits = std::max(3, int32_t(std::to_string(lines).size()));
    const std::string sample = "_" + std::string(size_t(FLineNumberDigits), '9');
    const long numberWidth = FEditor->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, sample.c_str());
    FEditor->SendScintilla(Sci::SCI_SETMARGINWIDTHN, LineNumberMargin, HasOption(moLineNumbers) ? numberWidth : 0);
    FEditor->SendScintilla(Sci::SCI_SETMARGINWIDTHN, GutterMargin, HasOption(moDrawGutter) ? 20 : 0);
    ApplyFoldMargin();
}

void TDCMemo::ApplyWrap()
{
    FEditor->SendScintilla(Sci::SCI_SETWRAPMODE, FWordWrap ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE);
    // Stays 0 unless both word wrap and the option are on; wrapped lines then break at the edge of
    // the window.
    long right = 0;
    if (FWordWrap && HasOption(moBreakWordAtMargin)) {
        long margins = 0;
        for (int margin = 0; margin < 3; ++margin)
            margins += FEditor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, margin);
        // a pixel more than the columns take, as Scintilla breaks a line that reaches the width
        const long columns = long(std::ceil(FMarginPos * FColumnAdvance)) + 1;
        // The blank space on the right pushes the break to the margin column. With a viewport of
        // 800, margins of 50, 80 columns of 7.5 pixels and a left margin of 1, columns is 601 and
        // right is 148. A window narrower than the columns gives 0.
        right = std::max(0l, FEditor->viewport()->width() - margins - columns - FEditor->SendScintilla(Sci::SCI_GETMARGINLEFT));
    }
    FEditor->SendScintilla(Sci::SCI_SETMARGINRIGHT, 0, right);
}

void TDCMemo::ApplyStringsOptions()
{
    const bool limitEOL = FSource->HasOption(soLimitEOL);
    // Rectangular selections may reach past line ends in either case; the caret itself may do so
    // only without soLimitEOL.
    FEditor->SendScintilla(Sci::SCI_SETVIRTUALSPACEOPTIONS,
                           Sci::SCVS_RECTANGULARSELECTION | (limitEOL ? 0 : Sci::SCVS_USERACCESSIBLE));
    // The meaning is inverted: Scintilla's flag stops scrolling at the last line, while the option
    // allows going beyond it.
    FEditor->SendScintilla(Sci::SCI_SETENDATLASTLINE, !FSource->HasOption(soBeyondFileEnd));
}

// ---- gutter pictures and text styles --------------------------------------------------

int32_t TDCMemo::IndexOfGutterImage(const std::string& name) const
{
    for (int32_t i = 0; i < GutterImageCount(); ++i)
        if (FGutterImages[size_t(i)].Name == name)
            return i;
    return -1;
}

int32_t TDCMemo::AddGutterImage(const std::string& name, const std::string& pictureFile, int32_t bookmarkIndex)
{
    // A seventeenth image would get marker 16, which the gutter's mask leaves out, so it is
    // refused with -1.
    if (GutterImageCount() >= MaxGutterImages)
        return -1;
    // Loading may throw, and it happens before the list changes, so a bad file adds no entry.
    QImage picture = pictureFile.empty() ? QImage() : LoadPicture(pictureFile);
    FGutterImages.push_back({name, std::move(picture), bookmarkIndex});
    ApplyGutterImage(GutterImageCount() - 1);
    // The new picture may name a bookmark, so the source is told which marker to use for it.
    ApplyBookmarkMarkers();
    return GutterImageCount() - 1;
}

void TDCMemo::LoadGutterPicture(int32_t index, const std::string& pictureFile)
{
    // An index out of range or an unreadable file throws, and the former picture stays in place.
    FGutterImages.at(size_t(index)).Picture = LoadPicture(pictureFile);
    ApplyGutterImage(index);
}

void TDCMemo::ApplyGutterImage(int32_t index)
{
    const QImage& picture = FGutterImages[size_t(index)].Picture;
    if (picture.isNull()) {
        FEditor->SendScintilla(Sci::SCI_MARKERDEFINE, index, Sci::SC_MARK_EMPTY);
        return;
    }
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Scintilla takes the size from these two messages when it reads the pixels, so they must
    // precede the definition.
    FEditor->SendScintilla(Sci::SCI_RGBAIMAGESETWIDTH, image.width());
    FEditor->SendScintilla(Sci::SCI_RGBAIMAGESETHEIGHT, image.height());
    FEditor->SendScintilla(Sci::SCI_MARKERDEFINERGBAIMAGE, index, image);
}

int32_t TDCMemo::IndexOfTextStyle(const std::string& name) const
{
    for (int32_t i = 0; i < TextStyleCount(); ++i)
        if (FTextStyles[size_t(i)].Name == name)
            return i;
    return -1;
}

int32_t TDCMemo::SetTextStyle(const TTextStyle& style)
{
    int32_t index = IndexOfTextStyle(style.Name);
    // A known name is replaced in place and keeps its index, so lines already marked with the
    // style change their look. A new name is appended, or refused with -1 when nine styles exist.
    if (index < 0) {
        if (TextStyleCount() >= MaxTextStyles)
            return -1;
        FTextStyles.push_back(style);
        index = TextStyleCount() - 1;
    } else {
        FTextStyles[size_t(index)] = style;
    }
    ApplyTextStyle(index);
    return index;
}

// The font (with its colour) and background of text style `index`.
graphics::TFont TDCMemo::TextStyleFont(int32_t index, graphics::TColor& back) const
{
    const TTextStyle& style = FTextStyles[size_t(index)];
    // Starts from parser style 0, or from the memo font when syntax is not coloured. Its face and
    // height remain unless UseMemoFont replaces them; font style and colour are set below in any
    // case.
    graphics::TFont font = SyntaxFont(0);
    if (style.UseMemoFont) {
        font.Name = FFont.Name;
        font.Height = FFont.Height;
    }
    font.Style = style.FontStyle;
    font.Color = style.UseMemoColor ? FFont.Color : style.FontColor;
    back = style.UseMemoColor ? FColor : style.BackColor;
    return font;
}

// Scintilla draws no struck-out fonts: an indicator over the styled lines strikes them out.
void TDCMemo::ApplyTextStyle(int32_t index)
{
    graphics::TColor back;
    const graphics::TFont font = TextStyleFont(index, back);
    // Slot, indicator and marker are all offset by the same index: index 2 uses the third of each
    // range. The three have to stay in step for a line to be drawn consistently.
    const int slot = TMemoSource::FirstTextStyleSlot + index, indicator = FirstLineStyleIndicator + index;
    SetStyleFont(FEditor, slot, font);
    FEditor->SendScintilla(Sci::SCI_STYLESETBACK, slot, graphics::ToQColor(back));
    FEditor->SendScintilla(Sci::SCI_STYLESETEOLFILLED, slot, 1);
    // the style's lines are filled by their marker too: a line without a character (the
    // empty last line) has no style to fill it with
    FEditor->SendScintilla(Sci::SCI_MARKERDEFINE, FirstLineStyleMarker + index, Sci::SC_MARK_BACKGROUND);
    FEditor->SendScintilla(Sci::SCI_MARKERSETBACK, FirstLineStyleMarker + index, graphics::ToQColor(back));
    // A style that is not struck out hides its indicator, so the lines may carry it regardless.
    FEditor->SendScintilla(Sci::SCI_INDICSETSTYLE, indicator,
                           font.Style & graphics::fsStrikeOut ? Sci::INDIC_STRIKE : Sci::INDIC_HIDDEN);
    FEditor->SendScintilla(Sci::SCI_INDICSETFORE, indicator, graphics::ToQColor(font.Color));
}

// ---- bookmarks ------------------------------------------------------------------------

// The text shows each bookmark as the picture that names it.
void TDCMemo::ApplyBookmarkMarkers()
{
    for (int32_t i = 0; i < GutterImageCount(); ++i)
        if (const int32_t number = FGutterImages[size_t(i)].BookmarkIndex; number >= FirstBookmark)
            FSource->SetBookmarkMarker(number, i);
}

bool TDCMemo::GotoBookmark(int32_t number)
{
    TPoint position;
    // A bookmark without a position leaves the caret where it is, and the caller learns it from
    // the result.
    if (!BookmarkPos(number, position))
        return false;
    FSource->SetCaretPos(position);
    return true;
}

// ---- code templates -------------------------------------------------------------------

// Whether the template's name begins with the prefix, letter case ignored.
static bool BeginsWith(const TMemoCodeTemplate& item, const QString& prefix)
{
    return QString::fromStdString(item.Name).startsWith(prefix, Qt::CaseInsensitive);
}

void TDCMemo::ExpandCodeTemplate()
{
    const TMemoCodeTemplates& templates = FSource->CodeTemplates();
    QString selected = QString::fromStdString(FSource->SelectedText()).trimmed();
    if (!selected.isEmpty() && !selected.contains(u'\n') && !selected.contains(u'\r')) {
        if (const int32_t index = templates.IndexOf(selected.toStdString()); index >= 0) {
            FSource->InsertCodeTemplate(templates[index]);
            return;
        }
    }
    if (FSource->HasSelection()) {
        FTemplateListStart = FEditor->SendScintilla(Sci::SCI_GETSELECTIONSTART);  // typing replaces it
        ShowTemplateList(QString());
        return;
    }
    // The word before the caret begins the names offered; a word that begins one name only
    // is that template's, which takes the word's place at once.
    const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    FTemplateListStart = FEditor->SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1L);
    const auto* typed = static_cast<const char*>(reinterpret_cast<void*>(FEditor->SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(FTemplateListStart), caret - FTemplateListStart)));
    const QString word = QString::fromUtf8(typed, qsizetype(caret - FTemplateListStart));
    const auto begun = [&](const TMemoCodeTemplate& item) { return BeginsWith(item, word); };
    const auto& items = templates.Items();
    if (!word.isEmpty() && std::count_if(items.begin(), items.end(), begun) == 1) {
        FSource->SetSelection(FSource->PositionToPoint(FTemplateListStart), FSource->PositionToPoint(caret));
        FSource->InsertCodeTemplate(*std::find_if(items.begin(), items.end(), begun));
        return;
    }
    ShowTemplateList(word);
}

// Narrows the list to what was typed since it came up; the list closes when the caret
// went before that place or to another line.
void TDCMemo::NarrowTemplateList()
{
    const long caret = FEditor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // The start must lie at or before the caret, since the difference of the two is used as a
    // length below.
    if (caret < FTemplateListStart
        || FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret)
            != FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, FTemplateListStart)) {
        FEditor->SendScintilla(Sci::SCI_AUTOCCANCEL);
        return;
    }
    // The pointer leads into Scintilla's own buffer, and the range has no terminator, so the
    // length is passed and the text is copied at once. The length counts UTF-8 bytes: a start of
    // 100 and a caret of 103 give three bytes, which may be fewer than three letters.
    const auto* typed = static_cast<const char*>(reinterpret_cast<void*>(
        FEditor->SendScintilla(Sci::SCI_GETRANGEPOINTER, FTemplateListStart, caret - FTemplateListStart)));
    ShowTemplateList(QString::fromUtf8(typed, qsizetype(caret - FTemplateListStart)));
}

// Shows the templates whose names begin with the prefix, letter case ignored; with none,
// or with no screen to open on, the list closes.
void TDCMemo::ShowTemplateList(const QString& prefix)
{
    std::string items;
    for (const TMemoCodeTemplate& item : FSource->CodeTemplates().Items())
        if (BeginsWith(item, prefix))
            items += (items.empty() ? "" : "\n") + item.Name + " - " + item.Description;
    if (items.empty() || !CaretOnAScreen(*FEditor))
        FEditor->SendScintilla(Sci::SCI_AUTOCCANCEL);
    else
        FEditor->SendScintilla(Sci::SCI_USERLISTSHOW, UserListTemplates, items.c_str());
}

// ---- state ----------------------------------------------------------------------------

void TDCMemo::EmitState(TMemoStates states)
{
    if (!states)
        return;
    // With a handler installed, refreshing the commands is left to it; without one the view does
    // so itself when they have changed.
    if (OnStateChange)
        OnStateChange(this, states);
    else if (states & msCommandsChanged)
        UpdateCommands();
}

void TDCMemo::ReportState(TMemoStates also)
{
    if (!FSource)
        return;
    // Starts with the states the caller wants reported in any case; the comparisons below only add
    // to them.
    TMemoStates states = also;
    const TPoint caret = FSource->CaretPos();
    if (!(caret == FLastCaret))
        states |= msCaretMoved;
    const bool selection = FSource->HasSelection(), undo = FSource->CanUndo(), redo = FSource->CanRedo(),
               modified = FSource->Modified(), readOnly = FSource->ReadOnly(), empty = FSource->IsEmpty();
    if (selection != FLastSelection || undo != FLastUndo || redo != FLastRedo || modified != FLastModified
        || readOnly != FLastReadOnly || empty != FLastEmpty)
        states |= msCommandsChanged;
    // Saved before the handler runs: if it causes another report, that one compares with the new
    // values and does not repeat the same change.
    FLastCaret = caret;
    FLastSelection = selection, FLastUndo = undo, FLastRedo = redo, FLastModified = modified, FLastReadOnly = readOnly;
    FLastEmpty = empty;
    EmitState(states);
}

void TDCMemo::RequestStateReport()
{
    if (std::exchange(FStateReportPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FStateReportPending = false;
            ReportState();
        },
        Qt::QueuedConnection);
}

void TDCMemo::StyleShownLines()
{
    const long top = FEditor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long last = top + FEditor->SendScintilla(Sci::SCI_LINESONSCREEN);
    FSource->LineState(std::min(FSource->LineCount() - 1, int32_t(FEditor->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, last))));
    ShowFoldLevels(top, last);
}

// The engine lays out a whole line after each change of it, measuring each run of one
// style again unless its width is in the position cache. A very long line of short runs
// (minified code) needs a cache of about as many entries as it has different runs, to
// measure only the runs changed; one entry for 16 bytes of the line holds them for code
// (an entry costs some 16 bytes, and as much again once filled).
void TDCMemo::FitPositionCache()
{
    constexpr int64_t DefaultEntries = 1024, MostEntries = int64_t(1) << 22, BytesPerEntry = 16;
    const int64_t entries = std::clamp(FSource->LongestLineLength() / BytesPerEntry, DefaultEntries, MostEntries);
    FEditor->SendScintilla(Sci::SCI_SETPOSITIONCACHE, std::bit_ceil(uint64_t(entries)));
}

void TDCMemo::TextChanged()
{
    // Going from 999 to 1000 lines needs a fourth digit and widens the margin. Fewer digits change
    // nothing here, so the margin does not jump as lines are deleted.
    if (HasOption(moLineNumbers) && int32_t(std::to_string(FSource->LineCount()).size()) > FLineNumberDigits)
        ApplyMargins();
}

bool TDCMemo::RunKey(QKeyEvent* event)
{
    if (PreviewKey(event))
        return true;
    FSource->AttachView(this, this);  // the source follows the caret of the view in use
    RequestStateReport();  // a key that Scintilla runs moves the caret without a word
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier);
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (FEditor->SendScintilla(Sci::SCI_AUTOCACTIVE)) {
        // the template list takes the keys that move in it, choose and cancel; typing and
        // deleting back narrow and widen it
        static const std::pair<int, unsigned> listKeys[] = {
            {Qt::Key_Up, Sci::SCI_LINEUP}, {Qt::Key_Down, Sci::SCI_LINEDOWN}, {Qt::Key_PageUp, Sci::SCI_PAGEUP},
            {Qt::Key_PageDown, Sci::SCI_PAGEDOWN}, {Qt::Key_Home, Sci::SCI_VCHOME}, {Qt::Key_End, Sci::SCI_LINEEND},
            {Qt::Key_Return, Sci::SCI_NEWLINE}, {Qt::Key_Enter, Sci::SCI_NEWLINE}, {Qt::Key_Tab, Sci::SCI_TAB},
            {Qt::Key_Escape, Sci::SCI_CANCEL}};
        for (const auto& [key, message] : listKeys)
            if (key == event->key() && plain == Qt::NoModifier) {
                FEditor->SendScintilla(message);
                return true;
            }
        if ((event->key() == Qt::Key_Backspace && plain == Qt::NoModifier) || IsTyping(event, plain)) {
            RunMappedKey(event, modifiers);
            NarrowTemplateList();
            return true;
        }
        FEditor->SendScintilla(Sci::SCI_AUTOCCANCEL);
    }
    return RunMappedKey(event, modifiers);
}

// Runs the key's binding of the key mapping, or types its text.
bool TDCMemo::RunMappedKey(QKeyEvent* event, Qt::KeyboardModifiers modifiers)
{
    // A binding goes before typing, so a key that also has text is not inserted when the mapping
    // uses it.
    if (const TKeyBinding* binding = FindKeyBinding(memo::KeyMapping(FKeyMapping), TableKey(event), modifiers)) {
        // With tabs not wanted the key counts as not handled, so the editor ignores the event and
        // it passes on to the parent widgets.
        if (binding->Key == Qt::Key_Tab && !FWantTabs)
            return false;
        binding->Run(*this, *FSource);
        return true;
    }
    if (IsTyping(event, modifiers)) {
        const QByteArray text = event->text().toUtf8();
        FSource->InsertChar(std::string_view(text.constData(), size_t(text.size())));
        return true;
    }
    // Makes keyPressEvent ignore the event, which lets the parent widgets have the key.
    return false;
}

} // namespace memo

#include "DCMemo.moc"
