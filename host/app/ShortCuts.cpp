/*
 * Binds key combinations to process names of the form "TextEdit:..." in the given UI services; the
 * processes themselves run elsewhere.
 */
#include "ShortCuts.h"

#include <Qt>

namespace host {

void AddTextEditShortCuts(TUIServices& Services)
{
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string bookmark = std::to_string(digit == 0 ? 10 : digit);
        // Qt's digit keys have consecutive codes, so Key_0 + 3 is Key_3. The last two flags below
        // are Shift and Ctrl.
        const int32_t key = Qt::Key_0 + digit;
        Services.AddShortCut({key, false, true, true}, "TextEdit:ToggleBookmark" + bookmark);
        Services.AddShortCut({key, false, false, true}, "TextEdit:GotoBookmark" + bookmark);
    }
    Services.AddShortCut({Qt::Key_F, false, false, true}, "TextEdit:Find");
    Services.AddShortCut({Qt::Key_R, false, false, true}, "TextEdit:Replace");
    Services.AddShortCut({Qt::Key_F3, false, false, false}, "TextEdit:SearchAgain");
    Services.AddShortCut({Qt::Key_G, false, false, true}, "TextEdit:GotoLineFromParams");
}

} // namespace host
