#pragma once

#include "base/ref.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex {
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::pvp {

class ILoadingWindowView;
class PvpLoadoutSpecialBulletsInventoryView;
class PvpLoadoutView;
class WaitAndCaller;
namespace hub {
class SelectableTabButtonView;
}  // namespace hub

/// Hands out the hub's views, those of its bottom bar among them, from the hub's window; the screen tells it at each
/// build whether the loadout panel stands beside the hub. The highlights of three tab buttons stay as the scene set
/// them, since nothing in the hub switches them, so it hands out none of them.
class PvpViewFactory {
public:
    explicit PvpViewFactory(PvpHubView& pvpHubView) : _pvpHubView(&pvpHubView) {}

    void SetIsPvpLoadoutEnabled(bool isPvpLoadoutEnabled) { _isPvpLoadoutEnabled = isPvpLoadoutEnabled; }
    bool IsPvpLoadoutEnabled() const { return _isPvpLoadoutEnabled; }

    /// Also lays the hub out for the loadout panel, or without it.
    PvpHubView& GetPvpHubView() const;
    Transform& GetPvpWindowContainer() const { return _pvpHubView->TabContainer(); }
    ILoadingWindowView& GetLoadingWindowView() const;
    WaitAndCaller& GetWaitAndCaller() const { return _pvpHubView->GetWaitAndCaller(); }
    Ref<PvpLoadoutView> GetPvpLoadoutView(bool withSpecialBullets) const {
        return _pvpHubView->GetPvpLoadoutView(withSpecialBullets);
    }
    const Ref<PvpLoadoutSpecialBulletsInventoryView>& GetSpecialBulletsInventoryView() const {
        return _pvpHubView->GetSpecialBulletsInventoryView();
    }
    RectTransform& GetBottomButtonsBar() const { return _pvpHubView->GetBottomButtonsBar(); }
    hub::SelectableTabButtonView& GetArenaStatsButtonView() const { return _pvpHubView->ArenaStatsButtonView(); }
    hub::SelectableTabButtonView& GetWeaponButtonView() const { return _pvpHubView->WeaponButtonView(); }
    hub::SelectableTabButtonView& GetGearButtonView() const { return _pvpHubView->GearButtonView(); }
    hub::SelectableTabButtonView& GetArenaChallengeButtonView() const {
        return _pvpHubView->ArenaChallengeButtonView();
    }
    hub::SelectableTabButtonView& GetWeeklyCompetitionButtonView() const {
        return _pvpHubView->WeeklyCompetitionButtonView();
    }
    BundleDownloadBattleButtonView& GetBundleDownloadView() const { return _pvpHubView->GetBundleDownloadView(); }
    BattleButtonView& GetBattleButtonView() const { return _pvpHubView->GetBattleButtonView(); }
    ArenaChallengeCommonBattleButtonView& GetArenaChallengeCommonBattleButtonView() const {
        return _pvpHubView->GetArenaChallengeCommonBattleButtonView();
    }
    ArenaChallengeStartFreeButtonView& GetArenaChallengeStartFreeButtonView() const {
        return _pvpHubView->GetArenaChallengeStartFreeButtonView();
    }
    ArenaChallengeStartWithCostButtonView& GetArenaChallengeStartWithCostButtonView() const {
        return _pvpHubView->GetArenaChallengeStartWithCostButtonView();
    }

private:
    Ref<PvpHubView> _pvpHubView;
    bool _isPvpLoadoutEnabled = false;
};

}  // namespace karvex::pvp
