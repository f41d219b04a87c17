/*
 * Hands out views that already stand in the hub's template; nothing here creates one.
 * PvpViewFactory keeps a Ref to each view it gives out, and PvpViewContainer supplies the parent
 * transform for the tab views. Getters that return a plain reference dereference their Ref without
 * a test, while those that return a Ref pass on a field that may be empty, so their callers must
 * test it. The loadout flag has to be set before the hub view is fetched, because that getter lays
 * the hub out by it.
 */
#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex {
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::pvp {

// LoadingWindowView is only declared here, so the compiler cannot yet see that it implements
// ILoadingWindowView. GetLoadingWindowView is therefore defined in the source file, where the
// class is complete.
class ILoadingWindowView;
class LoadingWindowView;
class PvpLoadoutSpecialBulletsInventoryView;
class PvpLoadoutView;
class WaitAndCaller;
namespace hub {
class ButtonHighlightView;
class SelectableTabButtonView;
}  // namespace hub

/// The transform under which the hub's tab views are placed.
class PvpViewContainer : public Component {
public:
    void Describe(Fields& fields) override;
    /// The container's, not this object's own: the tab views go under it. Hides the component's own transform for
    /// callers that hold a container.
    Transform& GetTransform() const;

private:
    // GetTransform dereferences this without a test, so it is described as required.
    Ref<Transform> _container;
};

/// Hands out the hub's views, those of its bottom bar among them; its references are set in the hub's template. The
/// screen tells it at each build whether the loadout panel stands beside the hub.
class PvpViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    // Only stores the flag. The layout follows at the next GetPvpHubView call, so a change made
    // after that call has no effect on the hub until the view is fetched again.
    void SetIsPvpLoadoutEnabled(bool isPvpLoadoutEnabled) { _isPvpLoadoutEnabled = isPvpLoadoutEnabled; }
    bool IsPvpLoadoutEnabled() const { return _isPvpLoadoutEnabled; }

    /// Also lays the hub out for the loadout panel, or without it.
    PvpHubView& GetPvpHubView() const;
    Transform& GetPvpWindowContainer() const { return _pvpViewContainer->GetTransform(); }
    ILoadingWindowView& GetLoadingWindowView() const;
    WaitAndCaller& GetWaitAndCaller() const { return *_waitAndCaller; }
    // Neither loadout view stands in for the other: with true and no special-bullets view in the
    // template, the result is an empty Ref even when the plain view is set.
    Ref<PvpLoadoutView> GetPvpLoadoutView(bool withSpecialBullets) const {
        return withSpecialBullets ? _pvpLoadoutWithSpecialBulletsView : _pvpLoadoutView;
    }
    const Ref<PvpLoadoutSpecialBulletsInventoryView>& GetSpecialBulletsInventoryView() const {
        return _specialBulletsInventoryView;
    }
    RectTransform& GetBottomButtonsBar() const { return *_bottomButtonsBar; }
    hub::SelectableTabButtonView& GetArenaStatsButtonView() const { return *_arenaStatsButtonView; }
    hub::SelectableTabButtonView& GetWeaponButtonView() const { return *_weaponButtonView; }
    hub::SelectableTabButtonView& GetGearButtonView() const { return *_gearButtonView; }
    hub::SelectableTabButtonView& GetArenaChallengeButtonView() const { return *_arenaChallengeButtonView; }
    hub::SelectableTabButtonView& GetWeeklyCompetitionButtonView() const { return *_weeklyCompetitionButtonView; }
    BundleDownloadBattleButtonView& GetBundleDownloadView() const { return *_bundleDownloadBattleButtonView; }
    BattleButtonView& GetBattleButtonView() const { return *_battleButtonView; }
    ArenaChallengeCommonBattleButtonView& GetArenaChallengeCommonBattleButtonView() const {
        return *_arenaChallengeCommonBattleButtonView;
    }
    ArenaChallengeStartFreeButtonView& GetArenaChallengeStartFreeButtonView() const {
        return *_arenaChallengeStartFreeButtonView;
    }
    ArenaChallengeStartWithCostButtonView& GetArenaChallengeStartWithCostButtonView() const {
        return *_arenaChallengeStartWithCostButtonView;
    }
    // The highlights are optional in the template, so these getters return the Ref itself rather
    // than dereference it.
    const Ref<hub::ButtonHighlightView>& GetGearButtonHighlightView() const { return _gearButtonHighlightView; }
    const Ref<hub::ButtonHighlightView>& GetWeeklyCompetitionButtonHighlightView() const {
        return _weeklyCompetitionButtonHighlightView;
    }
    const Ref<hub::ButtonHighlightView>& GetArenaChallengeButtonHighlightView() const {
        return _arenaChallengeButtonHighlightView;
    }

private:
    Ref<PvpHubView> _pvpHubView;
    Ref<PvpViewContainer> _pvpViewContainer;
    Ref<PvpLoadoutView> _pvpLoadoutView;
    Ref<PvpLoadoutView> _pvpLoadoutWithSpecialBulletsView;
    Ref<PvpLoadoutSpecialBulletsInventoryView> _specialBulletsInventoryView;
    Ref<LoadingWindowView> _loadingWindowView;
    Ref<WaitAndCaller> _waitAndCaller;
    Ref<RectTransform> _bottomButtonsBar;
    Ref<hub::SelectableTabButtonView> _arenaStatsButtonView;
    Ref<hub::SelectableTabButtonView> _weaponButtonView;
    Ref<hub::SelectableTabButtonView> _gearButtonView;
    Ref<hub::SelectableTabButtonView> _arenaChallengeButtonView;
    Ref<hub::SelectableTabButtonView> _weeklyCompetitionButtonView;
    Ref<BundleDownloadBattleButtonView> _bundleDownloadBattleButtonView;
    Ref<BattleButtonView> _battleButtonView;
    Ref<ArenaChallengeCommonBattleButtonView> _arenaChallengeCommonBattleButtonView;
    Ref<ArenaChallengeStartFreeButtonView> _arenaChallengeStartFreeButtonView;
    Ref<ArenaChallengeStartWithCostButtonView> _arenaChallengeStartWithCostButtonView;
    Ref<hub::ButtonHighlightView> _gearButtonHighlightView;
    Ref<hub::ButtonHighlightView> _weeklyCompetitionButtonHighlightView;
    Ref<hub::ButtonHighlightView> _arenaChallengeButtonHighlightView;
    // Also a described field, so the template can give a starting value; SetIsPvpLoadoutEnabled
    // overwrites it.
    bool _isPvpLoadoutEnabled = false;
};

}  // namespace karvex::pvp
