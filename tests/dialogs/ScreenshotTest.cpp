/*
 * Shows dialogs one at a time and checks the picture each one paints. A test builds a dialog,
 * fills it where needed and passes it to the fixture's Grab, which shows, pictures, checks, saves
 * and hides it. Grab leaves the window hidden but alive, so a test can change the dialog and grab
 * it again. The name passed in becomes the file name, so two grabs need different names to keep
 * both pictures.
 */
#include "dialogs/PrintDialog.h"
#include "dialogs/ReplaceForm.h"
#include "dialogs/SearchForm.h"
#include "dialogs/SrchGoto.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "preferences/EditorPreferences.h"
#include "preferences/EditorPreferencesDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Every dialog renders at its size with more than one colour. With NORVIK_SCREENSHOTS set to
// a folder (run under a real X server, e.g. xvfb-run), the pictures are kept there for a
// person to look at.
namespace {

class Screenshots : public ::testing::Test {
protected:
    // An unset and an empty variable both select the temporary folder, which is deleted together
    // with the fixture.
    QString Folder() const
    {
        const QString kept = qEnvironmentVariable("NORVIK_SCREENSHOTS");
        return kept.isEmpty() ? FTemporary.path() : kept;
    }

    void Grab(QWidget& window, const QString& name)
    {
        window.show();
        QCoreApplication::processEvents();  // the layout as the modal loop first shows it
        const QImage image = window.grab().toImage();
        // The image counts device pixels: at ratio 2 a 300x200 window gives 600x400, which divides
        // back to 300x200. A mismatch leaves Grab at once, before anything is saved.
        ASSERT_EQ(image.size() / image.devicePixelRatio(), window.size()) << name.toStdString();
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        // Every third pixel of every third row is compared with the top left one, and both loops
        // stop at the first difference.
        for (int y = 0; y < image.height() && !varied; y += 3)
            for (int x = 0; x < image.width() && !varied; x += 3)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied) << name.toStdString();
        QDir().mkpath(Folder());
        EXPECT_TRUE(image.save(Folder() + '/' + name + ".png")) << name.toStdString();
        window.hide();
    }

private:
    QTemporaryDir FTemporary;
};

} // namespace

TEST_F(Screenshots, GoToLine)
{
    TSearchgotoLineNumber dialog;
    dialog.SetLine(41);
    Grab(dialog, "GoToLine");
}

TEST_F(Screenshots, FindAndReplace)
{
    TSearchDialog find;
    Grab(find, "Find");
    TReplaceDialog replace;
    Grab(replace, "Replace");
}

TEST_F(Screenshots, PrintOptions)
{
    preferences::TTextEditorPreferences edited;
    TPrintForm dialog(nullptr, edited);
    dialog.LoadControls("/home/user/project/Unit1.cpp", false, false);
    Grab(dialog, "PrintOptions");
}

TEST_F(Screenshots, PreferencesBothTabs)
{
    preferences::TTextEditorPreferences edited;
    preferences::TPreferencesDialog dialog(nullptr, edited);
    dialog.LoadControls();
    Grab(dialog, "PreferencesOptions");
    // Grab has hidden the dialog by now and shows it again with the second tab in front.
    dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
    Grab(dialog, "PreferencesGeneral");
}

TEST_F(Screenshots, ErrorMessage)
{
    std::unique_ptr<rt::TEDAClientMessageForm> box(rt::BuildMessageForm(
        "Please enter an integer margin greater than or equal to 2.", rt::TMsgDlgType::mtError,
        rt::Buttons({rt::mbOK})));
    box->setWindowTitle("Orvanta Error");
    Grab(*box, "ErrorMessage");
    std::unique_ptr<rt::TEDAClientMessageForm> question(rt::BuildMessageForm(
        "Remove the language \"Pascal\" and its files?", rt::TMsgDlgType::mtConfirmation,
        rt::Buttons({rt::mbYes, rt::mbNo})));
    Grab(*question, "Confirmation");
}
