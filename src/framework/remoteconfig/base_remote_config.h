#pragma once

#include <map>
#include <memory>
#include <string>

namespace karvex::remoteconfig {

/// One section of the game server's configuration, as its feature reads it.
class BaseRemoteConfig {
public:
    virtual ~BaseRemoteConfig() = default;

    /// Whether the other record holds different values; an absent one, or a record of another kind, always does.
    virtual bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const = 0;

    /// The record of this kind that the other is, or null.
    template <class T>
    static const T* As(const BaseRemoteConfig* other) {
        return dynamic_cast<const T*>(other);
    }

protected:
    BaseRemoteConfig() = default;
    BaseRemoteConfig(const BaseRemoteConfig&) = default;
    BaseRemoteConfig& operator=(const BaseRemoteConfig&) = default;
};

/// A section as the server writes it, which turns into its record.
template <class T>
class BaseRemoteConfigPayload {
public:
    virtual ~BaseRemoteConfigPayload() = default;

    virtual T Convert() const = 0;

protected:
    BaseRemoteConfigPayload() = default;
    BaseRemoteConfigPayload(const BaseRemoteConfigPayload&) = default;
    BaseRemoteConfigPayload& operator=(const BaseRemoteConfigPayload&) = default;
};

/// The records in force, by key; an absent record stands for a section the server did not send.
using RemoteConfigRecords = std::map<std::string, std::shared_ptr<const BaseRemoteConfig>, std::less<>>;

}  // namespace karvex::remoteconfig
