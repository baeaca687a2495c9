#pragma once

#include "platform/streaming/Stream.h"

#include <functional>
#include <string>

// The text of the stream error that the action raises, "(none)" when it raises none.
inline std::string StreamErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const streaming::EStreamError& error) {
        return error.what();
    }
    return "(none)";
}
