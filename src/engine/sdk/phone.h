#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

/// Secrets. Locally they are in "keychain.json" of the data folder, which only the user can read.
class Keychain {
public:
    virtual ~Keychain() = default;

    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    /// Answers whether the secret was stored.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual bool Remove(std::string_view key) = 0;
};

enum class HapticLength { Long, Regular, Short };

/// The vibration motor. Locally there is none.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual bool IsAvailable() const = 0;
    virtual void TriggerFeedback(HapticLength length) = 0;
};

struct Notification {
    std::string id;
    std::string channel;
    std::string title;
    std::string message;
    std::int64_t fireUnixSeconds = 0;
};

/// Messages shown while the game is not running. Locally nothing could show them, so they are not authorised.
class Notifications {
public:
    virtual ~Notifications() = default;

    virtual bool IsAuthorized() const = 0;
    /// Answers whether it will be shown.
    virtual bool Schedule(const Notification& notification) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace karvex::sdk
