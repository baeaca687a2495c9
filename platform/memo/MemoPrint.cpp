// Printing of the memo: the pieces of lines to print (the selection or the whole text),
// the styles of their byteSlots on the printer, and the painting of the rows that PrintLayout
// lays out, with the header, line numbers and a progress dialog that can cancel.
#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoFonts.h"
#include "platform/memo/Printers.h"
#include "platform/memo/PrintLayout.h"

#include "platform/graphics/QtGraphics.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

// A piece of one line to print: bytes [Start, End) of the line.
struct TPrintSegment {
    int32_t Line;
    int32_t Start;
    int32_t End;
};

// How a style slot prints: its font, colours and widths.
struct TPrintStyle {
    QFont Font;
    // Black on no background is what a slot prints with when neither syntax nor colour is asked
    // for; the maker in PrintTo changes only the fields its options call for.
    QColor Fore = Qt::black;
    QColor Back;
    bool HasBack = false;
    // Initialised from Font, so Font has to stay declared above it. PrintTo replaces these metrics
    // with ones made for the printer, since other widths would not fit the printed text.
    QFontMetricsF Metrics{Font};
};

// The styles of the byteSlots, each made once when first asked for.
class TPrintStyles : public TPrintMeasure {
public:
    // The maker is kept and called later from Of, so whatever it captures by reference has to
    // outlive this object.
    explicit TPrintStyles(std::function<TPrintStyle(int)> make) : FMake(std::move(make)) {}

    // The reference stays valid while further slots are added, because a std::map does not move
    // its elements.
    const TPrintStyle& Of(int slot) const
    {
        auto found = FStyles.find(slot);
        if (found == FStyles.end())
            found = FStyles.emplace(slot, FMake(slot)).first;
        return found->second;
    }
    // Both widths come from the very style that drawRow paints with, so the rows are measured and
    // painted with the same font.
    qreal CharWidth(int slot, QChar c) const override { return Of(slot).Metrics.horizontalAdvance(c); }
    qreal TextWidth(int slot, const QString& text) const override { return Of(slot).Metrics.horizontalAdvance(text); }

private:
    std::function<TPrintStyle(int)> FMake;
    // Mutable because the const measuring methods fill it through Of.
    mutable std::map<int, TPrintStyle> FStyles;
};

// The selected pieces of lines (or every line), in document order.
std::vector<TPrintSegment> PrintSegments(QsciScintillaBase& editor, TMemoSource& source, bool selectionOnly)
{
    std::vector<TPrintSegment> segments;
    // With selectionOnly set but nothing selected, the whole text is taken.
    if (selectionOnly && source.HasSelection()) {
        const long count = editor.SendScintilla(Sci::SCI_GETSELECTIONS);
        std::vector<std::pair<long, long>> ranges;
        for (long n = 0; n < count; ++n)
            ranges.emplace_back(editor.SendScintilla(Sci::SCI_GETSELECTIONNSTART, n),
                                editor.SendScintilla(Sci::SCI_GETSELECTIONNEND, n));
        // A block dragged upwards numbers its ranges from the bottom line up. Sorting restores
        // document order, which PrintTo relies on when it takes the last segment as the furthest
        // line.
        std::sort(ranges.begin(), ranges.end());
        for (const auto& [from, to] : ranges) {
            const int32_t first = int32_t(editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, from));
            const int32_t last = int32_t(editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, to));
            for (int32_t line = first; line <= last; ++line) {
                const long lineStart = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
                const int32_t start = line == first ? int32_t(from - lineStart) : 0;
                const int32_t end = line == last ? int32_t(to - lineStart) : source.LineLength(line);
                // A range that ends at the start of a line took only the break before it, so that
                // line must not print as an empty row. A range within one line is kept even when
                // empty, which keeps the short lines of a column block.
                if (line == last && line > first && end == 0)
                    break;
                segments.push_back({line, start, std::min(end, source.LineLength(line))});
            }
        }
    } else {
        for (int32_t line = 0; line < source.LineCount(); ++line)
            segments.push_back({line, 0, source.LineLength(line)});
    }
    return segments;
}

} // namespace

