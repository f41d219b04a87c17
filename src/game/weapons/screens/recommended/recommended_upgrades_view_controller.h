#pragma once

#include <memory>

#include "framework/ui/screens/view_controller.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::weapons {

/// Drives the popup that the mission panel shows for a weapon that falls short. The older popup's controller is this
/// base itself, whose dismissal only dismisses the popup; the offer's controller derives from it.
class RecommendedUpgradesViewController : public ui::ViewControllerOf<WeaponRecommendedPopup> {
public:
    explicit RecommendedUpgradesViewController(const Ref<WeaponRecommendedPopup>& popup) : ViewControllerOf(popup) {}

    WeaponRecommendedPopup& RecommendedPopup() const { return *View(); }
    void Show();
    void Dismiss(bool destroyOnDismiss = false) override;
};

/// Its gate of the configuration is `RecommendedWeaponPolicy::IsNewPopupAllowed`.
struct RecommendedUpgradesFactory {
    /// That of the offer of a fully upgraded weapon where it is allowed and fits, or else that of the plain list.
    static std::shared_ptr<RecommendedUpgradesViewController> CreateRecommendedUpgradesViewController(
        IMissionStarter& missions, ui::ScreenViewPresenter& presenter);
};

}  // namespace karvex::weapons
