#pragma once

#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex {
class Button;
class Label;
class ProgressBar;
class RectTransform;
}  // namespace karvex

namespace karvex::offers {

/// The piggy bank's small side card: the gems it holds and how full it is. On the won screen it counts in the gems of
/// the mission just won, or shows them rejected by a full bank; a tap opens the popup.
class NewPiggyBankMiniCard : public ui::WindowView, public menus::MiniCardView {
public:
    void Describe(Fields& fields) override;

    bool ShouldShowMiniCardUi() const override;
    void SetupMiniCard(float height, bool keepShowingWhenFull) override;
    void UpdateVisibility() override;
    int GetMiniCardHeight() const override;

    void OnClick();

protected:
    void OnCreate() override;
    void OnLateEnable() override;
    void OnDisable() override;

private:
    void Refresh(bool animate);
    void OnStoredAmountChanged(int oldAmount, int newAmount);
    void OnDepositAlreadyFull(int lostAmount);

    Ref<RectTransform> _uiContainer;
    Ref<ui::AnimatedNumericalText> _gemCount;
    Ref<ProgressBar> _fill;
    Ref<SceneObject> _fullTag;
    Ref<Label> _rejected;
    std::string _location = "Menus";
    /// On the won screen: the gems of the win are counted in as it shows.
    bool _triggerAnimationOnShow = false;
    float _countSeconds = 1.2F;
    int _shownAmount = -1;
};

}  // namespace karvex::offers
