#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/liveevents/model/win_streak_rules.h"
#include "game/metagame/core/handler.h"

namespace karvex::liveevents {

/// How many of the gear items named by their unique ids the player wears; none before the game has started.
int CountWornGear(const std::vector<std::string>& uniqueIds);
/// The most levels of the selected weapon's parts that the event modes count ("Clip", "Muzzle", "Ammo", "Scope",
/// "Body" and "Grip"), summed; 0 without a weapon or before the game has started.
int SelectedWeaponMaxUpgrades();

/// What the server keeps of the player in a single-player event mode: energy cost, matches, and the win streak with
/// its tiers and keep price.
struct LiveEventData {
    int energyCost = 0;
    int matchCount = 0;
    std::vector<float> winStreakTierMultipliers;
    int winStreak = 0;
    int winStreakTierBucket = 0;
    std::vector<int> winStreakProgressionConfig;
    int winStreakCostIndex = 0;
    std::vector<std::string> specialGearParts;
    float specialGearDamageBonus = 0;

    int LastTier() const { return static_cast<int>(winStreakTierMultipliers.size()) - 1; }
    int GetWinStreakTier() const { return GetWinStreakTier(winStreak); }
    int GetWinStreakTier(int winStreakValue) const {
        return WinStreakRules::Tier(winStreakTierMultipliers, winStreakTierBucket, winStreakValue);
    }
    float GetWinStreakMultiplier() const { return GetWinStreakMultiplier(GetWinStreakTier()); }
    float GetWinStreakMultiplier(int tier) const { return WinStreakRules::Multiplier(winStreakTierMultipliers, tier); }
    /// The streak after `amount` more wins, within the tiers; the record's own streak stays.
    int GetIncrementedWinStreak(int amount) const {
        return WinStreakRules::Incremented(winStreakTierMultipliers, winStreakTierBucket, winStreak, amount);
    }
    /// The wins within the streak's tier.
    int GetFormattedWinStreak(int winStreakValue) const {
        return WinStreakRules::Formatted(winStreakTierBucket, winStreakValue);
    }
    bool IsOnLastTier(int winStreakValue) const { return GetWinStreakTier(winStreakValue) == LastTier(); }
    bool IsOnLastTier() const { return IsOnLastTier(winStreak); }
    int GetWinStreakCost() const { return WinStreakRules::Cost(winStreakProgressionConfig, winStreakCostIndex); }

    int GetFormattedSpecialGearDamageBonus() const;
    int GetSpecialGearEquippedCount() const { return CountWornGear(specialGearParts); }
    float GetGearBonusDamage(float originalDamage, int equippedGearCount) const {
        return (1 + specialGearDamageBonus * static_cast<float>(equippedGearCount)) * originalDamage;
    }
    float GetMaxGearBonusDamage(float originalDamage) const {
        return GetGearBonusDamage(originalDamage, static_cast<int>(specialGearParts.size()));
    }
    int GetGearTotalUpgradesCount() const;
    int GetGearCurrentUpgradesCount() const;
    int GetWeaponTotalUpgradesCount() const { return SelectedWeaponMaxUpgrades(); }

    void Describe(Fields& fields);
};

/// The report of one match of a single-player event mode; a mode adds its kills.
struct LiveEventReportGameplayData {
    int damageTaken = 0;
    bool hasDied = false;
    std::string weaponId;

    void Describe(Fields& fields);
};

/// A request that names only the event it is about.
struct EventIdRequest {
    std::string eventId;

    void Describe(Fields& fields);
};

/// The base of the live-events area's server handlers: a typed request sent on an action of the handler's route
/// ("metagame", the handler's name and the action), answered with a typed response and whether its code means success.
class Handler : protected metagame::Handler {
protected:
    Handler(metagame::IMetagameCommunication& communication, net::RouteBuilder routeBuilder)
        : metagame::Handler(communication, std::move(routeBuilder)) {}

    /// The response's type comes before the request's: C++ deduces only the trailing template arguments, and the
    /// request's is read from the argument.
    template <class TResponse, class TRequest>
    void SendRequest(std::string_view action, const TRequest& request, ResultCallback<TResponse> callback) const {
        metagame::Handler::SendRequest<TResponse>(action, request, std::move(callback));
    }
};

/// The three actions of every single-player event mode's server handler.
class LocalSingleplayerGameplayEventHandler : public Handler {
public:
    using Callback = std::function<void(bool success, const metagame::BasePayloadResponse&)>;
    using FetchGameplayDataRequest = EventIdRequest;

    LocalSingleplayerGameplayEventHandler(metagame::IMetagameCommunication& communication,
                                          net::RouteBuilder routeBuilder)
        : Handler(communication, std::move(routeBuilder)) {}
    virtual ~LocalSingleplayerGameplayEventHandler() = default;

    /// Callbacks may be left out; the overrides give the same default. The report comes as JSON: a mode's report
    /// adds its kills to `LiveEventReportGameplayData`, and a reference to the base record would be written without
    /// them, as C++ writes a record by the type it is held as.
    virtual void ReportGameplayData(const std::string& eventId, const JsonValue& reportData,
                                    Callback callback = {}) = 0;
    virtual void KeepWinStreak(const std::string& eventId, Callback callback = {}) = 0;

    /// The mode's gameplay configuration, as the mode's typed answer. A member template cannot be virtual: each mode
    /// names its action through `FetchGameplayDataAction` instead.
    template <class T>
    void FetchGameplayData(const std::string& eventId, ResultCallback<T> callback) const {
        SendRequest<T>(FetchGameplayDataAction(), FetchGameplayDataRequest{.eventId = eventId}, std::move(callback));
    }

protected:
    virtual std::string_view FetchGameplayDataAction() const = 0;
};

/// Binds a mode's handler to one event, makes its answers one-shot callbacks with an error code, and keeps the
/// player's local high score.
class LocalSingleplayerGameplayEventProxyHandler {
public:
    using ErrorCallback = std::function<void(const std::string& errorCode)>;

    explicit LocalSingleplayerGameplayEventProxyHandler(LocalSingleplayerGameplayEventHandler& handler)
        : _handler(handler) {}
    /// A proxy going away lets its callbacks go as `Dispose` does, so that no answer reaches an owner that is gone.
    /// Only this class's own lists are dropped here: a mode's proxy has already let its own go in its destructor.
    virtual ~LocalSingleplayerGameplayEventProxyHandler() { LocalSingleplayerGameplayEventProxyHandler::Dispose(); }

    void ReportGameplayData(const JsonValue& reportData, ErrorCallback callback);
    void KeepWinStreak(ErrorCallback callback);
    void SetHighScore(int highScore) const;
    int GetHighScore() const;
    /// Answers still to come reach no caller. A mode's proxy with callbacks of its own lets them go too.
    virtual void Dispose();

protected:
    std::string eventId;
    std::string highScoreKey;

private:
    struct Pending {
        std::vector<ErrorCallback> callbacks;
    };
    static void Answer(const std::shared_ptr<Pending>& pending, bool success, const metagame::BasePayloadResponse& r);

    LocalSingleplayerGameplayEventHandler& _handler;
    std::shared_ptr<Pending> _reportGameplayDataCallback = std::make_shared<Pending>();
    std::shared_ptr<Pending> _keepWinStreakCallback = std::make_shared<Pending>();
};

}  // namespace karvex::liveevents
