#pragma once

// Pictures of the host's windows on a real X display: saved into the folder that
// NORVIK_SCREENSHOTS names (nothing without it), their parts counted for drawn text, and
// waits for the X server's answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QWidget>

inline void SavePicture(const QImage& Picture, const QString& Name)
{
    const QString folder = qEnvironmentVariable("NORVIK_SCREENSHOTS");
    if (!folder.isEmpty())
        Picture.save(QDir(folder).filePath(Name));
}

// The number of distinct colours in a part of a picture: drawn text shows several.
inline int ColourCount(const QImage& Picture, const QRect& Part)
{
    QSet<QRgb> colours;
    for (int y = Part.top(); y <= Part.bottom(); y += 2)
        for (int x = Part.left(); x <= Part.right(); x += 2)
            colours.insert(Picture.pixel(x, y));
    return int(colours.size());
}

// Lets the X server's answers in until the condition holds, or five seconds have passed:
// waits between rounds, since on a busy machine the answers come later than the events
// already queued.
template <typename TCondition>
inline bool SettleUntil(TCondition Holds)
{
    return QTest::qWaitFor(Holds, 5000);
}

inline void ShowAndSettle(QWidget& Window)
{
    Window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    QApplication::processEvents();
}
