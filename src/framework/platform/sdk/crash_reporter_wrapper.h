#pragma once

#include <memory>
#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"

namespace karvex::platform {

/// What the application uses of the crash reporter and of the analytics collection switch.
class IFirebaseAppWrapper {
public:
    virtual ~IFirebaseAppWrapper() = default;

    virtual bool Initialized() const = 0;
    /// Initialization may be asked again after it failed.
    virtual void Initialize() = 0;
    /// The user id, and each key; no map sets no keys.
    virtual void SetClientInfo(const std::string& userId, const OrderedMap<std::string, std::string>* customKeys) = 0;

    Signal<> InitializationSuccessful;
    Signal<> InitializationFailed;

    /// Appended to the crash reporter's log.
    virtual void Log(const std::string& content) = 0;
};

/// The wrapper over the crash reporter and the app's analytics.
class FirebaseAppWrapper final : public IFirebaseAppWrapper {
public:
    bool Initialized() const override { return _initialized; }
    void Initialize() override;
    void SetClientInfo(const std::string& userId, const OrderedMap<std::string, std::string>* customKeys) override;
    void SetUserId(const std::string& id);
    void SetCustomKeys(const OrderedMap<std::string, std::string>& keys);
    void SetCustomKey(const std::string& key, const std::string& value);
    void Log(const std::string& content) override;

private:
    bool _initialized = false;
    // A check that ends after the wrapper was cleared finds nobody to tell.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Holds the one wrapper of the process.
class FirebaseAppFactory {
public:
    /// Made on first use, and kept for the engine's life; `ClearInstance` forgets it, so that the next one is new.
    static IFirebaseAppWrapper& GetInstance();
    static void ClearInstance();
};

}  // namespace karvex::platform
