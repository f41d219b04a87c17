#pragma once

#include <memory>

#include "framework/ui/screens/view_controller.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::weapons {

/// Drives the popup that the mission panel shows for a weapon that falls short.
class RecommendedUpgradesViewController : public ui::ViewControllerOf<WeaponRecommendedPopup> {
public:
    explicit RecommendedUpgradesViewController(const Ref<WeaponRecommendedPopup>& popup) : ViewControllerOf(popup) {}

    WeaponRecommendedPopup& RecommendedPopup() const { return *View(); }
    virtual void Show();
};

/// That of the older popup, which lists what is missing; its dismissal only dismisses the popup.
class WeaponInfoRecommendedViewController final : public RecommendedUpgradesViewController {
public:
    explicit WeaponInfoRecommendedViewController(ui::PopupFactory& popupFactory);

    void Dismiss(bool destroyOnDismiss = false) override;
};

struct RecommendedUpgradesFactory {
    /// Whether the game server's configuration lets the offer appear where the player has got to in the campaign.
    static bool IsNewPopupAllowed();
    /// That of the offer of a fully upgraded weapon where it is allowed and fits, or else that of the older popup.
    static std::shared_ptr<RecommendedUpgradesViewController> CreateRecommendedUpgradesViewController(
        ui::PopupFactory& popupFactory, IMissionStarter& missions, ui::ScreenViewPresenter& viewPresenter);
};

}  // namespace karvex::weapons
