// norvik-shipped-data SHIPPED PROGRAM_FOLDER
//
// Brings the shipped defaults into the program folder as every build does, leaving each file
// that its user changed or deleted there as it is (os::UpdateFolderCopy), and names those.
#include "platform/os/FolderCopy.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: norvik-shipped-data SHIPPED PROGRAM_FOLDER\n");
        return 2;
    }
    QStringList kept;
    const bool brought = os::UpdateFolderCopy(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), &kept);
    for (const QString& file : kept)
        std::printf("Kept as its user left it: %s\n", QFile::encodeName(file).constData());
    if (!kept.isEmpty())
        std::printf("To take shipped files back, delete them and %s/%s, then build again.\n", argv[2],
                    os::ShippedManifestName);
    if (!brought)
        std::fprintf(stderr, "norvik-shipped-data: not every shipped file could be brought into %s\n", argv[2]);
    return brought ? 0 : 1;
}
