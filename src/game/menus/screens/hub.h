#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::core {
class ItemData;
}

namespace karvex::profilehub {
class ProfilePlayerInfoView;
}

namespace karvex::store {
class Order;
}

namespace karvex::menus {

/// The buttons around the player's rifle, with badges for what has arrived and what is on sale.
class Hub : public ui::WindowView {
public:
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    /// What the five buttons do. Packages and gear stay hidden while they have nothing to do.
    void Init(Action onPackagesButtonPressed, Action onGearStoreButtonPressed, Action onUpgradesButtonPressed,
              Action onArsenalButtonPressed, Action onMissionsButtonPressed);
    /// A gear upgrade's delivery waits to be thanked for. A screen that delivers the upgrade itself clears it.
    bool ShouldShowThanks() const { return _shouldShowThanks; }
    void SetShouldShowThanks(bool shouldShowThanks) { _shouldShowThanks = shouldShowThanks; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    static bool ShouldShowGearStore();
    void OnApplicationPause(bool paused) override;
    void OnItemUpgradeChanged(core::ItemData& item, const std::string& part, int oldValue, int newValue);
    void OnOrderUpdated(store::Order& order, bool delivered);
    void ShowSelectedWeapon();
    void ShowSelectedWeaponInfo();
    void UpdateUI();
    void UpdateArrivals();
    void UpdateDiscount();
    void ThankForDelivery();
    /// The player's own card: his name, squad, level and flag, and his selected weapon.
    void ShowPlayerInfo();

    // The rifle viewer, the information panel and the thank-you popup are not fields set on the window: a template's
    // references reach only into its own objects, and these three are other templates, which the presenter's
    // factories make on first use for every screen. Each is asked of the scene (`RifleView::OfScene`) or of the
    // factories when it is used. No distributor is kept for the buttons: our row lays out its shown children again as
    // soon as one is shown or hidden, so there is nothing to tell to reposition.
    Ref<SceneObject> _upgradesArrivedCurrentWeapon;
    Ref<SceneObject> _upgradesArrivedArsenal;
    Ref<SceneObject> _arsenalDiscount;
    /// Always hidden here; a layout may leave it out.
    Ref<SceneObject> _arsenalBlowout;
    std::vector<Ref<Label>> _arsenalDiscountLabels;
    std::string _discountText;
    Ref<Button> _packagesButton;
    Ref<Button> _gearStoreButton;
    Ref<Button> _upgradesButton;
    Ref<Button> _arsenalButton;
    Ref<Button> _missionsButton;
    Ref<SceneObject> _btnGearStore;
    /// Optional: a layout without the player's card shows the rest. A tap on its weapon opens the arsenal. The card is
    /// the player info panel, which no other screen hosts and whose host is left to the game: the hub, which already
    /// leads to the arsenal, holds it.
    Ref<profilehub::ProfilePlayerInfoView> _playerInfo;
    /// Of the last gear upgrade that was delivered and not yet thanked for: its title, which is all the thanks read of
    /// the order, kept rather than the order itself, which the store lets go of once it is delivered.
    std::optional<std::string> _deliveredTitle;

    Action _packagesButtonPressed;
    Action _gearStoreButtonPressed;
    Action _upgradesButtonPressed;
    Action _arsenalButtonPressed;
    Action _missionsButtonPressed;

    core::TagLogger _logger;
    bool _shouldShowThanks = false;
};

}  // namespace karvex::menus
