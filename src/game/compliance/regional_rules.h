#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/campaign/model/banned_levels.h"
#include "game/store/buy_result.h"

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::compliance {

/// The missions that the China-compliant edition leaves out: the client key "ChinaBannedLevels".
struct ChinaBannedLevelsConfig : remoteconfig::ClientConfig<ChinaBannedLevelsConfig, "ChinaBannedLevels"> {
    std::vector<campaign::BannedLevels::LevelBan> Levels;

    void Describe(Fields& fields);
};

/// Whether weapon names may keep Latin letters.
struct ChinaWeaponsAvailableConfig : remoteconfig::ClientConfig<ChinaWeaponsAvailableConfig, "ChinaWeaponsAvailable"> {
    int CityWorldBanNumber = 2;

    void Describe(Fields& fields);
    /// True from the city before `CityWorldBanNumber` on, outside the China-compliant edition, or for a title
    /// without a Latin letter.
    bool WeaponNameCanHaveEnglishLetters(const std::string& title) const;
};

/// The play time of the China-compliant edition, which only that edition makes.
class IPlaytimeService {
public:
    static constexpr std::string_view PlaytimeOverSceneName = "PlaytimeOver";

    virtual ~IPlaytimeService() = default;
    virtual bool IsOnCurfewTime() const = 0;

    /// The edition's service, as the services provider hands it out, or none.
    static IPlaytimeService* Current();
};

/// What the China-compliant edition reports about itself.
class ChinaAnalytics {
public:
    explicit ChinaAnalytics(std::shared_ptr<analytics::IAnalytics> analytics);

    /// Once a launch, in that edition only, through the facade's compliance analytics.
    static void LogComplianceStatus();

private:
    std::shared_ptr<analytics::IAnalytics> _analytics;
};

/// Tells the player that a purchase went past the regional limits. Only the China-compliant edition has such
/// limits, and it listens to the store's `ChinaExceededPurchaseAmount` only there.
class ChinaExceededPurchaseLimitPopupPresenter : public Tracked {
public:
    ChinaExceededPurchaseLimitPopupPresenter();
    ~ChinaExceededPurchaseLimitPopupPresenter() override;
    void Dispose();

private:
    void OnExceeded(store::IapBuyResult result);

    bool _listening = false;
};

}  // namespace karvex::compliance
