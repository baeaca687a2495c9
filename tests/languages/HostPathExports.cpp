#include <QFileInfo>
#include <QString>

#include <cstring>

// The test program is the main program that the module library runs in, so it exports the
// host's path functions, with the answers the module relies on.
namespace {

void Answer(const QString& text, char* buffer)
{
    const QByteArray bytes = text.toLocal8Bit().left(4095);
    std::memcpy(buffer, bytes.constData(), std::size_t(bytes.size()) + 1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
ClientAPI_ExtractFileDirFromPath(const char* path, char* buffer)
{
    const QString text = QString::fromLocal8Bit(path);
    Answer(text.left(text.lastIndexOf('/') + 1), buffer);
}

extern "C" __attribute__((visibility("default"))) void
ClientAPI_ExtractFileNameFromPath(const char* path, char* buffer)
{
    Answer(QFileInfo(QString::fromLocal8Bit(path)).completeBaseName(), buffer);
}

extern "C" __attribute__((visibility("default"))) void
ClientAPI_ForceFileNameExtension(const char* path, const char* extension, char* buffer)
{
    const QFileInfo file(QString::fromLocal8Bit(path));
    const QString folder = file.path() == "." && !QString::fromLocal8Bit(path).startsWith("./")
        ? QString() : file.path() + '/';
    Answer(folder + file.completeBaseName() + '.' + QString::fromLocal8Bit(extension), buffer);
}
