#pragma once

#include <string>
#include <string_view>

#include "base/date_time.h"

namespace karvex::core {

/// The preferences, for a feature that can be given another store.
class IPlayerPrefs {
public:
    virtual ~IPlayerPrefs() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string value) = 0;
};

/// The engine's own preferences.
class PlatformPrefs : public IPlayerPrefs {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string value) override;
};

/// Remembers in the preferences when a period ends, for things that are shown at most once in so many hours.
class PlayerPrefsPeriodTracker {
public:
    PlayerPrefsPeriodTracker(std::string key, float hoursPeriod);

    /// The earliest time when nothing readable is stored.
    DateTime PeriodExpireTime() const;
    /// Starts the period anew; does nothing while the application is not running.
    void UpdatePeriodExpiration() const;
    bool CheckPeriodExpired() const;
    /// Has no effect: a period is started over only by UpdatePeriodExpiration.
    void ResetPeriodExpiration() const {}

private:
    std::string _periodDateKey;
    float _hoursPeriod;
};

}  // namespace karvex::core
