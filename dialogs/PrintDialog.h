#pragma once

#include "host_runtime/Rt_forms.h"

#include <memory>
#include <string>

namespace preferences {
class TTextEditorPreferences;
}
namespace Ui {
class PrintForm;
}

// The print options: printer, selection, the print options of the preferences and the left
// margin; closes with OK, or with OK and the print-now flag from Print.
class TPrintForm : public rt::TServerDialog {
    Q_OBJECT

public:
    TPrintForm(QObject* owner, preferences::TTextEditorPreferences& preferences);
    ~TPrintForm() override;

    void LoadControls(const std::string& title, bool hasSelection, bool printSelection);
    // The six options and the margin into the preferences; the selection choice.
    void StoreControls(bool& printSelection);
    bool PrintNow() const { return FPrintNow; }

    void FillPrinterList();
    void SetupButtonClick();
    void PrintButtonClick();
    void OkButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The margin as a number of inches, if it is one.
    bool MarginInches(double& inches) const;
    // Refuses a margin that is not a number: the message, and the focus back in the box.
    // Closing checks at once; leaving the box asks for a check after the current event, which
    // a check before it has run makes unnecessary: one check, one message.
    bool CheckMargin();
    void RequestMarginCheck();
    void Close(bool printNow);

    std::unique_ptr<Ui::PrintForm> ui;
    preferences::TTextEditorPreferences& FPreferences;
    bool FPrintSelection = false;
    std::string FTitle;
    bool FPrintNow = false;
    bool FHasSelection = false;
    bool FMarginCheckPending = false;
};

// Runs the dialog; true when closed with OK or Print. Cancel makes the printer that was
// current before the dialog current again and changes nothing else.
bool RunPrintOptionsDialog(QObject* Owner, const std::string& Title, bool HasSelection,
                           bool& PrintNow, bool& PrintSelection,
                           preferences::TTextEditorPreferences& Preferences);
