#pragma once

#include <functional>
#include <vector>

#include "base/ref.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Label;
class Sprite;
}  // namespace karvex

namespace karvex::ui {
class AnimatedNumericalText;
class UIDistribute;
class UITab;
}  // namespace karvex::ui

namespace karvex::bundles {
class BundleTextureSetter;
}

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::pvp {

/// A tab of the older arena window: its content is filled once from the server, then shown and hidden.
class IArenaTabViewPresenter {
public:
    virtual ~IArenaTabViewPresenter() = default;
    virtual bool IsFilled() const = 0;
    virtual void FillTabView(std::function<void(bool success)> callback) = 0;
    virtual void ShowTabView() = 0;
    virtual void HideTabView() = 0;
    virtual void ResetFill() = 0;
};

/// The older PvP arena window: four tabs (league, global ranking, squads ranking, arena challenge), the start-match
/// button with its energy cost, the selected weapon's power and the gear rating, and the temporary boosts' slots.
class MultiplayerArenaWindow : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    /// The weapon area: the selected weapon's picture and power, the gear rating, and the boost slots for a dezive.
    void UpdateUi();
    void SetSelectedTab(ui::UITab& tab);
    void SelectLeagueTab();
    void SelectGlobalRankingTab();
    void SelectClansRankingTab();
    void SelectChallengeTab();
    void DisableTabs();
    void SetEnergyCost(int cost);
    /// The start-match button's `IsStartMissionButtonEnabled`, set only.
    void SetIsStartMissionButtonEnabled(bool enabled);
    void SetClanTabEnabled(bool isEnabled);
    /// Fills the slots in order with the boosts still running by the trusted clock; a missing or spent boost leaves its
    /// slot empty. While the clock is not validated a boost counts as running.
    void SetCurrentTemporaryBoosts(const std::vector<Ref<gear::TemporaryBoostData>>& boosts);
    void SetTemporaryBoosItemsEnabled(bool enable);
    void SetTemporaryBoostItemsAction(std::function<void()> action);
    void SetTemporaryBoostParentActive(bool active);
    void SetButtonCallbacks(std::function<void()> onJoinClanButtonClicked);

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnLateEnable() override;
    void OnJoinClan();
    void OnSelectedWeaponChanged(Ref<weapons::WeaponData>, Ref<weapons::WeaponData>) { UpdateUi(); }

    // No buy-energy popup is held here: a popup is made by the screen's popup factory in the popup layer when first
    // asked for, and a reference in the window's template can only name an object of that template. The arena's logic
    // takes it from the factory when energy is short.
    /// Every button of the tab bar.
    std::vector<Ref<ui::UITab>> _btnTabs;
    Ref<ui::UITab> _tabRanking;
    Ref<ui::UITab> _tabClanRanking;
    Ref<ui::UITab> _tabLeagues;
    Ref<ui::UITab> _tabChallenge;
    Ref<Button> _startMissionButton;
    Ref<ui::AnimatedNumericalText> _labelPvpEnergyCost;
    Ref<SceneObject> _spriteLineSelector;
    Ref<ui::UIDistribute> _uiDistribute;
    Ref<Label> _gearRatingLabel;
    Ref<Label> _weaponPowerLabel;
    Ref<SceneObject> _hasWeaponGroup;
    Ref<SceneObject> _noWeaponGroup;
    Ref<bundles::BundleTextureSetter> _weaponImg;
    Ref<Button> _joinClanButton;
    std::function<void()> _joinClanButtonClicked;
    Ref<SceneObject> _modParent;
    Ref<SceneObject> _boostParent;
    bool _subscribed = false;
};

}  // namespace karvex::pvp
