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

TMessageFormGeometry MessageFormGeometry(int charWidth, int charHeight, QSize text, bool hasIcon,
                                         int buttonCount, QSize screen)
{
    const int horzMargin = MulDiv(8, charWidth, 4);
    const int vertMargin = MulDiv(8, charHeight, 8);
    const int horzSpacing = MulDiv(10, charWidth, 4);
    const int vertSpacing = MulDiv(10, charHeight, 8);
    const int buttonWidth = MulDiv(50, charWidth, 4);
    const int buttonHeight = MulDiv(14, charHeight, 8);
    const int buttonSpacing = MulDiv(4, charWidth, 4);

    const int blockWidth = hasIcon ? text.width() + horzSpacing + 32 : text.width();
    const int blockHeight = hasIcon ? std::max(text.height(), 32) : text.height();
    const int groupWidth = buttonCount > 0
        ? buttonCount * buttonWidth + (buttonCount - 1) * buttonSpacing : 0;

    TMessageFormGeometry geometry;
    geometry.Client = QSize(std::max(blockWidth, groupWidth) + 2 * horzMargin,
                            blockHeight + buttonHeight + vertSpacing + 2 * vertMargin);
    geometry.Position = QPoint(screen.width() / 2 - geometry.Client.width() / 2,
                               screen.height() / 2 - geometry.Client.height() / 2);
    if (hasIcon)
        geometry.Icon = QRect(horzMargin, vertMargin, 32, 32);
    geometry.Message = QRect(QPoint(blockWidth - text.width() + horzMargin, vertMargin), text);
    geometry.FirstButton = QRect((geometry.Client.width() - groupWidth) / 2,
                                 blockHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
    geometry.ButtonStep = buttonWidth + buttonSpacing;
    return geometry;
}

TEDAClientMessageForm* BuildMessageForm(const QString& text, TMsgDlgType type,
                                        TMsgDlgButtons buttons)
{
    auto* form = new TEDAClientMessageForm(HostDialogParentWidget());
    const QFontMetrics metrics(form->font());
    const QSize extent = metrics.size(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect textRect = metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), TextFlags, text);
    const bool hasIcon = type != TMsgDlgType::mtCustom;
    int buttonCount = 0;
    for (size_t b = 0; b < ButtonKinds.size(); ++b)
        buttonCount += Has(buttons, TMsgDlgBtn(b));
    const TMessageFormGeometry geometry = MessageFormGeometry(
        extent.width() / 52, extent.height(), textRect.size(), hasIcon, buttonCount, screen.size());

    form->setFixedSize(geometry.Client);
    form->move(geometry.Position);
    form->setWindowTitle(QGuiApplication::applicationDisplayName());

    if (hasIcon) {
        auto* image = new QLabel(form);
        image->setObjectName("Image");
        image->setGeometry(geometry.Icon);
        image->setPixmap(form->style()->standardIcon(IconOf(type), nullptr, form).pixmap(32, 32));
    }

    auto* message = new TMessageLabel(text, form);
    message->setObjectName("Message");
    message->setWordWrap(true);
    message->setGeometry(geometry.Message);

    const TMsgDlgBtn defaultButton = Has(buttons, mbOK) ? mbOK : Has(buttons, mbYes) ? mbYes : mbRetry;
    const TMsgDlgBtn cancelButton = Has(buttons, mbCancel) ? mbCancel : Has(buttons, mbNo) ? mbNo : mbOK;

    QRect place = geometry.FirstButton;
    for (size_t b = 0; b < ButtonKinds.size(); ++b) {
        if (!Has(buttons, TMsgDlgBtn(b)))
            continue;
        const TButtonKind& kind = ButtonKinds[b];
        auto* button = new QPushButton(kind.Caption, form);
        button->setObjectName(kind.Name);
        button->setGeometry(place);
        button->setDefault(TMsgDlgBtn(b) == defaultButton);
        if (TMsgDlgBtn(b) == cancelButton)
            form->SetCancelResult(kind.Result);
        if (TMsgDlgBtn(b) == mbHelp) {
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, form, [form] {
                const QString file = form->HelpFile.isEmpty() ? ModuleHelpFile() : form->HelpFile;
                os::THelpViewer::Instance().ShowContext(file, form->HelpContext, form);
            });
        } else {
            QObject::connect(button, &QPushButton::clicked, form,
                             [form, result = kind.Result] { form->done(result); });
        }
        place.translate(geometry.ButtonStep, 0);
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
