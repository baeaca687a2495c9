#include "host_runtime/RuntimeUtils.h"

#include "host_runtime/HostClient.h"
#include "platform/graphics/QtGraphics.h"
#include "platform/os/DynamicLibrary.h"

#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>
#include <QTime>

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>

namespace rt {
namespace {

std::string FromQPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString ToQPath(std::string_view path) { return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size()))); }

bool ModifierDown(Qt::KeyboardModifier modifier)
{
    // Asks the window system for the keys held now; keyboardModifiers() would give the state as of
    // the last event Qt received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

// Whether ShowWaitCursor has put the hourglass over the application.
bool WaitCursorShown = false;

} // namespace

uintptr_t GetMainProgramHandle()
{
    // The program headers are part of the main program's image.
    return os::LibraryBaseOf(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
}

std::string GetSpecialFolderPath(int32_t folder)
{
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case ShellFolderDesktop: location = QStandardPaths::DesktopLocation; break;
    case ShellFolderPersonal: location = QStandardPaths::DocumentsLocation; break;
    case ShellFolderAppData: location = QStandardPaths::GenericConfigLocation; break;
    case ShellFolderLocalAppData: location = QStandardPaths::GenericDataLocation; break;
    default: return {};
    }
    return FromQPath(QStandardPaths::writableLocation(location));
}

std::string GetMakerSettingsFolder()
{
    const std::string base = GetSpecialFolderPath(ShellFolderAppData);
    // Without this check an undetermined config folder would turn into "/Corvane" at the root of
    // the file system.
    if (base.empty())
        return {};
    const std::string folder = base + "/Corvane";
    // All missing levels: a fresh account may not have its config home yet.
    QDir().mkpath(ToQPath(folder));
    return folder;
}

std::string MakeTempFileName()
{
    const QString folder = QDir::tempPath(); // empty when the folder does not exist
    if (folder.isEmpty())
        return {};
    std::string name = FromQPath(folder) + "/ProXXXXXX";
    // mkstemp overwrites the six X characters in place, so the string must be writable and end in
    // them. It picks the name and creates the file in one step, so two callers cannot get the same
    // one.
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return {};
    close(descriptor);
    return name;
}

bool FileExistsWithFolder(std::string_view fileName)
{
    // A bare name is refused before the disk is touched: "a.txt" gives false even if it lies in
    // the current folder, while "./a.txt" is looked up.
    if (fileName.find('/') == std::string_view::npos)
        return false;
    const QFileInfo file(ToQPath(fileName));
    return file.exists() && !file.isDir();
}

std::string CurrentDateText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string CurrentTimeText()
{
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
}

bool IsCtrlDown() { return ModifierDown(Qt::ControlModifier); }
bool IsShiftDown() { return ModifierDown(Qt::ShiftModifier); }
bool IsAltDown() { return ModifierDown(Qt::AltModifier); }

void ShowWaitCursor()
{
    // Qt stacks override cursors. Pushing at most one lets a single ShowArrowCursor undo several
    // ShowWaitCursor calls.
    if (WaitCursorShown)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    WaitCursorShown = true;
}

void ShowArrowCursor()
{
    if (!WaitCursorShown)
        return;
    QGuiApplication::restoreOverrideCursor();
    WaitCursorShown = false;
}

void FillGradient(QPainter& painter, const QRect& rect, graphics::TColor top, graphics::TColor bottom)
{
    using graphics::MulDivRounded;
    constexpr int Bands = 256;
    const QColor from = graphics::ToQColor(top);
    const QColor to = graphics::ToQColor(bottom);
    // Dividing by Bands - 1 makes both ends exact: from 0 to 100, band 0 gives 0 and band 255
    // gives 100.
    const auto step = [](int first, int last, int band) { return first + MulDivRounded(band, last - first, Bands - 1); };
    int bandTop = rect.top();
    for (int band = 0; band < Bands; ++band) {
        // Each edge is computed from the full height, so rounding errors do not add up and the
        // bands leave no gaps. With a height of 100, band 0 ends at offset 0 and paints nothing;
        // band 1 ends at 1 and paints one row.
        const int bandBottom = rect.top() + MulDivRounded(band + 1, rect.height(), Bands);
        const QColor colour(step(from.red(), to.red(), band), step(from.green(), to.green(), band),
                            step(from.blue(), to.blue(), band));
        painter.fillRect(QRect(rect.left(), bandTop, rect.width(), bandBottom - bandTop), colour);
        bandTop = bandBottom;
    }
}

std::string HostExtractFileDir(const std::string& path) { return ClientExtractFileDirFromPath(path); }

std::string HostExtractFileName(const std::string& path) { return ClientExtractFileNameFromPath(path); }

std::string HostForceFileExtension(const std::string& path, const std::string& extension)
{
    return ClientForceFileNameExtension(path, extension);
}

} // namespace rt
