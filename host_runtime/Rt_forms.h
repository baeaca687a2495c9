#pragma once

#include "host_runtime/HelpTopicMap.h"
#include "platform/skin/ThemeEngine.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class QKeyEvent;
class QScreen;

// The form base classes of the module's windows: owned by the host's dialog parent, drawn by
// the skin engine, centred on the monitor the user works on, with F1 and what's-this help from
// the module's help files, and key presses of the document window passed to the host.
namespace rt {

// The context of a help name: reads the map from the id file of helpFile when it is empty,
// follows redirects to another server's help (which changes helpFile) and answers 0 when
// nothing is found.
int LookupHelpContext(const QString& name, QString& helpFile, THelpTopicMap& map);

// The id file beside a help file.
QString HelpIdFileOf(const QString& helpFile);
// The help files of this library, in the "Help" folder beside the host's program.
QString ModuleHelpFile();
QString ControlHelpFile();
QString MasterHelpFile();

class TFormWithHelp : public QDialog {
    Q_OBJECT

public:
    explicit TFormWithHelp(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    bool HelpOn() const { return FHelpOn; }
    void SetHelpOn(bool on) { FHelpOn = on; }

    // The help files that the lookups start from (the library's own by default).
    QString ModuleHelpFilePath;
    QString ControlHelpFilePath;

    // F1 help for a control of this form.
    virtual void ShowHelpForControl(QWidget* control);
    // The what's-this help of the control under a request at a global position.
    void ShowWhatsThisHelp(QWidget* control, QPoint position);

    // The help context of a help container ("Dlg_" and its name), with the help file that
    // gives it.
    int ContainerContext(QWidget* container, QString& helpFile);
    // The context of a control under its two names in the control help file.
    int ControlContext(QWidget* control, QString& helpFile);

    // Marks an F1 key press as being answered; the next what's-this request for it is
    // dropped.
    void MarkF1Pending();

private:
    QWidget* SearchContainers(QWidget* parent);

    THelpTopicMap FFormTopics;
    THelpTopicMap FControlTopics;
    bool FF1Pending = false;
    bool FHelpOn = true;
};

// A reusable panel of controls with a help name of its own, like a form inside a form.
class TFrame : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

class TServerDialog : public TFormWithHelp {
    Q_OBJECT

public:
    // The dialog's window is owned by the host's dialog parent, else by owner's window.
    explicit TServerDialog(QObject* owner = nullptr);

    skin::TTeThemeEngine* ThemeEngine() const { return FThemeEngine; }
    skin::TTeThemeForm* SkinForm() const { return FSkinForm; }
    bool IsLoaded() const { return FLoaded; }

    virtual int GetDialogTag() const { return 0; }
    virtual skin::TTeBorderIcons GetSkinBorderIcons() const;

protected:
    // Called by each dialog once its controls are built: sets up the skin, themes every
    // control and centres the dialog on the active monitor.
    void Loaded();

private:
    void SetUpSkin();
    // The form is never smaller than its layout needs.
    void FitToLayout();

    QPointer<skin::TTeThemeEngine> FThemeEngine;
    QPointer<skin::TTeThemeForm> FSkinForm;
    bool FLoaded = false;
};

// The document window: every key press goes to the host's short-cut machinery.
class TServerViewForm : public TFormWithHelp {
    Q_OBJECT

public:
    explicit TServerViewForm(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The monitor nearest to the active window; null when there is no active window.
QScreen* ActiveMonitor();
// Places a window in the middle of the monitor nearest to the active window (its full
// rectangle, divisions truncating); nothing happens when there is no active window.
void CenterOnActiveMonitor(QWidget* form);
// The top-left corner of a window of the given size on a monitor, with the top at
// (top + bottom - height) / divisor.
QPoint MonitorPlacement(const QRect& monitor, QSize size, int divisor);

// The host's owner window for dialogs and message boxes, 0 without a current client.
uintptr_t GetHostDialogParent();
// The host's dialog parent as a widget of this process, if it is one.
QWidget* HostDialogParentWidget();
void SetHostStatusText(int32_t index, const QString& text);
void ClearHostStatusText();
// Passes one key press (its virtual key code) with the Alt, Shift and Ctrl states it was
// pressed with to the host, and runs the short-cut it completes; true when it completed one.
bool SendKeyToHost(const QKeyEvent& event);

// Binds a component and everything below it to the dialog's skin engine.
void ApplyDialogTheme(QObject* component, skin::TTeThemeEngine* engine);

// The application-wide filter that centres the toolkit's own message boxes and file dialogs,
// themes controls inserted into a server dialog, and routes F1, the what's-this key Shift+F1
// and what's-this requests to the help forms. Installed once; removed at shut-down.
void InstallFormsFilter();
void RemoveFormsFilter();

} // namespace rt
