#pragma once

#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::ui {
class LoadingPopupRevamped;
}

namespace karvex::offers {

class NewPiggyBankInteractor;

/// The piggy bank: the gems held, how far the bank is from opening, its time left when full, and its price; then,
/// once bought, the opening, which ends with the top bar counting the gems in.
class NewPiggyBankPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// After a purchase elsewhere: only the opening.
    void ShowPopupAndOpenAnimation(int amount);
    void ShowFromHomeScreenCard();
    void SetLocation(std::string location) { _location = std::move(location); }

    void OnOpenPressed();
    void OnClosePressed();
    void OnLoseDiamondsPressed();
    void OnCloseOpenAnimationPressed();

protected:
    void OnLateEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    static NewPiggyBankInteractor& Interactor();
    void UpdateUi(bool showSecondPopup);
    void ShowOpenAnimation(int amount);
    void OnBroke(int amount);
    void OnChanged();
    void ShowNoConnection();
    Routine WatchLoading(int attempt);
    void EndAttempt();

    Ref<SceneObject> _popupContainer;
    Ref<SceneObject> _regularContent;
    Ref<SceneObject> _noThanksContent;
    Ref<SceneObject> _expiresContainer;
    Ref<SceneObject> _openAnimationContainer;
    Ref<SceneObject> _prizeContainer;
    Ref<SceneObject> _openButton;
    Ref<SceneObject> _closeButton;
    Ref<SceneObject> _loseButton;
    Ref<SceneObject> _okButton;
    Ref<Label> _gemCountLabel;
    Ref<Label> _titleLabel;
    Ref<Label> _descriptionLabel;
    Ref<Label> _timeLeftLabel;
    Ref<Label> _openNowLabel;
    Ref<Label> _priceLabel;
    Ref<Label> _prizeLabel;
    Ref<Label> _tapLabel;
    float _openAnimationExplosionDelay = 0.6F;
    std::string _location = "Menus";

    bool _shouldOnlyShowOpeningAnimation = false;
    int _openingAnimationAmount = 0;
    bool _lastUpdateWasLastChance = false;
    /// The gems of the opening on display.
    int _openingAmount = 0;
    /// Counts the presses of Open: an answer or a watchdog of an earlier one finds another number and does nothing.
    int _attempt = 0;
    bool _isWaiting = false;
    Ref<ui::LoadingPopupRevamped> _loading;
};

}  // namespace karvex::offers
