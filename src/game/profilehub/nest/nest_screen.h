#pragma once

#include <functional>
#include <memory>

#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex::clans {
class ClanRankController;
}

namespace karvex::home {
class TopBarView;
}

namespace karvex::profilehub {

class NameChangeViewController;

/// Dezive's Nest (`MenusScreen::DezivesNest`): the profile hub's window, the ways from its cards to other screens, the
/// name-change dialog, and no top bar while an overlay covers the hub.
class DezivesNestViewController final : public menus::MenuScreenViewController {
public:
    explicit DezivesNestViewController(const ui::ScreenViewControllerInput& input);
    ~DezivesNestViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

    /// Shows that tab and runs the callback on it.
    void SetTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> executeOnTab = {});
    /// With `hideNestOnOverlayHide`, closing the overlay also leaves the Nest.
    void SetOverlay(DezivesNestOverlayViewTypes type, bool hideNestOnOverlayHide);
    DezivesNestButtonCallbacks BuildCallbacksStruct();

    DezivesNestView& View() const { return *_dezivesNestView; }

private:
    void OnTabChanged(DezivesNestTabView& activeTab);
    void LogRedirect(menus::MenusScreen target);
    void OnSquadClicked();
    void OnTotalPowerScoreClicked();
    void OnLegendaryTrophiesClicked();
    void OnPatternBuyClicked();
    void OnDecalBuyClicked();
    /// The gear store's patterns screen, on its decals' tab or its patterns'.
    void OpenBoostStore(bool decals);
    void OnGearCheckClicked(gear::GearSlot slot, Ref<gear::GearData> item);
    void OnGoToArsenalClicked(Ref<weapons::WeaponData> weapon);
    void OnWeaponUpgradeClicked();
    void OnChangeNameClicked();
    void OnOverlayShow();
    void OnOverlayHide();

    Ref<ui::ScreenViewPresenter> _presenter;
    Ref<home::TopBarView> _topBarView;
    std::unique_ptr<DezivesNestAnalytics> _analytics;
    Ref<DezivesNestView> _dezivesNestView;
    std::unique_ptr<NameChangeViewController> _nameChangeViewController;
    Ref<clans::ClanRankController> _pvpRankController;
    Ref<clans::ClanRankController> _zivazAruRankController;
    bool _hideNestOnOverlayHide = false;
};

}  // namespace karvex::profilehub
