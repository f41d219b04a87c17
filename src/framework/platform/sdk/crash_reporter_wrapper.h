#pragma once

#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"

namespace karvex::platform {

/// One face for the crash reporter and the analytics collection switch. Initialization may be asked again after it
/// failed. The application takes this class itself: it has one implementation, so no interface stands over it.
class FirebaseAppWrapper {
public:
    bool Initialized() const { return _initialized; }
    void Initialize();
    /// The user id, and each key; no map sets no keys.
    void SetClientInfo(const std::string& userId, const OrderedMap<std::string, std::string>* customKeys);
    void SetUserId(const std::string& id);
    void SetCustomKeys(const OrderedMap<std::string, std::string>& keys);
    void SetCustomKey(const std::string& key, const std::string& value);
    void Log(const std::string& content);

    Signal<> InitializationSuccessful;
    Signal<> InitializationFailed;

private:
    bool _initialized = false;
    // A check that ends after the wrapper was cleared finds nobody to tell.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Holds the one wrapper of the process.
class FirebaseAppFactory {
public:
    /// Made on first use, and kept for the engine's life; `ClearInstance` forgets it, so that the next one is new.
    static FirebaseAppWrapper& GetInstance();
    static void ClearInstance();
};

}  // namespace karvex::platform
