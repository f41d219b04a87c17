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
    void Show();
};

/// That of the older popup, which lists what is missing; its dismissal only dismisses the popup.
class WeaponInfoRecommendedViewController final : public RecommendedUpgradesViewController {
public:
    explicit WeaponInfoRecommendedViewController(ui::PopupFactory& popupFactory);

    void Dismiss(bool destroyOnDismiss = false) override;
};

/// Its gate of the configuration is `RecommendedWeaponPolicy::IsNewPopupAllowed`.
struct RecommendedUpgradesFactory {
    /// That of the offer of a fully upgraded weapon where it is allowed and fits, or else that of the older popup.
    static std::shared_ptr<RecommendedUpgradesViewController> CreateRecommendedUpgradesViewController(
        ui::PopupFactory& popupFactory, IMissionStarter& missions, ui::ScreenViewPresenter& viewPresenter);
};

}  // namespace karvex::weapons
