/*
 * Checks that captions fit in their controls, for each dialog of the gallery. A second test feeds
 * captionfit::CutShort widgets of known size, so that an empty list of faults from it can be
 * believed.
 */
#include "tests/dialogs/DialogGallery.h"

#include <QBoxLayout>
#include <QLabel>

TEST(Captions, EveryDialogShowsItsCaptionsWhole)
{
    for (const gallery::TEntry& entry : gallery::Entries()) {
        gallery::TShown shown = entry.Make();
        gallery::ShowAndExpectCaptionsWhole(*shown.Window, entry.Name);
    }
}

// The check itself finds a caption that is cut, a group title wider than its box and a layout
// held below its minimum.
TEST(Captions, TheCheckFindsWhatIsCut)
{
    QWidget window;
    auto* check = new QCheckBox("Regular e&xpressions", &window);
    auto* group = new QGroupBox("A rather long group title", &window);
    auto* label = new QLabel("Key Mapping:", &window);
    window.resize(400, 200);
    window.show();
    QCoreApplication::processEvents();
    // Each control gets at least the room it needs, so the first check must find nothing.
    check->setGeometry(0, 0, check->sizeHint().width(), check->sizeHint().height());
    group->setGeometry(0, 40, 300, 60);
    label->setGeometry(0, 120, label->sizeHint().width(), label->sizeHint().height());
    EXPECT_TRUE(captionfit::CutShort(&window).isEmpty())
        << captionfit::CutShort(&window).join("\n").toStdString();

    check->resize(check->width() - 10, check->height());
    group->resize(40, 60);
    label->resize(label->width() - 4, label->height());
    const QStringList faults = captionfit::CutShort(&window);
    // An assertion, because the lines below index the list and would run past the end of a shorter
    // one.
    ASSERT_EQ(faults.size(), 3) << faults.join("\n").toStdString();
    EXPECT_TRUE(faults[0].contains("Regular e&xpressions"));
    EXPECT_TRUE(faults[1].contains("A rather long group title"));
    EXPECT_TRUE(faults[2].contains("Key Mapping:"));

    auto* squeezed = new QWidget(&window);
    auto* layout = new QVBoxLayout(squeezed);
    layout->addWidget(new QCheckBox("one"));
    layout->addWidget(new QCheckBox("two"));
    squeezed->setGeometry(200, 0, 100, 10);
    // A child added to a parent already on show stays hidden until shown itself.
    squeezed->show();
    // The three earlier faults are still there, so only entries naming a layout are counted.
    EXPECT_TRUE(captionfit::CutShort(&window).filter("\"layout\"").size() == 1);
}
