#pragma once

#include "host_runtime/ClientBase.h"
#include "host_runtime/InterfacedObject.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// The host's short-cut keys and status bar panels.
namespace host {

struct TKeyStroke {
    int32_t KeyCode = 0; // a Qt key code
    bool Alt = false;
    bool Shift = false;
    bool Ctrl = false;

    auto operator<=>(const TKeyStroke&) const = default;
};

// The status bar's panels; texts for other indices are ignored.
constexpr int32_t StatusPanelCount = 8;

class TUIServices : public rt::TImplements<rt::TInterfacedObject, TClientUIServicesBase> {
public:
    // Runs a process by name, for a short-cut.
    using TLauncher = std::function<void(const std::string& ProcessName)>;
    // Told of every status text.
    using TStatusListener = std::function<void(int32_t Index, const std::string& Text)>;

    explicit TUIServices(TLauncher Launcher) : FLauncher(std::move(Launcher)) {}

    // The short-cut table: a key with its modifiers names a process ("TextEdit:Undo").
    void AddShortCut(const TKeyStroke& Stroke, std::string ProcessName);
    std::optional<std::string> ShortCutOf(const TKeyStroke& Stroke) const;

    void LaunchPendingHotKey() override;
    int32_t AddKeyStroke(int32_t KeyCode, int32_t Alt, int32_t Shift, int32_t Ctrl) override;
    void SetStatusText(int32_t Index, const char* Text) override;

    // The texts of the status panels; a panel never set is empty.
    std::string StatusText(int32_t Index) const;
    void SetStatusListener(TStatusListener Listener) { FStatusListener = std::move(Listener); }

private:
    TLauncher FLauncher;
    TStatusListener FStatusListener;
    std::map<TKeyStroke, std::string> FShortCuts;
    std::optional<std::string> FPending;
    std::vector<std::string> FStatusTexts;
};

} // namespace host
