/*
 * Builds and runs a modal message box with its own layout and button set. The error, information
 * and confirmation helpers go through ShowMessageBox, which escapes ampersands, then
 * RunMessageForm, which has BuildMessageForm lay out the form, sets its help, position and
 * caption, and runs it. The answer travels back as the dialog's result code: a button's handler
 * passes its value to done, while Escape and closing the window go through reject.
 */
#include "host_runtime/EDAClientMessageBox.h"

#include "host_runtime/Rt_forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/os/HelpViewer.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <array>

namespace rt {

namespace {

struct TButtonKind {
    const char* Name;
    const char* Caption;
    int Result;
};

// The order must follow TMsgDlgBtn, because BuildMessageForm uses an entry's index as the button's
// enum value. Help carries mrNone because its click never ends the box.
constexpr std::array<TButtonKind, 11> ButtonKinds = {{
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "All", mrAll},
    {"NoToAll", "NoToAll", mrNoToAll},
    {"YesToAll", "YesToAll", mrYesToAll},
    {"Help", "&Help", mrNone},
}};

// Shared by the measuring in BuildMessageForm and the painting below; if the two differed, lines
// could wrap elsewhere and be cut off by the fixed label size.
constexpr int TextFlags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// The message, drawn and wrapped exactly as it was measured: "&&" shows one ampersand.
class TMessageLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), TextFlags, text());
    }
};

// Each button is the bit at its enum value: Yes and No are 0 and 1, so a set of both is 3, and
// testing OK (bit 2, value 4) gives false.
bool Has(TMsgDlgButtons buttons, TMsgDlgBtn button)
{
    return buttons & (1u << button);
}

int MulDiv(int a, int b, int c)
{
    return graphics::MulDivRounded(a, b, c);
}

QStyle::StandardPixmap IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError: return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation: return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom: break;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

TEDAClientMessageForm::TEDAClientMessageForm(QWidget* owner) : QDialog(owner)
{
    // Must be set before BuildMessageForm measures, since every size there comes from the form's
    // font.
    setFont(QApplication::font("QMessageBox"));
    InstallFormsFilter();
}

void TEDAClientMessageForm::reject()
{
    // Escape presses the cancel button; closing the window without one answers Cancel.
    done(FCancelResult >= 0 ? FCancelResult : mrCancel);
}

