#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/metagame/handlers/progress_handlers.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::economy {

class CollectRewardsPopupPlayer;
class ProgressiveDailyPrizeCheckProgress;
class ProgressiveDailyPrizeDayOnePrize;

/// Today's prize of the streak, on a first-day panel or a panel of day cards. A prize that is due is granted once,
/// whichever way the popup closes.
class ProgressiveDailyPrizePopup : public ui::PopupView {
public:
    struct SetupInfo {
        bool ShouldRedeem = false;
        int DaysOfControlGroup = 0;
        int NextPrizeIndex = 0;
        int MostAdvancedPrizeIndex = 0;
        float PrizeMultiplier = 0;
        float LastPrizeMultiplier = 0;
    };

    void Describe(Fields& fields) override;

    void Setup(const SetupInfo& info);
    void ShowCheckProgressPanel();
    void SetCollectRewardsPopupPlayer(CollectRewardsPopupPlayer* player);
    void CollectIfApplicableAndDismiss();

    /// What Collect adds; 0 when this visit redeems nothing, or once it was granted.
    std::int64_t PrizeToCollect() const { return _prizeToCollect; }
    /// The last day's prize and the progress panel, for the popup's tests.
    float LastPrizeToCollect() const { return _lastPrizeToCollect; }
    const ProgressiveDailyPrizeCheckProgress& CheckProgress() const { return *_checkProgressContainer; }
    /// The soft currency of the player's current mission.
    static float BaseAmount();

protected:
    void OnEnable() override;
    void OnWillDismiss() override;

private:
    Routine DismissWhileTheClockIsNotTrusted();
    void Collect();

    Ref<ProgressiveDailyPrizeDayOnePrize> _dayOnePrizeContainer;
    Ref<ProgressiveDailyPrizeCheckProgress> _checkProgressContainer;
    Ref<SceneObject> _collectPrizeButton;
    Ref<SceneObject> _checkProgressButton;
    Ref<SceneObject> _iWillBeBackTomorrowButton;
    std::int64_t _prizeToCollect = 0;
    float _lastPrizeToCollect = 0;
    int _nextPrizeIndex = 0;
    int _mostAdvancedPrizeIndex = 0;
    int _daysOfControlGroup = 0;
    Ref<CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    RoutineHandle _clockWatch;
};

/// Asks the game server at each visit of the hub whether today's prize is due, and shows the streak.
class ProgressiveDailyPrizeViewController : public Tracked, public home::IOnlineStartupPopup, public home::IPopup {
public:
    explicit ProgressiveDailyPrizeViewController(ui::PopupFactory& popupFactory);
    ~ProgressiveDailyPrizeViewController() override;

    bool NeedBeConnectedToFetch() const override { return true; }
    Signal<home::IOnlineStartupPopup&>& Ready() override { return _ready; }
    void Fetch(bool isSessionStart) override;
    std::unique_ptr<home::IPopup> CreatePopup() override;
    void Show() override;
    bool IsShowing() const override;

    static bool PlayerHasFirstWeapon();
    /// The popup's setup from the server's answer; nothing when it should show nothing.
    static std::optional<economy::ProgressiveDailyPrizePopup::SetupInfo> ToSetupInfo(
        const metagame::ProgressiveDailyPrizeHandler::GetConfigResponse& answer);
    /// The popup behind the lazy reference. Named as its type, it hides the type in the rest of the class, which names
    /// it by its namespace.
    Ref<economy::ProgressiveDailyPrizePopup> ProgressiveDailyPrizePopup() const {
        return _progressiveDailyPrizePopupView.Value();
    }

protected:
    void OnAnswer(const metagame::ProgressiveDailyPrizeHandler::GetConfigResponse& answer);

    Signal<home::IOnlineStartupPopup&> _ready;
    metagame::ProgressiveDailyPrizeHandler _metagameHandler;
    Ref<ui::PopupFactory> _popupFactory;
    /// Empty until the first answer to show: before it there is no popup to show or to hand the queue.
    ui::LazyViewReference<economy::ProgressiveDailyPrizePopup> _progressiveDailyPrizePopupView;
    core::TagLogger _logger{"progressive-daily-prize"};
};

/// The hub's: it also fetches when the player selects a first weapon.
class ProgressiveDailyPrizeHubViewController : public ProgressiveDailyPrizeViewController {
public:
    explicit ProgressiveDailyPrizeHubViewController(ui::PopupFactory& popupFactory);
    ~ProgressiveDailyPrizeHubViewController() override;

    void Dismiss();

private:
    void OnSelectedWeaponChanged(const Ref<weapons::WeaponData>& oldWeapon, const Ref<weapons::WeaponData>& newWeapon);
};

}  // namespace karvex::economy
