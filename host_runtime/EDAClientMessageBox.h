#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <cstdint>

// The module's own message box: owned by the host's dialog parent, in the system's message
// font, laid out from that font's average character size and centred on the active monitor.
namespace rt {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
// A set of buttons, one bit per TMsgDlgBtn.
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn button : buttons)
        set |= TMsgDlgButtons(1u << button);
    return set;
}

// Modal results.
enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
    mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

class TEDAClientMessageForm : public QDialog {
    Q_OBJECT

public:
    explicit TEDAClientMessageForm(QWidget* owner);

    int HelpContext = 0;
    QString HelpFile;

    // The button that Escape presses; none when the set has neither Cancel, No nor OK.
    void SetCancelResult(int result) { FCancelResult = result; }

    void reject() override;

private:
    int FCancelResult = -1;
};

// Where the parts of a message box go, from the font's average character size, the size of
// the wrapped text, whether the box shows an icon, how many buttons it has and the screen.
struct TMessageFormGeometry {
    QSize Client;      // the box's fixed size
    QPoint Position;   // centred on the screen
    QRect Icon;        // empty without an icon
    QRect Message;
    QRect FirstButton; // the next buttons follow to the right, ButtonStep apart
    int ButtonStep = 0;
};
TMessageFormGeometry MessageFormGeometry(int charWidth, int charHeight, QSize text, bool hasIcon,
                                         int buttonCount, QSize screen);

// The laid-out box; the caller owns it.
TEDAClientMessageForm* BuildMessageForm(const QString& text, TMsgDlgType type,
                                        TMsgDlgButtons buttons);
// Shows the box modally (left and top when not negative, else centred on the active monitor)
// and answers its modal result.
int RunMessageForm(const QString& text, const QString& caption, TMsgDlgType type,
                   const QString& helpFile, int top, int left, int helpContext,
                   TMsgDlgButtons buttons);
// The common entry: every "&" of the text shows as itself.
int ShowMessageBox(const QString& text, const QString& caption, TMsgDlgType type,
                   TMsgDlgButtons buttons);

void ShowErrorMessage(const QString& text);
void ShowInformationMessage(const QString& text);
// True exactly when the user chose Yes.
bool AskConfirmation(const QString& text);

} // namespace rt
