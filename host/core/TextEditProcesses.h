#pragma once

#include "host_runtime/HostInterfaces.h"

#include <string_view>

// The host's "TextEdit:" processes: each runs one command of a text document. A process is
// named after its command ("TextEdit:ToggleBookmark1"); the search panel's processes
// (UpdateFoundInstanceList, JumpToLineFromPanel, SetupPreferences, ShowCodeTemplates) name
// theirs differently, UpdateLocationMarks is the host's own, with nothing to mark while
// no debugger is attached, and ToggleComment runs the request "Command=ToggleComment" of the
// document's ProcessCommand, as the folding processes (FoldRegion, FoldAll, FoldLevel1 ...)
// run "Command=Fold" and GotoMatchingBracket runs "Command=GotoMatchingBracket".
namespace host {

// Runs the process on the document's commands; false for a process of no such name.
bool RunTextEditProcess(std::string_view Process, ITextEditorCommands* Commands,
                        char* Parameters, int32_t Size);

// True when the name is a "TextEdit:" process, in any letter case.
bool IsTextEditProcess(std::string_view Process);

} // namespace host
