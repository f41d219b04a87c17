#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/global.h"
#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/catalog_message.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics::modules {

/// An instance of the analytics module: the hub through which every event leaves the game.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual bool Initialized() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual std::string AdId() const = 0;
    virtual std::string ActivationDate() const = 0;
    virtual bool IsFirstSession() const = 0;
    virtual int SessionCount() const = 0;
    virtual std::string FirstInstallId() const = 0;

    virtual void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) = 0;
    virtual void Initialize() = 0;
    virtual void SendEvent(std::string_view eventId, const TextParameters& parameters = {}, bool oneTime = false) = 0;
    virtual void SendEvent(const CatalogMessage& message, bool oneTime = false) = 0;
    /// Sets a header of every later event. Only the analytics platform sees it.
    virtual void SetHeaderModifier(std::string_view key, const Value& value) = 0;
    /// Refuses a second logger of a class.
    virtual void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) = 0;
    virtual void RemoveLogger(const IAnalyticsLogger& logger) = 0;
    /// As SendEvent; absent values are left out.
    virtual void LogEvent(std::string_view eventId, const Parameters& parameters = {}, bool oneTime = false) = 0;
    virtual void Upload() = 0;
};

/// The module's static front. The module starts itself before the first scene; what is sent earlier is lost.
class Analytics {
public:
    static IAnalytics& DefaultAnalytics();

    static bool Initialized();
    static bool IsEnabled();
    static std::string AdId();
    static std::string ActivationDate();
    static bool IsFirstSession();
    static std::string FirstInstallId();

    static void AddTrackingConsentListener(const std::function<void(bool)>& consentBlock);
    static void Initialize();
    static void SendEvent(std::string_view eventId, const TextParameters& parameters = {}, bool oneTime = false);
    static void SendEvent(const CatalogMessage& message, bool oneTime = false);
    static void LogEvent(std::string_view eventId, const Parameters& parameters = {}, bool oneTime = false);
    static void SetHeaderModifier(std::string_view key, const Value& value);
    static void AddLogger(std::shared_ptr<IAnalyticsLogger> logger);

    /// Puts the real instance behind the front and initialises it.
    static void InitializeOnLoadMethod();

private:
    /// The instance behind the front: the null one until start-up puts the real one in its place.
    static Global<IAnalytics*> _defaultAnalytics;
};

}  // namespace karvex::analytics::modules
