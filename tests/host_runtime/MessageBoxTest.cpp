/*
 * Tests the message boxes on three levels: the pure layout calculation with fixed numbers, forms
 * that are built but not run modally, and the modal entry points. Sizes of built forms are worked
 * out again from the font, because the font differs between machines. A modal call blocks, so
 * those tests first register a callback that reads the box and closes it, then make the call and
 * check what the callback captured. Labels and buttons are looked up by object name, so a renamed
 * widget breaks the tests.
 */
#include "FormsFixtures.h"
#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/Rt_forms.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>

using namespace rt;

namespace {

// Converts dialog units to pixels for a font: a horizontal unit is a quarter of the average
// character width, a vertical one an eighth of the height. With characters 7 by 15 the horizontal
// margin is 8 * 7 / 4 = 14, and the vertical spacing is 10 * 15 / 8 = 18.75, rounded to 19.
struct TUnits {
    explicit TUnits(const QFont& font)
    {
        // The average is taken over the 52 letters in both cases, and the division drops the
        // fraction: an extent of 390 pixels gives a width of 7. The expected values match the form
        // only if it measures the same way.
        const QSize extent = QFontMetrics(font).size(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const int w = extent.width() / 52, h = extent.height();
        HorzMargin = graphics::MulDivRounded(8, w, 4);
        VertMargin = graphics::MulDivRounded(8, h, 8);
        HorzSpacing = graphics::MulDivRounded(10, w, 4);
        VertSpacing = graphics::MulDivRounded(10, h, 8);
        ButtonWidth = graphics::MulDivRounded(50, w, 4);
        ButtonHeight = graphics::MulDivRounded(14, h, 8);
        ButtonSpacing = graphics::MulDivRounded(4, w, 4);
    }
    int HorzMargin, VertMargin, HorzSpacing, VertSpacing, ButtonWidth, ButtonHeight, ButtonSpacing;
};

// The caller owns the form, and its labels and buttons go with it. Pointers found inside it are
// valid only while the returned object lives.
std::unique_ptr<TEDAClientMessageForm> Build(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return std::unique_ptr<TEDAClientMessageForm>(BuildMessageForm(text, type, buttons));
}

// Delivers the key straight to the widget before returning, so neither keyboard focus nor a
// running event loop is needed.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Characters 8 by 16: margins 16, spacings 20, buttons 100 by 28 and 8 apart.
TEST(MessageBox, GeometryFromCharacterSizeTextIconAndButtons)
{
    struct TCase {
        QSize Text;
        bool Icon;
        int Buttons;
        QSize Client;
        QRect IconRect, Message, FirstButton;
    };
    const TCase cases[] = {
        // The icon and the spacing stand left of the text; the block is wider than the buttons.
        {{200, 40}, true, 2, {284, 120}, {16, 16, 32, 32}, {68, 16, 200, 40}, {38, 76, 100, 28}},
        // A text lower than the icon: the block is the icon's height.
        {{200, 10}, true, 1, {284, 112}, {16, 16, 32, 32}, {68, 16, 200, 10}, {92, 68, 100, 28}},
        // Without an icon the text is at the margin; the button row is wider than the text.
        {{50, 10}, false, 3, {348, 90}, {}, {16, 16, 50, 10}, {16, 46, 100, 28}},
    };
    for (const TCase& c : cases) {
        // First case: the block is 200 + 20 + 32 = 252 wide and the buttons 2 * 100 + 8 = 208, so
        // the client is 252 + 32 = 284 wide and the row starts at (284 - 208) / 2 = 38. Its height
        // is 40 + 20 + 28 + 32 = 120. In the third case the row, 316 wide, sets the width: 316 +
        // 32 = 348.
        const TMessageFormGeometry g = MessageFormGeometry(8, 16, c.Text, c.Icon, c.Buttons, {1000, 800});
        EXPECT_EQ(g.Client, c.Client);
        // Centred on the 1000 by 800 area; the first case lands at 358, 340.
        EXPECT_EQ(g.Position, QPoint(500 - c.Client.width() / 2, 400 - c.Client.height() / 2));
        EXPECT_EQ(g.Icon, c.IconRect);
        EXPECT_EQ(g.Message, c.Message);
        EXPECT_EQ(g.FirstButton, c.FirstButton);
        // From one button's left edge to the next: a width of 100 and a gap of 8.
        EXPECT_EQ(g.ButtonStep, 108);
    }
}

TEST(MessageBox, LayoutInDialogUnitsOfTheMessageFont)
{
    auto form = Build("Something went wrong.", TMsgDlgType::mtError, Buttons({mbOK, mbCancel}));
    EXPECT_EQ(form->font(), QApplication::font("QMessageBox"));
    const TUnits u(form->font());
    auto* image = form->findChild<QLabel*>("Image");
    auto* message = form->findChild<QLabel*>("Message");
    ASSERT_NE(image, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(image->geometry(), QRect(u.HorzMargin, u.VertMargin, 32, 32));
    EXPECT_FALSE(image->pixmap().isNull());

    // The text size is read from the label because it depends on the font and on wrapping.
    // Everything else is derived from it.
    const int textWidth = message->width(), textHeight = message->height();
    const int blockWidth = textWidth + u.HorzSpacing + 32;
    // The icon sets a minimum height, so a single line of text does not pull the buttons up beside
    // it.
    const int blockHeight = std::max(textHeight, 32);
    EXPECT_EQ(message->pos(), QPoint(blockWidth - textWidth + u.HorzMargin, u.VertMargin));
    EXPECT_TRUE(message->wordWrap());
    EXPECT_EQ(message->text(), "Something went wrong.");

    const int groupWidth = 2 * u.ButtonWidth + u.ButtonSpacing;
    const int clientWidth = std::max(blockWidth, groupWidth) + 2 * u.HorzMargin;
    EXPECT_EQ(form->size(), QSize(clientWidth, blockHeight + u.ButtonHeight + u.VertSpacing + 2 * u.VertMargin));

    auto* ok = form->findChild<QPushButton*>("OK");
    auto* cancel = form->findChild<QPushButton*>("Cancel");
    ASSERT_TRUE(ok && cancel);
    const int top = blockHeight + u.VertMargin + u.VertSpacing;
    EXPECT_EQ(ok->geometry(), QRect((clientWidth - groupWidth) / 2, top, u.ButtonWidth, u.ButtonHeight));
    EXPECT_EQ(cancel->x(), ok->x() + u.ButtonWidth + u.ButtonSpacing);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
}

TEST(MessageBox, CustomTypeHasNoIconAndTextAtTheMargin)
{
    // Without an icon no column is reserved for one, so the text starts where the icon would have
    // been.
    auto form = Build("plain", TMsgDlgType::mtCustom, Buttons({mbOK}));
    EXPECT_EQ(form->findChild<QLabel*>("Image"), nullptr);
    EXPECT_EQ(form->findChild<QLabel*>("Message")->x(), TUnits(form->font()).HorzMargin);
}

TEST(MessageBox, LongTextWrapsAtHalfTheScreenShortTextTakesTheButtonRow)
{
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    // These 2000 characters are far too wide for one line, so the label has to stop at half the
    // screen and grow downwards, past three lines.
    auto longForm = Build(QString("word ").repeated(400), TMsgDlgType::mtWarning, Buttons({mbOK}));
    auto* message = longForm->findChild<QLabel*>("Message");
    EXPECT_LE(message->width(), half);
    EXPECT_GT(message->height(), 3 * QFontMetrics(longForm->font()).height());

    // A one-letter text is narrower than three buttons, so the row and its two gaps decide the
    // width.
    auto shortForm = Build("x", TMsgDlgType::mtCustom, Buttons({mbYes, mbNo, mbCancel}));
    const TUnits u(shortForm->font());
    EXPECT_EQ(shortForm->width(), 3 * u.ButtonWidth + 2 * u.ButtonSpacing + 2 * u.HorzMargin);
}

TEST(MessageBox, ButtonsInTableOrderWithNamesCaptionsAndResults)
{
    struct TButton {
        const char* Name;
        const char* Caption;
        // The results are written as plain numbers, so a changed constant shows up here. The rows
        // stand in the order expected from left to right.
        int Result;
    } table[] = {{"Yes", "&Yes", 6}, {"No", "&No", 7}, {"OK", "OK", 1}, {"Cancel", "Cancel", 2},
                 {"Abort", "&Abort", 3}, {"Retry", "&Retry", 4}, {"Ignore", "&Ignore", 5},
                 {"All", "All", 8}, {"NoToAll", "NoToAll", 9}, {"YesToAll", "YesToAll", 10}};
    // Sets bits 0 to 10, which is 2047: the ten buttons of the table plus Help, which is checked
    // apart because it does not close the box.
    const TMsgDlgButtons all = TMsgDlgButtons((1u << 11) - 1);
    auto form = Build("all", TMsgDlgType::mtInformation, all);
    int previousX = -1;
    for (const TButton& expected : table) {
        auto* button = form->findChild<QPushButton*>(expected.Name);
        ASSERT_NE(button, nullptr) << expected.Name;
        EXPECT_EQ(button->text(), expected.Caption);
        EXPECT_GT(button->x(), previousX);
        previousX = button->x();
    }
    EXPECT_EQ(form->findChild<QPushButton*>("Help")->text(), "&Help");
    EXPECT_GT(form->findChild<QPushButton*>("Help")->x(), previousX);

    for (const TButton& expected : table) {
        // Each click closes its box and sets the result, so every button gets a new one.
        auto box = Build("one", TMsgDlgType::mtInformation, all);
        box->show();
        box->findChild<QPushButton*>(expected.Name)->click();
        EXPECT_FALSE(box->isVisible()) << expected.Name;
        EXPECT_EQ(box->result(), expected.Result) << expected.Name;
    }

    // Help shows the topic and keeps the box open.
    auto box = Build("help", TMsgDlgType::mtInformation, Buttons({mbOK, mbHelp}));
    box->show();
    box->findChild<QPushButton*>("Help")->click();
    EXPECT_TRUE(box->isVisible());
}

TEST(MessageBox, DefaultAndEscapeButtons)
{
    // Escape does not need a Cancel button: with Yes and No it answers No, with OK alone it
    // answers OK, and with Abort, Retry and Ignore it still gives mrCancel. The default is the
    // first button in these sets, except for Retry in the last-named one.
    struct TCase {
        TMsgDlgButtons Buttons;
        const char* Default;
        int EscapeResult;
    } cases[] = {
        {Buttons({mbOK, mbCancel}), "OK", mrCancel},
        {Buttons({mbYes, mbNo}), "Yes", mrNo},
        {Buttons({mbOK}), "OK", mrOk},
        {Buttons({mbAbort, mbRetry, mbIgnore}), "Retry", mrCancel},
        {Buttons({mbYes, mbNo, mbCancel}), "Yes", mrCancel},
    };
    for (const TCase& c : cases) {
        auto form = Build("x", TMsgDlgType::mtConfirmation, c.Buttons);
        EXPECT_TRUE(form->findChild<QPushButton*>(c.Default)->isDefault()) << c.Default;
        // The form has to be visible first, or the check that Escape hides it would prove nothing.
        form->show();
        PressKey(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), c.EscapeResult) << c.Default;
    }
}

TEST(MessageBox, EntryPointsCaptionsAndAmpersands)
{
    QString caption, shown;
    WhenModal([&](QWidget* box) {
        caption = box->windowTitle();
        shown = box->findChild<QLabel*>("Message")->text();
        box->findChild<QPushButton*>("OK")->click();
    });
    ShowErrorMessage("Fish & Chips && more");
    EXPECT_EQ(caption, "Orvanta Error");
    // Every ampersand is doubled, even in an existing pair: one becomes two, and two become four.
    EXPECT_EQ(shown, "Fish && Chips &&&& more");

    WhenModal([&](QWidget* box) {
        caption = box->windowTitle();
        EXPECT_NE(box->findChild<QLabel*>("Image"), nullptr);
        box->findChild<QPushButton*>("OK")->click();
    });
    ShowInformationMessage("Done.");
    EXPECT_EQ(caption, "Orvanta Information");

    // Return answers true through the default button Yes, and Escape counts as No.
    const std::pair<std::function<void(QWidget*)>, bool> answers[] = {
        {[](QWidget* box) { box->findChild<QPushButton*>("Yes")->click(); }, true},
        {[](QWidget* box) { box->findChild<QPushButton*>("No")->click(); }, false},
        {[](QWidget* box) { PressKey(box, Qt::Key_Escape); }, false},
        {[](QWidget* box) { PressKey(box, Qt::Key_Return); }, true},
    };
    for (const auto& [action, expected] : answers) {
        // The copy named in the capture list is needed because C++17 does not let a lambda capture
        // a structured binding directly.
        WhenModal([&, action = action](QWidget* box) {
            caption = box->windowTitle();
            action(box);
        });
        EXPECT_EQ(AskConfirmation("Remove it?"), expected);
        EXPECT_EQ(caption, "Confirm");
    }
}

TEST(MessageBox, PositionGivenOrOwnedByTheHost)
{
    fixtures::TCurrentHost current;
    QWidget hostWindow;
    // Asking for winId creates the native window, so the host has a real handle to offer as the
    // dialog's parent.
    current.Host->DialogParent = hostWindow.winId();
    QPoint position;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* box) {
        position = box->pos();
        parent = box->parentWidget();
        box->findChild<QPushButton*>("OK")->click();
    });
    // The vertical coordinate comes before the horizontal one here: 33 ends up as y and 44 as x.
    EXPECT_EQ(RunMessageForm("x", "c", TMsgDlgType::mtWarning, {}, 33, 44, 0, Buttons({mbOK})), mrOk);
    EXPECT_EQ(position, QPoint(44, 33));
    EXPECT_EQ(parent, &hostWindow);
}


TEST(MessageBox, CentredOnTheActiveMonitor)
{
    QWidget active;
    active.setGeometry(20, 30, 100, 100);
    active.show();
    // The box is placed by the active window's screen. The assertion below stops the test where
    // the platform did not activate the window.
    QApplication::setActiveWindow(&active);
    ASSERT_EQ(QApplication::activeWindow(), &active);
    QPoint position, expected;
    WhenModal([&](QWidget* box) {
        position = box->pos();
        // Worked out inside the callback, because the size of the box is known only while it
        // exists.
        expected = MonitorPlacement(active.screen()->geometry(), box->size(), 2);
        box->findChild<QPushButton*>("OK")->click();
    });
    ShowInformationMessage("centred");
    EXPECT_EQ(position, expected);
}
