#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/campaign/model/banned_levels.h"
#include "game/compliance/age_verification.h"
#include "game/store/buy_result.h"

namespace karvex::store {
class Store;
}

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

class ChinaExceededPurchaseLimitPopupView;

/// Tells the player that a purchase went past the regional limits for minors. Only the China-compliant edition has such
/// limits, and it listens to the store's `ChinaExceededPurchaseAmount` only there. The limits follow the player's age,
/// so a player who has not yet registered his real name is asked to, through the three real-name popups, and one who
/// has is shown the exceeded-limit popup.
class ChinaExceededPurchaseLimitPopupPresenter : public Tracked {
public:
    /// The store may be absent (a scene shown without the application): there is then nothing to listen to.
    ChinaExceededPurchaseLimitPopupPresenter(
        ui::LazyViewReference<ChinaExceededPurchaseLimitPopupView> chinaExceededPurchaseLimitPopupLazyView,
        std::unique_ptr<IRealNameReviewPopupView> realNameReviewPopupView,
        std::unique_ptr<IRealNameVerificationPopupView> realNameVerificationPopupView,
        std::unique_ptr<INotAdultPopupView> notAdultPopupView, store::Store* store);
    ~ChinaExceededPurchaseLimitPopupPresenter() override;
    void Dispose();

private:
    void OnExceeded(store::IapBuyResult result);

    ui::LazyViewReference<ChinaExceededPurchaseLimitPopupView> _exceededPurchaseLimitPopup;
    ChinaAgeVerifier _ageVerifier;
    store::Store* _store = nullptr;
    bool _listening = false;
};

}  // namespace karvex::compliance