TEDAClientMessageForm* BuildMessageForm(const QString& text, TMsgDlgType type,
                                        TMsgDlgButtons buttons)
{
    auto* form = new TEDAClientMessageForm(HostDialogParentWidget());
    const QFontMetrics metrics(form->font());

    // Sizes scale with the font: 4 horizontal units make one average letter width and 8 vertical
    // units one letter height. With letters 8 wide and 16 high, margins are 16, spacings 20, and a
    // button is 100 by 28 with gaps of 8.
    const QSize extent = metrics.size(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int charWidth = extent.width() / 52;
    const int charHeight = extent.height();
    const int horzMargin = MulDiv(8, charWidth, 4);
    const int vertMargin = MulDiv(8, charHeight, 8);
    const int horzSpacing = MulDiv(10, charWidth, 4);
    const int vertSpacing = MulDiv(10, charHeight, 8);
    const int buttonWidth = MulDiv(50, charWidth, 4);
    const int buttonHeight = MulDiv(14, charHeight, 8);
    const int buttonSpacing = MulDiv(4, charWidth, 4);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Text wraps at half the screen's width; the zero height sets no limit, as the measured
    // rectangle grows downwards.
    const QRect textRect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), TextFlags, text);
    const int textWidth = textRect.width();
    const int textHeight = textRect.height();

    const bool hasIcon = type != TMsgDlgType::mtCustom;
    const int blockWidth = hasIcon ? textWidth + horzSpacing + 32 : textWidth;
    const int blockHeight = hasIcon ? std::max(textHeight, 32) : textHeight;

    int buttonCount = 0;
    for (size_t b = 0; b < ButtonKinds.size(); ++b)
        buttonCount += Has(buttons, TMsgDlgBtn(b));
    // There is one gap fewer than buttons: two buttons of 100 with a gap of 8 take 208. An empty
    // set is kept at 0, or the formula would give a negative width.
    const int groupWidth = buttonCount > 0
        ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;

    // The wider of text block and button row decides. A text 200 wide with an icon makes a block
    // of 200 + 20 + 32 = 252, so the client width is 252 + 2 * 16 = 284.
    const int clientWidth = std::max(blockWidth, groupWidth) + 2 * horzMargin;
    const int clientHeight = blockHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    form->setFixedSize(clientWidth, clientHeight);
    form->move(screen.width() / 2 - clientWidth / 2, screen.height() / 2 - clientHeight / 2);
    form->setWindowTitle(QGuiApplication::applicationDisplayName());

    if (hasIcon) {
        auto* image = new QLabel(form);
        image->setObjectName("Image");
        image->setGeometry(horzMargin, vertMargin, 32, 32);
        image->setPixmap(form->style()->standardIcon(IconOf(type), nullptr, form).pixmap(32, 32));
    }

    auto* message = new TMessageLabel(text, form);
    message->setObjectName("Message");
    message->setWordWrap(true);
    // The difference of the two widths is the icon's share, 52 in that example and 0 without an
    // icon, so the text starts at 68 or at the margin.
    message->setGeometry(blockWidth - textWidth + horzMargin, vertMargin, textWidth, textHeight);

    const TMsgDlgBtn defaultButton = Has(buttons, mbOK) ? mbOK : Has(buttons, mbYes) ? mbYes : mbRetry;
    // When the set lacks even the last choice, no button matches: the cancel result stays -1 and
    // reject answers mrCancel.
    const TMsgDlgBtn cancelButton = Has(buttons, mbCancel) ? mbCancel : Has(buttons, mbNo) ? mbNo : mbOK;

    int x = (clientWidth - groupWidth) / 2;
    // Buttons appear in table order, whatever order the caller named them in.
    for (size_t b = 0; b < ButtonKinds.size(); ++b) {
        if (!Has(buttons, TMsgDlgBtn(b)))
            continue;
        const TButtonKind& kind = ButtonKinds[b];
        auto* button = new QPushButton(kind.Caption, form);
        button->setObjectName(kind.Name);
        button->setGeometry(x, blockHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
        button->setDefault(TMsgDlgBtn(b) == defaultButton);
        if (TMsgDlgBtn(b) == cancelButton)
            form->SetCancelResult(kind.Result);
        if (TMsgDlgBtn(b) == mbHelp) {
            // Keeps Enter on the default button even while Help has the focus.
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, form, [form] {
                // Read at the click, not at connection, because RunMessageForm fills in both help
                // fields after the form is built.
                const QString file = form->HelpFile.isEmpty() ? ModuleHelpFile() : form->HelpFile;
                os::THelpViewer::Instance().ShowContext(file, form->HelpContext, form);
            });
        } else {
            QObject::connect(button, &QPushButton::clicked, form,
                             [form, result = kind.Result] { form->done(result); });
        }
        x += buttonWidth + buttonSpacing;
    }
    return form;
}

int RunMessageForm(const QString& text, const QString& caption, TMsgDlgType type,
                   const QString& helpFile, int top, int left, int helpContext,
                   TMsgDlgButtons buttons)
{
    // Deletes the form on return, so it does not linger as a child of its parent window.
    std::unique_ptr<TEDAClientMessageForm> form(BuildMessageForm(text, type, buttons));
    form->HelpContext = helpContext;
    form->HelpFile = helpFile;
    // Each coordinate is applied on its own; a negative one keeps the position from
    // BuildMessageForm unless both are negative.
    if (left >= 0)
        form->move(left, form->y());
    if (top >= 0)
        form->move(form->x(), top);
    if (left < 0 && top < 0)
        CenterOnActiveMonitor(form.get());
    form->setWindowTitle(caption);
    return form->exec();
}

int ShowMessageBox(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons)
{
    QString shown = text;
    // A single "&" would be taken as a mnemonic mark, so "R&D" is passed on as "R&&D" and painted
    // as "R&D".
    shown.replace('&', "&&");
    return RunMessageForm(shown, caption, type, QString(), -1, -1, -1, buttons);
}

void ShowErrorMessage(const QString& text)
{
    ShowMessageBox(text, "Orvanta Error", TMsgDlgType::mtError, Buttons({mbOK}));
}

void ShowInformationMessage(const QString& text)
{
    ShowMessageBox(text, "Orvanta Information", TMsgDlgType::mtInformation, Buttons({mbOK}));
}

bool AskConfirmation(const QString& text)
{
    // Without a Cancel button, No is the cancel button, so Escape and closing the window also
    // answer false.
    return ShowMessageBox(text, "Confirm", TMsgDlgType::mtConfirmation, Buttons({mbYes, mbNo})) == mrYes;
}

} // namespace rt
