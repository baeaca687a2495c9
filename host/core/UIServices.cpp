/*
 * Launches short-cuts in two steps: AddKeyStroke looks a stroke up and remembers its process, and
 * LaunchPendingHotKey runs it later. Status texts are stored by panel and passed on to a listener.
 */
#include "host/core/UIServices.h"

namespace host {

void TUIServices::AddShortCut(const TKeyStroke& Stroke, std::string ProcessName)
{
    FShortCuts[Stroke] = std::move(ProcessName);
}

std::optional<std::string> TUIServices::ShortCutOf(const TKeyStroke& Stroke) const
{
    const auto entry = FShortCuts.find(Stroke);
    if (entry == FShortCuts.end())
        return std::nullopt;
    return entry->second;
}

int32_t TUIServices::AddKeyStroke(int32_t KeyCode, int32_t Alt, int32_t Shift, int32_t Ctrl)
{
    // A stroke with no entry also clears a match still waiting from an earlier one.
    FPending = ShortCutOf({KeyCode, Alt != 0, Shift != 0, Ctrl != 0});
    return ToProtocolBool(FPending.has_value());
}

void TUIServices::LaunchPendingHotKey()
{
    if (!FPending)
        return;
    // Emptied before the launch, so a process that calls back into this method does not start
    // itself again.
    const std::string process = std::exchange(FPending, std::nullopt).value();
    if (FLauncher)
        FLauncher(process);
}

void TUIServices::SetStatusText(int32_t Index, const char* Text)
{
    if (Index < 0 || Index >= StatusPanelCount)
        return;
    // Grows only as far as needed: index 3 on an empty vector makes four texts, the first three
    // empty.
    if (std::size_t(Index) >= FStatusTexts.size())
        FStatusTexts.resize(std::size_t(Index) + 1);
    FStatusTexts[std::size_t(Index)] = Text ? Text : "";
    if (FStatusListener)
        FStatusListener(Index, FStatusTexts[std::size_t(Index)]);
}

std::string TUIServices::StatusText(int32_t Index) const
{
    return Index >= 0 && std::size_t(Index) < FStatusTexts.size() ? FStatusTexts[std::size_t(Index)] : "";
}

} // namespace host
