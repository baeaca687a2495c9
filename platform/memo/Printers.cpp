/*
 * Lists the printers a user can pick and turns the current choice into a QPrinter that is ready to
 * print. The choice and the PDF file name live in one settings object for the process. The stored
 * name is checked against a fresh list at each read, so a printer that has gone away gives way to
 * the default.
 */
#include "platform/memo/Printers.h"

#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace memo {

const char* const PdfPrinterName = "Print to PDF";

namespace {

struct TPrinterSettings {
    std::string Current;  // empty: not chosen yet
    std::string PdfFile;
};

TPrinterSettings& Settings()
{
    static TPrinterSettings settings;
    return settings;
}

} // namespace

std::vector<std::string> PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    names.emplace_back(PdfPrinterName);
    return names;
}

// The file printer is in every list, so this holds even where the system reports no printers.
bool HasPrinters() { return !PrinterNames().empty(); }

std::string CurrentPrinterName()
{
    const std::vector<std::string> names = PrinterNames();
    const std::string& chosen = Settings().Current;
    // A missing printer is passed over but its name stays stored, so the choice applies again once
    // the printer is back.
    if (!chosen.empty() && std::find(names.begin(), names.end(), chosen) != names.end())
        return chosen;
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    return systemDefault.isEmpty() ? std::string(PdfPrinterName) : systemDefault.toStdString();
}

void SetCurrentPrinterName(const std::string& name)
{
    const std::vector<std::string> names = PrinterNames();
    if (std::find(names.begin(), names.end(), name) != names.end())
        Settings().Current = name;
}

std::string PdfFileName() { return Settings().PdfFile; }
void SetPdfFileName(const std::string& fileName) { Settings().PdfFile = fileName; }

std::unique_ptr<QPrinter> CreateCurrentPrinter()
{
    const std::string name = CurrentPrinterName();
    if (name != PdfPrinterName)
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(name)),
                                          QPrinter::HighResolution);
    QString file = QString::fromStdString(PdfFileName());
    // The answer of the dialog is not stored, so the next call asks again.
    if (file.isEmpty())
        file = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print to PDF"), QString(),
                                            QStringLiteral("PDF files (*.pdf)"));
    if (file.isEmpty())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly, so that a file name without a .pdf suffix gets a PDF too.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

} // namespace memo
