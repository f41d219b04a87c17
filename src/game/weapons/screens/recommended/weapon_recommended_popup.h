#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Label;
class Panel;
}  // namespace karvex

namespace karvex::weapons {

/// The panel that starts the selected mission. The popups reach it through this: the panel's header includes theirs,
/// so theirs cannot include it back.
class IMissionStarter {
public:
    virtual ~IMissionStarter() = default;

    virtual void StartMission() = 0;
    /// Checks the energy and the weapon first.
    virtual void TryStartMission() = 0;
    /// A popup's "start anyway": the screen that asked for the popup may start its own mission instead.
    virtual void CheckStartMission() { StartMission(); }
};

/// The base of the popups that tell the player that the selected weapon falls short of the selected mission.
class WeaponRecommendedPopup : public ui::PopupView {
public:
    /// Runs once, when the player equips the weapon that the popup suggests.
    std::function<void()> OnSuggestedWeaponEquipped;

    /// Whether equipping that weapon goes on to start the mission.
    virtual void SetStartMissionOnDismiss(bool startMission) = 0;
};

/// Lists what is missing, and leads to the upgrades, to the arsenal or to a better weapon that the player owns. The
/// menus, the arsenal and the dialog are reached through the presenter, as a popup made from a template cannot point
/// at them.
class WeaponInfoRecommendedPopup final : public WeaponRecommendedPopup {
public:
    /// All are asked, and any of them can keep "start anyway" from starting. The first, made with the popup, lets it.
    /// A function has no equality to find one by, so a handler is taken off by giving the list anew.
    std::vector<std::function<bool()>> OnPressedStartAnywayCallback;

    void Describe(Fields& fields) override;
    void SetMissions(const Ref<IMissionStarter>& missions) { _missions = missions; }
    void SetStartMissionOnDismiss(bool startMission) override { _startMissionOnDismiss = startMission; }
    void UpdateUI();

    /// No upgrade would make the selected weapon do.
    static bool WeaponNotEnough();
    static bool WeaponCategoryRequired();
    /// The strongest owned weapon that would do, when the selected one is of the wrong category.
    static Ref<WeaponData> WeaponCategoryRequiredHasWeapon();
    /// Reports the way to the arsenal, and nothing else: for a button whose own behaviour opens the arsenal.
    void SendArsenalEvent();

private:
    void OnCreate() override;
    void OnEnable() override;
    Routine ExplainBetterWeaponNeeded();
    void OnPressedUpgrade();
    void OnPressedArsenal();
    void OnEquipWeapon();
    void OnPressedStartAnyway();
    void UpdateOneLineButtons();
    void UpdateLegacyButtons();

    Ref<SceneObject> _popupRoot;
    Ref<Transform> _buttonsRoot;
    /// Kept just above the popup's own panel, when the popup has one.
    Ref<Panel> _recomendedScrollViewPanel;
    /// The variant for required upgrades.
    bool _required = false;
    /// The description with its icon and the start button, in place of the older arrangement of the buttons alone.
    bool _isOneLine = false;
    Ref<Label> _titleLabel;
    Ref<Label> _labelDescription;
    Ref<SceneObject> _spriteWarning;
    Ref<SceneObject> _spriteError;
    Ref<SceneObject> _upgradesButton;
    Ref<SceneObject> _arsenalButton;
    Ref<SceneObject> _arsenalButtonLeft;
    Ref<SceneObject> _equipButton;
    Ref<Label> _equipButtonLabel;
    Ref<SceneObject> _startMissionButton;
    std::string _dialogPopupText;
    /// Explains instead that the city's missions do not take the selected weapon's tier.
    std::string _tierDialogPopupText;

    Ref<IMissionStarter> _missions;
    Ref<WeaponData> _suggestedWeapon;
    bool _startMissionOnDismiss = true;
    core::TagLogger Logger{"old-recommended-popup"};
};

/// Names the tier of rifle that an event requires, and leads to the weakest such rifle. It reaches the arsenal and the
/// menu shell through its presenter, whose factory makes the arsenal's window on demand, rather than holding either.
class WeaponInfoEventRequiredPopup final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    void Setup(int requiredTier);
    /// Reports the way to the arsenal, and nothing else.
    static void SendArsenalEvent();

private:
    void OnPressedArsenal();

    Ref<Label> _tierIcon;
    Ref<Label> _tierDescription;
    int _requiredTier = 1;
};

}  // namespace karvex::weapons
