#include "host_runtime/EDAClientMessageBox.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/UnitLifecycle.h"
#include "host_runtime/VirtualFileSystem.h"
#include "languages/dcSyntaxFile.h"
#include "preferences/EditorPreferences.h"

// The module library's units with start-up or shut-down work, in start-up order.
namespace {

// Scheme file errors reach the user in the module's message box.
void ReportSchemeFileMessages()
{
    dcsyntax::SetSchemeFileMessageHandler(
        [](const std::string& message) { rt::ShowErrorMessage(QString::fromStdString(message)); });
}

constexpr rt::TUnitLifecycle ModuleUnits[] = {
    {"host client binding", rt::StartUpHostClient, rt::ShutDownHostClient},
    {"virtual file system binding", rt::StartUpVirtualFileSystem, rt::ShutDownVirtualFileSystem},
    {"preferences storage", preferences::CreateSharedPreferences, preferences::FreeSharedPreferences},
    {"dialog placement and theming", rt::InstallFormsFilter, rt::RemoveFormsFilter},
    {"scheme file messages", ReportSchemeFileMessages, nullptr},
};

// The library's one static initialiser with side effects.
const rt::TUnitSequence ModuleUnitSequence(ModuleUnits);

} // namespace
