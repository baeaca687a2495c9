/*
 * Prints the selected ranges, or the whole text, onto the pages of a printer. The text is first
 * reduced to a list of line pieces in ascending order; each piece is then cut into runs of one
 * style with tabs turned into spaces, and the runs are drawn from left to right on the current
 * row. The row position and page number are shared by the drawing loop and its helpers, so both a
 * finished piece and a wrapped run move on through the same step, which also starts new pages and
 * draws their header. Painting must have begun before that step is used, because it asks the
 * printer for pages.
 */
#include "platform/memo/DCMemo.h"
#include "platform/memo/MemoFonts.h"
#include "platform/memo/Printers.h"

#include "platform/graphics/QtGraphics.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

#include <stdexcept>

namespace memo {

using Sci = QsciScintillaBase;

namespace {

// A piece of one line to print: bytes [Start, End) of the line.
struct TPrintSegment {
    // Zero-based; the printed line number is one higher.
    int32_t Line;
    // A byte offset from the start of the line, not a column; ColumnOf turns it into one where
    // tabs have to be expanded.
    int32_t Start;
    int32_t End;
};

// A run of bytes of one style.
struct TPrintRun {
    // Already decoded, with tabs replaced by spaces, so it can be measured and split character by
    // character.
    QString Text;
    // The style number Scintilla holds for these bytes; styleFont turns it into a font and
    // colours.
    int Slot;
};

} // namespace

// Answers false only when there is no printer to use. A job cancelled from the progress dialog
// still answers true, and the exception PrintTo throws when painting cannot start passes through.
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
    std::vector<TPrintSegment> segments;
    // With nothing selected, poPrintSel has no effect and the whole text is printed.
    if ((FPrintOptions & poPrintSel) && source.HasSelection()) {
        const long count = Editor()->SendScintilla(Sci::SCI_GETSELECTIONS);
        std::vector<std::pair<long, long>> ranges;
        for (long n = 0; n < count; ++n)
            ranges.emplace_back(Editor()->SendScintilla(Sci::SCI_GETSELECTIONNSTART, n),
                                Editor()->SendScintilla(Sci::SCI_GETSELECTIONNEND, n));
        // A block dragged upwards can list its rows from the bottom up; sorting puts them in text
        // order.
        std::sort(ranges.begin(), ranges.end());
        for (const auto& [from, to] : ranges) {
            const int32_t first = int32_t(Editor()->SendScintilla(Sci::SCI_LINEFROMPOSITION, from));
            const int32_t last = int32_t(Editor()->SendScintilla(Sci::SCI_LINEFROMPOSITION, to));
            for (int32_t line = first; line <= last; ++line) {
                const long lineStart = Editor()->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
                const int32_t start = line == first ? int32_t(from - lineStart) : 0;
                const int32_t end = line == last ? int32_t(to - lineStart) : source.LineLength(line);
                // A range that ends at the very start of a line holds nothing of that line, so no
                // blank row is printed for it. An empty range within one line is kept, so a short
                // row of a column block still takes its row.
                if (line == last && line > first && end == 0)
                    break;
                segments.push_back({line, start, std::min(end, source.LineLength(line))});
            }
        }
    } else {
        for (int32_t line = 0; line < source.LineCount(); ++line)
            segments.push_back({line, 0, source.LineLength(line)});
    }
    // The result is not used. The pieces are in ascending order, so the last one names the
    // furthest line whose style bytes are read below.
    if (!segments.empty())
        source.LineState(segments.back().Line);

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Printing could not start.");
    QFont baseFont = graphics::ToQFont(FFont);
    baseFont.setFamily(QString::fromStdString(DrawnFontFamily(FFont.Name)));
    // Tied to the printer, so that the font and its metrics are in the printer's resolution and
    // not the screen's.
    QFont font(baseFont, &printer);
    const QFontMetricsF metrics(font, &printer);
    const qreal lineHeight = metrics.lineSpacing();
    const QRectF page(0, 0, printer.width(), printer.height());
    // The indent is kept in screen pixels: ScreenPixelsPerInch of them make one inch on paper at
    // whatever resolution the printer has.
    const qreal left = FPrintIndent * printer.logicalDpiX() / qreal(graphics::ScreenPixelsPerInch);
    const bool header = FPrintOptions & poPrintHeader, numbers = FPrintOptions & poLineNumbers,
               syntax = FPrintOptions & poPrintSyntax, colour = FPrintOptions & poInColor,
               wrap = FPrintOptions & poWrapLines;
    // The header takes two rows: its text on the first and a rule at 1.3 row heights.
    const qreal top = header ? lineHeight * 2 : 0;
    // The width comes from the whole text's line count, even for a selection. 1200 lines give 4
    // digits, so room for 6 nines is kept, one part of which is the gap before the text.
    const int digits = int(std::to_string(source.LineCount()).size());
    const qreal numberWidth = numbers ? metrics.horizontalAdvance(QString(digits + 2, u'9')) : 0;
    const qreal textLeft = left + numberWidth;
    const QString title = QString::fromStdString(source.DocumentName());
    TMemoParser* parser = source.SyntaxParser();

