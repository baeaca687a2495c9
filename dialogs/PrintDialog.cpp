/*
 * Runs the print options dialog, with the preferences written after acceptance and left alone on
 * rejection. RunPrintOptionsDialog loads the controls, waits for the dialog, then stores them and
 * reads the print-now flag. The printer goes another way: a choice becomes the current printer at
 * once, so rejection has to put the former one back. The margin is checked on closing and, through
 * a queued call, after the focus leaves its box; FMarginCheckPending ties the two together.
 */
#include "dialogs/PrintDialog.h"

#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/TextUtils.h"
#include "platform/memo/Printers.h"
#include "preferences/EditorPreferences.h"
#include "ui_PrintDialog.h"

#include <QFocusEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>

#include <cmath>

TPrintForm::TPrintForm(QObject* owner, preferences::TTextEditorPreferences& preferences)
    : TServerDialog(owner), ui(std::make_unique<Ui::PrintForm>()), FPreferences(preferences)
{
    ui->setupUi(this);
    connect(ui->ChoosePrinterCombo, &QComboBox::currentTextChanged, this,
            [](const QString& name) { memo::SetCurrentPrinterName(name.toStdString()); });
    connect(ui->SetupButton, &QPushButton::clicked, this, &TPrintForm::SetupButtonClick);
    connect(ui->PrintButton, &QPushButton::clicked, this, &TPrintForm::PrintButtonClick);
    connect(ui->OkButton, &QPushButton::clicked, this, &TPrintForm::OkButtonClick);
    // Cancel skips Close and with it the margin check, so the dialog can be left while the box
    // holds no number.
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ui->MarginEdit->installEventFilter(this);
    Loaded();
}

// Defined here because the unique_ptr needs the complete Ui::PrintForm to delete it, and the
// header only declares that class.
TPrintForm::~TPrintForm() = default;

void TPrintForm::LoadControls(const std::string& title, bool hasSelection, bool printSelection)
{
    // A title of 300 bytes is cut to its first 255; a shorter one is kept whole.
    FTitle = title.substr(0, 255);
    FHasSelection = hasSelection;
    FPrintSelection = printSelection;
    ui->PrintSelCheck->setEnabled(FHasSelection);
    ui->PrintSelCheck->setChecked(FPrintSelection);
    ui->HeaderCheck->setChecked(FPreferences.PrintHeader);
    ui->LineNumbersCheck->setChecked(FPreferences.PrintLineNumbers);
    ui->SyntaxPrintCheck->setChecked(FPreferences.PrintSyntax);
    ui->UseColorCheck->setChecked(FPreferences.PrintInColour);
    ui->ShowPrintProgress->setChecked(FPreferences.ShowPrintProgress);
    ui->WrapLinesCheck->setChecked(FPreferences.WrapLinesForPrinting);
    ui->lblFileName->setText(QString::fromStdString(FTitle));
    ui->MarginEdit->setText(QString::fromStdString(rt::FloatToText(FPreferences.PrintIndent)));
    FPrintNow = false;
    FillPrinterList();
}

void TPrintForm::StoreControls(bool& printSelection)
{
    printSelection = ui->PrintSelCheck->isChecked();
    FPreferences.PrintHeader = ui->HeaderCheck->isChecked();
    FPreferences.PrintLineNumbers = ui->LineNumbersCheck->isChecked();
    FPreferences.PrintSyntax = ui->SyntaxPrintCheck->isChecked();
    FPreferences.PrintInColour = ui->UseColorCheck->isChecked();
    FPreferences.ShowPrintProgress = ui->ShowPrintProgress->isChecked();
    FPreferences.WrapLinesForPrinting = ui->WrapLinesCheck->isChecked();
    double inches = 0;
    // A text that gives no finite number leaves the stored indent as it was.
    if (MarginInches(inches))
        FPreferences.PrintIndent = inches;
}

