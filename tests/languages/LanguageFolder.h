#pragma once

#include "languages/Syntax.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <string>

// Points a language manager at a language folder of a test's own below the host's program
// folder: "syn" scheme files, "tpl" template files and the table "Languages.ini".
inline void UseLanguageFolder(languages::TLanguageManager& manager, const QString& folder)
{
    const std::string relative =
        QDir(QCoreApplication::applicationDirPath()).relativeFilePath(folder).toStdString();
    manager.SetSyntaxDirectory(relative + "/");
    manager.SetTemplateDirectory(relative + "/");
    manager.SetSyntaxFileExtension("syn");
    manager.SetTemplateFileExtension("tpl");
    manager.SetIniFileName("Languages.ini");
}