    int pageNumber = 1;
    auto drawHeader = [&] {
        if (!header)
            return;
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(left, metrics.ascent()), title);
        const QString pageText = QStringLiteral("Page %1").arg(pageNumber);
        painter.drawText(QPointF(page.right() - metrics.horizontalAdvance(pageText), metrics.ascent()), pageText);
        painter.drawLine(QPointF(left, lineHeight * 1.3), QPointF(page.right(), lineHeight * 1.3));
    };
    // Only bold, italic, underline and strikeout are taken from a style; family and size stay
    // those of the base font, so one row height fits all runs. `back` is set only when printing in
    // colour, and is to be used only if `hasBack` is true.
    auto styleFont = [&](int slot, QColor& fore, QColor& back, bool& hasBack) {
        QFont styled = font;
        fore = Qt::black;
        hasBack = false;
        const int32_t textStyle = slot - TMemoSource::FirstTextStyleSlot;
        graphics::TFont look;
        graphics::TColor background = FColor;
        bool ownBack = true;
        if (textStyle >= 0 && textStyle < TextStyleCount()) {
            look = TextStyleFont(textStyle, background);
        } else {
            const int32_t id = source.StyleOfSlot()[size_t(slot)];
            // Without a parser, a style id or syntax colouring, the run is printed in the plain
            // font, black on paper.
            if (!parser || id < 0 || !HasOption(moColorSyntax))
                return styled;
            look = parser->GetStyleFont(id);
            ownBack = parser->GetStyleBackground(id, background);
        }
        if (syntax) {
            styled.setBold(look.Style & graphics::fsBold);
            styled.setItalic(look.Style & graphics::fsItalic);
            styled.setUnderline(look.Style & graphics::fsUnderline);
            styled.setStrikeOut(look.Style & graphics::fsStrikeOut);
        }
        if (colour) {
            fore = graphics::ToQColor(look.Color);
            hasBack = ownBack;
            back = graphics::ToQColor(background);
        }
        return styled;
    };

    std::unique_ptr<QProgressDialog> progress;
    if (FPrintOptions & poShowProgress) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Printing %1").arg(title), QStringLiteral("Cancel"),
                                                     0, int(segments.size()), this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    }
    drawHeader();
    qreal y = top;
    // Moves down one row and turns the page when the next row would not fit whole. With a page
    // height of 1000 and rows of 30, a row at 960 ends at 990 and stays; the one at 990 would end
    // at 1020 and goes to the next page.
    auto newRow = [&] {
        y += lineHeight;
        if (y + lineHeight > page.bottom()) {
            printer.newPage();
            ++pageNumber;
            drawHeader();
            y = top;
        }
    };
    for (size_t index = 0; index < segments.size(); ++index) {
        // Updating a modal progress dialog also handles pending events, which is how a click on
        // Cancel is noticed; doing so once in 64 pieces keeps the cost low.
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
        std::vector<TPrintRun> runs;
        // A piece may begin in the middle of a line, and its tabs must still reach the same stops
        // as in the full line.
        int32_t column = source.ColumnOf(segment.Line, segment.Start);
        for (int32_t i = segment.Start; i < segment.End;) {
            const uint8_t slot = uint8_t(Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, lineStart + i));  // a signed char
            std::string bytes;
            QString expanded;
            // The first test always holds, as the slot was read from this same byte, so every run
            // takes at least one byte and the outer loop ends.
            while (i < segment.End && uint8_t(Editor()->SendScintilla(Sci::SCI_GETSTYLEAT, lineStart + i)) == slot) {
                const char c = text[size_t(i++)];
                // The bytes gathered so far go out first to keep the order. A tab at column 3 with
                // the next stop at 8 becomes 5 spaces.
                if (c == '\t') {
                    expanded += QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
                    bytes.clear();
                    const int32_t next = source.NextTabStop(column);
                    expanded += QString(next - column, u' ');
                    column = next;
                } else {
                    bytes.push_back(c);
                    // UTF-8 continuation bytes belong to the character before them: a two-byte
                    // letter counts as one column.
                    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                        ++column;
                }
            }
            expanded += QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            runs.push_back({expanded, slot});
        }
        // Drawn once for each piece, so the further rows of a wrapped line have no number. It is
        // right-aligned, one space short of the text.
        if (numbers) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString number = QString::number(segment.Line + 1);
            painter.drawText(QPointF(textLeft - metrics.horizontalAdvance(number + u' '), y + metrics.ascent()), number);
        }
        qreal x = textLeft;
        // Keeps a long line that is not wrapped from running past the right edge of the page.
        painter.setClipRect(QRectF(textLeft, 0, page.right() - textLeft, page.bottom()));
        for (const TPrintRun& run : runs) {
            QColor fore, back;
            bool hasBack = false;
            const QFont runFont = styleFont(run.Slot, fore, back, hasBack);
            // Measured with the run's own font, since bold or italic text can differ in width from
            // the base font.
            const QFontMetricsF runMetrics(runFont, &printer);
            painter.setFont(runFont);
            painter.setPen(fore);
            QString rest = run.Text;
            while (!rest.isEmpty()) {
                qsizetype fits = rest.size();
                if (wrap) {
                    fits = 0;
                    qreal width = 0;
                    while (fits < rest.size() && x + width + runMetrics.horizontalAdvance(rest[fits]) <= page.right())
                        width += runMetrics.horizontalAdvance(rest[fits++]);
                    // At the start of a row one character is taken even if it is too wide;
                    // otherwise nothing would ever be used up and the loop would not end. Further
                    // along the row, zero simply sends the whole rest to the next row.
                    if (fits == 0 && x == textLeft)
                        fits = 1;
                }
                const QString piece = rest.left(fits);
                const qreal width = runMetrics.horizontalAdvance(piece);
                if (hasBack)
                    painter.fillRect(QRectF(x, y, width, lineHeight), back);
                // The base font's ascent is used for every run, so that mixed styles share one
                // baseline.
                painter.drawText(QPointF(x, y + metrics.ascent()), piece);
                x += width;
                rest = rest.mid(fits);
                if (!rest.isEmpty()) {
                    // The header starts left of the text area, so the clip must be off while
                    // newRow may draw it. The header also changes font and pen, which is why both
                    // are set again afterwards.
                    painter.setClipping(false);
                    newRow();
                    painter.setClipRect(QRectF(textLeft, 0, page.right() - textLeft, page.bottom()));
                    painter.setFont(runFont);
                    painter.setPen(fore);
                    x = textLeft;
                }
            }
        }
        painter.setClipping(false);
        // An empty line has no runs but still takes up its row here.
        newRow();
    }
    // Reaching the maximum also closes the dialog, after a cancelled job too.
    if (progress)
        progress->setValue(int(segments.size()));
    painter.end();
}

} // namespace memo
