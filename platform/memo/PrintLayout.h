#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The page layout of a printed text, apart from any printer: a line's bytes become runs of
// one style slot with their tabs expanded, and runs become rows of pieces on pages,
// wrapped at the right edge when asked. MemoPrint.cpp paints what this lays out.
namespace memo {

// Text of one style slot.
struct TPrintRun {
    QString Text;
    int Slot;
};

// The bytes of a piece of one line (UTF-8), the style slot of each, and the column of the
// first: runs of one slot each, a tab filled with blanks up to nextTabStop(column).
std::vector<TPrintRun> ExpandPrintRuns(std::string_view bytes, const std::vector<uint8_t>& byteSlots,
                                       int32_t column, const std::function<int32_t(int32_t)>& nextTabStop);

// Widths of text in the font of a style slot.
class TPrintMeasure {
public:
    virtual ~TPrintMeasure() = default;
    virtual qreal CharWidth(int slot, QChar c) const = 0;
    virtual qreal TextWidth(int slot, const QString& text) const = 0;
};

// The printable rectangle: text from TextLeft to Right; rows from Top down to Bottom.
struct TPrintGeometry {
    qreal TextLeft = 0;
    qreal Right = 0;
    qreal Top = 0;
    qreal Bottom = 0;
    qreal LineHeight = 1;
    bool Wrap = false;
};

// Part of a run placed on a row.
struct TPrintPiece {
    QString Text;
    int Slot;
    qreal X;
    qreal Width;
};

// One printed row: on page Page (from 1), at height Y; the first row of a line carries the
// line's number.
struct TPrintRow {
    int Page;
    qreal Y;
    int32_t Line;
    bool FirstOfLine;
    std::vector<TPrintPiece> Pieces;
};

// Lays out one line after another, each starting a new row; a row that would reach below
// the bottom starts a new page. Without Wrap a line is one row, cut off at the right edge by
// the painter; with it, a run goes on in the next row where the next character would pass
// the right edge (a row takes at least one character).
class TPrintLayout {
public:
    TPrintLayout(const TPrintGeometry& geometry, const TPrintMeasure& measure);

    std::vector<TPrintRow> AddLine(int32_t line, const std::vector<TPrintRun>& runs);

private:
    void NextRow();

    TPrintGeometry FGeometry;
    const TPrintMeasure& FMeasure;
    int FPage = 1;
    qreal FY;
};

} // namespace memo
