#pragma once

#include "host_runtime/HostInterfaces.h"

#include <QString>

#include <functional>

class QAction;
class QMenuBar;

// The host's Help menu: help on the editor (F1), and a box that names the program and its
// loaded modules. A document's main view leaves F1 to the host (its panels answer it
// themselves); the host shows the topic of the document's module for its text editor, the
// entry "TextEdit_Editor" of the module's help id file, from the module's help file in the
// program folder's Help/ (Help/Norvik.hlp and Help/Norvik.id for the module "Norvik").
namespace host {

// The context of a name in a help id file, read as the module reads it (rt::THelpTopicMap);
// 0 when the file or the name is missing or the name has no context number of its own.
int HelpContextOf(const QString& IdFile, const QString& Name);

// Adds the menu; answers the editor help item, which needs a document. CurrentDocument
// gives the document in front (null without one), Modules the text that names the modules.
QAction* AddHelpMenu(QMenuBar& Bar, std::function<IServerDocument*()> CurrentDocument,
                     std::function<QString()> Modules);

} // namespace host
