/*
 * Text goes through in two steps: ExpandPrintRuns decodes a line's bytes into runs, and AddLine
 * measures those runs and places them on rows. The page and height of the next free row carry over
 * from one AddLine to the next, so lines must be added in printing order.
 */
#include "platform/memo/PrintLayout.h"

namespace memo {

std::vector<TPrintRun> ExpandPrintRuns(std::string_view bytes, const std::vector<uint8_t>& byteSlots,
                                       int32_t column, const std::function<int32_t(int32_t)>& nextTabStop)
{
    std::vector<TPrintRun> runs;
    for (size_t i = 0; i < bytes.size();) {
        // byteSlots needs an entry for each byte, since it is read without a check.
        const uint8_t slot = byteSlots[i];
        std::string pending;
        QString expanded;
        for (; i < bytes.size() && byteSlots[i] == slot; ++i) {
            const char c = bytes[i];
            if (c == '\t') {
                // Bytes wait in pending so that a multi-byte character is decoded whole; they go
                // out here to stand before the tab's blanks.
                expanded += QString::fromUtf8(pending.data(), qsizetype(pending.size()));
                pending.clear();
                // With stops every 8 columns, a tab at column 3 adds 5 blanks.
                const int32_t next = nextTabStop(column);
                expanded += QString(next - column, u' ');
                column = next;
            } else {
                pending.push_back(c);
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                    ++column;
            }
        }
        expanded += QString::fromUtf8(pending.data(), qsizetype(pending.size()));
        runs.push_back({expanded, slot});
    }
    return runs;
}

TPrintLayout::TPrintLayout(const TPrintGeometry& geometry, const TPrintMeasure& measure)
    : FGeometry(geometry), FMeasure(measure), FY(geometry.Top)
{
}

void TPrintLayout::NextRow()
{
    FY += FGeometry.LineHeight;
    // With Top 0, Bottom 100 and LineHeight 30, rows stand at 0, 30 and 60; 90 would reach 120, so
    // page 2 begins.
    if (FY + FGeometry.LineHeight > FGeometry.Bottom) {
        ++FPage;
        FY = FGeometry.Top;
    }
}

std::vector<TPrintRow> TPrintLayout::AddLine(int32_t line, const std::vector<TPrintRun>& runs)
{
    std::vector<TPrintRow> rows{{FPage, FY, line, true, {}}};
    qreal x = FGeometry.TextLeft;
    for (const TPrintRun& run : runs) {
        QString rest = run.Text;
        while (!rest.isEmpty()) {
            qsizetype fits = rest.size();
            if (FGeometry.Wrap) {
                fits = 0;
                qreal width = 0;
                while (fits < rest.size() && x + width + FMeasure.CharWidth(run.Slot, rest[fits]) <= FGeometry.Right)
                    width += FMeasure.CharWidth(run.Slot, rest[fits++]);
                // Without this, a character wider than the row would open new rows forever.
                if (fits == 0 && x == FGeometry.TextLeft)
                    fits = 1;
            }
            if (fits > 0) {
                const QString piece = rest.left(fits);
                const qreal width = FMeasure.TextWidth(run.Slot, piece);
                rows.back().Pieces.push_back({piece, run.Slot, x, width});
                x += width;
                rest = rest.mid(fits);
            }
            if (!rest.isEmpty()) {
                NextRow();
                rows.push_back({FPage, FY, line, false, {}});
                x = FGeometry.TextLeft;
            }
        }
    }
    // Done even without runs, so an empty line still takes up a row.
    NextRow();
    return rows;
}

} // namespace memo