void TPrintForm::FillPrinterList()
{
    // Clearing the list and adding the first item both change the combo's text. Unblocked, those
    // signals would overwrite the current printer before the last line reads it back.
    const QSignalBlocker blocker(ui->ChoosePrinterCombo);
    ui->ChoosePrinterCombo->clear();
    for (const std::string& name : memo::PrinterNames())
        ui->ChoosePrinterCombo->addItem(QString::fromStdString(name));
    ui->ChoosePrinterCombo->setCurrentText(QString::fromStdString(memo::CurrentPrinterName()));
}

void TPrintForm::SetupButtonClick()
{
    QPrinter printer;
    const std::string current = memo::CurrentPrinterName();
    // The PDF entry is an output format to QPrinter rather than a printer name, so it is
    // translated here and back again after the dialog.
    if (current == memo::PdfPrinterName)
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(QString::fromStdString(current));
    QPrintDialog setup(&printer, this);
    setup.setWindowTitle("Print Setup");
    if (setup.exec() == QDialog::Accepted)
        memo::SetCurrentPrinterName(printer.outputFormat() == QPrinter::PdfFormat
                                        ? std::string(memo::PdfPrinterName)
                                        : printer.printerName().toStdString());
    // Shows the printer picked in the setup dialog, or the unchanged one if that was cancelled.
    FillPrinterList();
    activateWindow();
}

bool TPrintForm::MarginInches(double& inches) const
{
    const QByteArray text = ui->MarginEdit->text().toUtf8();
    // Infinity and NaN are refused even if the conversion accepts them, so the value is to be used
    // only on true.
    return rt::TextToFloat(std::string_view(text.constData(), text.size()), inches)
        && std::isfinite(inches);
}

void TPrintForm::RequestMarginCheck()
{
    if (FMarginCheckPending)
        return;
    FMarginCheckPending = true;
    // The queued call runs from the event loop, after the current event. With this dialog as its
    // context, it is dropped if the dialog is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        // The flag is tested again because closing may have done the check meanwhile, and a dialog
        // that is already hidden should show no message.
        if (FMarginCheckPending && isVisible())
            CheckMargin();
    }, Qt::QueuedConnection);
}

bool TPrintForm::CheckMargin()
{
    // Cleared before the message, so that a queued check that runs while the message is up finds
    // nothing to do.
    FMarginCheckPending = false;
    double inches = 0;
    if (MarginInches(inches))
        return true;
    rt::ShowErrorMessage("Please enter a number");
    ui->MarginEdit->setFocus();
    return false;
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the margin box for another control of the dialog checks it once the event that
    // moved the focus is done, so that no message interrupts a mouse press; Cancel and other
    // windows do not.
    if (watched == ui->MarginEdit && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Qt has already moved the focus when it sends FocusOut, so this is the widget that
        // receives it, or null if none does.
        QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next
            && next->window() == this && next != ui->CancelButton)
            RequestMarginCheck();
    }
    // The event is only observed and goes on to the base class, so the box still handles its own
    // loss of focus.
    return TServerDialog::eventFilter(watched, event);
}

void TPrintForm::Close(bool printNow)
{
    // Whatever closes the dialog (a click, an accelerator or Enter), a margin that is not a
    // number is refused, so that no garbage value reaches the preferences.
    if (!CheckMargin())
        return;
    FPrintNow = printNow;
    accept();
}

void TPrintForm::PrintButtonClick()
{
    Close(true);
}

void TPrintForm::OkButtonClick()
{
    Close(false);
}

bool RunPrintOptionsDialog(QObject* Owner, const std::string& Title, bool HasSelection,
                           bool& PrintNow, bool& PrintSelection,
                           preferences::TTextEditorPreferences& Preferences)
{
    // Read before the dialog exists, since both the combo and the setup dialog can change it while
    // the dialog runs.
    const std::string previousPrinter = memo::CurrentPrinterName();
    TPrintForm dialog(Owner, Preferences);
    dialog.LoadControls(Title, HasSelection, PrintSelection);
    if (dialog.exec() != QDialog::Accepted) {
        memo::SetCurrentPrinterName(previousPrinter);
        return false;
    }
    dialog.StoreControls(PrintSelection);
    PrintNow = dialog.PrintNow();
    return true;
}
