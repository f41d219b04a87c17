#pragma once

#include <functional>
#include <string_view>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

/// Links of the game's own scheme that the system opens the app with.
class DeepLinks {
public:
    using Receiver = std::function<void(std::string_view uri)>;

    virtual ~DeepLinks() = default;

    /// Tells the system that the game's receiver exists: from then on every opened link, a pending one included,
    /// goes to it.
    virtual void SetReceiver(Receiver receiver) = 0;
    /// Delivers a link as the system would. One that arrives before a receiver waits for it.
    virtual void Open(std::string_view uri) = 0;
};

}  // namespace karvex::sdk
