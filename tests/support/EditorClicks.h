#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QTest>

#include <gtest/gtest.h>

// Clicks the left mouse button in the middle of an editor margin (0: line numbers, 1: the
// pictures), on a line that is shown.
inline void ClickMargin(QsciScintillaBase* editor, int margin, int line)
{
    using Sci = QsciScintillaBase;
    ASSERT_NE(editor, nullptr);
    long x = 0;
    for (int before = 0; before < margin; ++before)
        x += editor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, before);
    const long width = editor->SendScintilla(Sci::SCI_GETMARGINWIDTHN, margin);
    ASSERT_GT(width, 0) << "margin " << margin << " is shown";
    const long start = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long y = editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0ul, start)
                 + editor->SendScintilla(Sci::SCI_TEXTHEIGHT, line) / 2;
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(int(x + width / 2), int(y)));
}
