#pragma once

#include "host/core/UIServices.h"

namespace host {

// The host's short-cuts for the text-editing processes of the active document: bookmarks
// (Ctrl+Shift+digit toggles, Ctrl+digit goes to; 0 is bookmark 10), find, replace, search
// again and go to line.
void AddTextEditShortCuts(TUIServices& Services);

} // namespace host
