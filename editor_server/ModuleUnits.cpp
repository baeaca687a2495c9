#include "editor_server/DataModule.h"
#include "host_runtime/HostClient.h"
#include "host_runtime/Rt_forms.h"
#include "host_runtime/UnitLifecycle.h"
#include "host_runtime/VirtualFileSystem.h"
#include "languages/dcSyntaxFile.h"
#include "preferences/EditorPreferences.h"

// The module library's units with start-up or shut-down work, in start-up order.
namespace {

constexpr rt::TUnitLifecycle ModuleUnits[] = {
    {"host client binding", rt::StartUpHostClient, rt::ShutDownHostClient},
    {"virtual file system binding", rt::StartUpVirtualFileSystem, rt::ShutDownVirtualFileSystem},
    {"preferences storage", preferences::CreateSharedPreferences, preferences::FreeSharedPreferences},
    {"dialog placement and theming", rt::InstallFormsFilter, rt::RemoveFormsFilter},
    {"scheme file messages", dcsyntax::StartUpSchemeFileMessages, dcsyntax::ShutDownSchemeFileMessages},
    {"data module", CreateDataModule, FreeDataModule},
};

// The library's one static initialiser with side effects.
const rt::TUnitSequence ModuleUnitSequence(ModuleUnits);

} // namespace
