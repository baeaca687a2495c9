#include "tests/dialogs/DialogGallery.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

// Every dialog on the real X platform: its captions show whole and it renders at its size
// with more than one colour. With NORVIK_SCREENSHOTS set to a folder the pictures are kept
// there for a person to look at.
TEST(Screenshots, EveryDialogOnTheXDisplay)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("NORVIK_SCREENSHOTS");
    const QString folder = kept.isEmpty() ? temporary.path() : kept;
    QDir().mkpath(folder);
    for (const gallery::TEntry& entry : gallery::Entries()) {
        gallery::TShown shown = entry.Make();
        QWidget& window = *shown.Window;
        gallery::ShowAndExpectCaptionsWhole(window, entry.Name);
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size() / image.devicePixelRatio(), window.size()) << entry.Name;
        bool varied = false;
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << entry.Name;
        EXPECT_TRUE(image.save(folder + '/' + entry.Name + ".png")) << entry.Name;
    }
}
