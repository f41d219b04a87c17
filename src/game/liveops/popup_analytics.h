#pragma once

#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace karvex::liveops {

/// The popup tool's "popuptool:*" events, each with the language, the tool's version and the renderer in use.
class AnalyticsEvents {
public:
    using Parameters = OrderedMap<std::string, std::string>;

    static constexpr std::string_view SdkVersion = "1.7.1-alpha.4";

    /// Blank values are sent as "null-" and the key. The event is handed over on the main thread.
    static void SendEvent(std::string_view eventName, Parameters parameters = {});

    static std::string& CurrentLanguage();
    static std::string& CurrentChosenRenderer();
};

}  // namespace karvex::liveops