// False means that there was no printer. A job cancelled in the progress dialog still returns
// true, and a painter that cannot begin throws out of PrintTo.
bool TDCMemo::Print()
{
    std::unique_ptr<QPrinter> printer = CreateCurrentPrinter();
    if (!printer)
        return false;
    PrintTo(*printer);
    return true;
}

void TDCMemo::PrintTo(QPrinter& printer)
{
    TMemoSource& source = *FSource;
    const std::vector<TPrintSegment> segments = PrintSegments(*Editor(), source, FPrintOptions & poPrintSel);
    // Called for its effect, not its value: the loop below reads style bytes with SCI_GETSTYLEAT,
    // which styles nothing itself, so the styling has to reach the last printed line first.
    if (!segments.empty())
        source.LineState(segments.back().Line);

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Printing could not start.");
    QFont baseFont = graphics::ToQFont(FFont);
    baseFont.setFamily(QString::fromStdString(DrawnFontFamily(FFont.Name)));
    // Bound to the printer so that the point size is scaled by its resolution; the row height and
    // the widths below depend on it.
    QFont font(baseFont, &printer);
    const QFontMetricsF metrics(font, &printer);
    const qreal lineHeight = metrics.lineSpacing();
    const QRectF page(0, 0, printer.width(), printer.height());
    // The indent is kept in screen pixels: one of ScreenPixelsPerInch comes out an inch wide on
    // paper at whatever resolution.
    const qreal left = FPrintIndent * printer.logicalDpiX() / qreal(graphics::ScreenPixelsPerInch);
    const bool header = FPrintOptions & poPrintHeader, numbers = FPrintOptions & poLineNumbers,
               syntax = FPrintOptions & poPrintSyntax, colour = FPrintOptions & poInColor;
    // Counted from the whole text, so a printed selection gets the same number column. A text of
    // 1200 lines has 4 digits and a column 6 nines wide, which leaves room for the blank after the
    // number.
    const int digits = int(std::to_string(source.LineCount()).size());
    const qreal numberWidth = numbers ? metrics.horizontalAdvance(QString(digits + 2, u'9')) : 0;
    TPrintGeometry geometry;
    geometry.TextLeft = left + numberWidth;
    geometry.Right = page.right();
    geometry.Top = header ? lineHeight * 2 : 0;
    geometry.Bottom = page.bottom();
    geometry.LineHeight = lineHeight;
    geometry.Wrap = FPrintOptions & poWrapLines;
    const QString title = QString::fromStdString(source.DocumentName());
    TMemoParser* parser = source.SyntaxParser();

    // Slots from FirstTextStyleSlot on are the memo's own text styles; the others lead through
    // StyleOfSlot to a style id of the parser.
    const TPrintStyles styles([&](int slot) {
        TPrintStyle style;
        style.Font = font;
        const int32_t textStyle = slot - TMemoSource::FirstTextStyleSlot;
        graphics::TFont look;
        graphics::TColor background = FColor;
        bool ownBack = true;
        if (textStyle >= 0 && textStyle < TextStyleCount()) {
            look = TextStyleFont(textStyle, background);
        } else {
            const int32_t id = source.StyleOfSlot()[size_t(slot)];
            // Without a parser, an id or syntax colouring the slot prints in the plain font, black
            // on paper, whatever the print options say; its metrics still have to be the
            // printer's.
            if (!parser || id < 0 || !HasOption(moColorSyntax)) {
                style.Metrics = QFontMetricsF(style.Font, &printer);
                return style;
            }
            look = parser->GetStyleFont(id);
            ownBack = parser->GetStyleBackground(id, background);
        }
        if (syntax) {
            // Only these attributes are taken over. Family and size stay those of the base font,
            // because one lineHeight serves for all rows.
            style.Font.setBold(look.Style & graphics::fsBold);
            style.Font.setItalic(look.Style & graphics::fsItalic);
            style.Font.setUnderline(look.Style & graphics::fsUnderline);
            style.Font.setStrikeOut(look.Style & graphics::fsStrikeOut);
        }
        if (colour) {
            style.Fore = graphics::ToQColor(look.Color);
            style.HasBack = ownBack && background != FColor;  // the window's colour is for the screen: paper stays white
            style.Back = graphics::ToQColor(background);
        }
        // Measured after the attributes are set, since bold text can be wider than plain.
        style.Metrics = QFontMetricsF(style.Font, &printer);
        return style;
    });
    TPrintLayout layout(geometry, styles);

    // The painter has already opened page 1, so rows of that page must not start a new one.
    int pageNumber = 1;
    auto drawHeader = [&] {
        if (!header)
            return;
        // The painter may still hold the font and pen of the last piece drawn.
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(left, metrics.ascent()), title);
        const QString pageText = QStringLiteral("Page %1").arg(pageNumber);
        painter.drawText(QPointF(page.right() - metrics.horizontalAdvance(pageText), metrics.ascent()), pageText);
        painter.drawLine(QPointF(left, lineHeight * 1.3), QPointF(page.right(), lineHeight * 1.3));
    };
    auto drawRow = [&](const TPrintRow& row) {
        // A page is started only when a row for it arrives, so no blank page follows the last row.
        // The number is set before drawHeader reads it.
        if (row.Page != pageNumber) {
            printer.newPage();
            pageNumber = row.Page;
            drawHeader();
        }
        if (numbers && row.FirstOfLine) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString number = QString::number(row.Line + 1);
            painter.drawText(QPointF(geometry.TextLeft - metrics.horizontalAdvance(number + u' '), row.Y + metrics.ascent()),
                             number);
        }
        // Keeps a long unwrapped row inside the text area. It is set after the line number, which
        // lies to the left of it, and lifted again so that the next header and number can be
        // drawn.
        painter.setClipRect(QRectF(geometry.TextLeft, 0, page.right() - geometry.TextLeft, page.bottom()));
        for (const TPrintPiece& piece : row.Pieces) {
            const TPrintStyle& style = styles.Of(piece.Slot);
            painter.setFont(style.Font);
            painter.setPen(style.Fore);
            if (style.HasBack)
                painter.fillRect(QRectF(piece.X, row.Y, piece.Width, lineHeight), style.Back);
            painter.drawText(QPointF(piece.X, row.Y + metrics.ascent()), piece.Text);
        }
        painter.setClipping(false);
    };

    std::unique_ptr<QProgressDialog> progress;
    if (FPrintOptions & poShowProgress) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Printing %1").arg(title), QStringLiteral("Cancel"),
                                                     0, int(segments.size()), this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    }
    drawHeader();
    const auto nextTabStop = [&](int32_t column) { return source.NextTabStop(column); };
    for (size_t index = 0; index < segments.size(); ++index) {
        // On a modal dialog setValue also handles waiting events, which is how a click on Cancel
        // gets through. It is looked for at segments 0, 64, 128 and so on.
        if (progress && index % 64 == 0) {
            progress->setValue(int(index));
            if (progress->wasCanceled()) {
                printer.abort();
                break;
            }
        }
        const TPrintSegment& segment = segments[index];
        const long lineStart = Editor()->SendScintilla(Sci::SCI_POSITIONFROMLINE, segment.Line);
        const std::string text = source.GetLineText(segment.Line);
        std::vector<uint8_t> byteSlots;  // the styles are signed chars
        // One slot for each byte of the piece; the cast turns a style 200 that was read as -56
        // back into 200.
        for (int32_t i = segment.Start; i < segment.End; ++i)
            byteSlots.push_back(uint8_t(Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, lineStart + i)));
        const std::string_view bytes = std::string_view(text).substr(size_t(segment.Start), size_t(segment.End - segment.Start));
        // The starting column is passed along so that tabs in a piece cut from the middle of a
        // line still reach the stops they have in the whole line.
        const auto runs = ExpandPrintRuns(bytes, byteSlots, source.ColumnOf(segment.Line, segment.Start), nextTabStop);
        for (const TPrintRow& row : layout.AddLine(segment.Line, runs))
            drawRow(row);
    }
    if (progress)
        progress->setValue(int(segments.size()));
    painter.end();
}

} // namespace memo
