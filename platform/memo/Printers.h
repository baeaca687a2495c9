#pragma once

#include <memory>
#include <string>
#include <vector>

class QPrinter;

// The printers that printing can use: the system's printers, in the order the print
// system reports them, then the built-in file printer "Print to PDF". One of them is the
// current printer of the process.
namespace memo {

extern const char* const PdfPrinterName;  // "Print to PDF"

std::vector<std::string> PrinterNames();
bool HasPrinters();

// The current printer: the system's default printer until another is chosen, or the
// file printer when the system has none. Choosing a name that is not in the list is
// ignored.
std::string CurrentPrinterName();
void SetCurrentPrinterName(const std::string& name);

// The file the file printer writes; when empty, printing asks for one.
std::string PdfFileName();
void SetPdfFileName(const std::string& fileName);

// A printer set up for the current printer. For the file printer without a file name the
// user is asked for one; the answer is null when they cancel.
std::unique_ptr<QPrinter> CreateCurrentPrinter();

} // namespace memo
