#pragma once

#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"

namespace karvex::platform {

/// One face for the crash reporter and the analytics collection switch. Initialization may be asked again after it
/// failed.
class CrashReporterWrapper {
public:
    /// One for the engine's life, made on first use; `ClearInstance` forgets it.
    static CrashReporterWrapper& GetInstance();
    static void ClearInstance();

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
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform
