#pragma once

#include <string_view>

#include "base/signal.h"
#include "framework/remoteconfig/base_remote_config.h"

namespace karvex::remoteconfig {

/// The records of the game server's configuration in force, one per key, as the backend remote configuration
/// publishes them. Features read theirs through a BackendConfig record (typed_config.h).
///
/// The typed keys are process-wide (each record's `DefaultFactory`) and read before any configuration object exists,
/// in tests as at start, so what they read is kept here for the whole process rather than in that object.
class BackendSections {
public:
    /// The record published under the key when it is a T, else a new T. The default is not used: a missing section
    /// reads as the record's own defaults.
    template <class T>
    static T Get(std::string_view rootElement, const T& /*defaultValue*/) {
        if (const T* record = BaseRemoteConfig::As<T>(Find(rootElement))) return *record;
        return T();
    }

    /// Null when no record stands under the key.
    static const BaseRemoteConfig* Find(std::string_view key);
    static const RemoteConfigRecords& All();
    static void Publish(RemoteConfigRecords records);
    /// Raised by `Publish`, for typed records to read their sections again.
    static Signal<>& Refreshing();
};

}  // namespace karvex::remoteconfig
