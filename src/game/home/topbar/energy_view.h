#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "base/signal.h"
#include "base/time_span.h"
#include "base/tracked.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace karvex

namespace karvex::economy {
class EnergyBuyPopupController;
class IEnergy;
}  // namespace karvex::economy

namespace karvex::subscriptions {
class MultiplayerSubscriptionPopup;
class SubscriptionInteractor;
class SubscriptionPopup;
}  // namespace karvex::subscriptions

namespace karvex::ui {
class PopupFactory;
class WindowView;
struct ScreenViewControllerInput;
}  // namespace karvex::ui

namespace karvex::home {

/// The top bar's remote settings.
struct TopBarConfig : remoteconfig::ClientConfig<TopBarConfig, "TopBarConfig"> {
    /// When false, the energy button may offer the subscription again at each visit.
    bool ShowSubsPopupOncePerSession = true;
    /// From this many offers on, the energy button makes none; 0 or less is no limit.
    std::int32_t SubsPopupLifetimeLimit = -1;

    void Describe(Fields& fields);
};

/// The player's score in the arena or the tournament, beside that mode's energy.
class PointsView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(const economy::IEnergy& newEnergy);
    /// Throw for a type without a score.
    static std::int64_t ScoreTypeFromEnergy(const std::string& energyType);
    static std::string GetLocalizationForEnergy(const std::string& energyType);

private:
    Ref<Label> _energyPoints;
    /// {0} the energy's colour in six hexadecimal digits, {1} the score, {2} the mode's name.
    std::string _pointsLabelFormat = "<color=#{0}>{1}</color> {2}";
};

/// The energy of the current game mode: what is left of it, or the time to the next charge once it is empty.
class EnergyView : public Component {
public:
    Signal<> OnEnergyViewClicked;

    void Describe(Fields& fields) override;

    void ChangeEnergy(const std::string& newEnergy);
    void ChangeTopBar(economy::IEnergy& newEnergy);
    void UpdateEnergyLabel(economy::IEnergy& energyToShow);
    void UpdateEnergyTimer(TimeSpan time);
    void ShowEnergyDeltaAnimation(int deltaValue);

private:
    economy::IEnergy* CachedEnergy() const;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnClickBuyMoreEnergyButton();
    void OnEnergyTypeChanged(const std::string& oldType, const std::string& newType) { ChangeEnergy(newType); }
    void StatusOnEnergyChanged(int oldValue, int newValue);
    void StatusOnEnergyRechargeTimeChanged(TimeSpan time) { UpdateEnergyTimer(time); }
    void Unfollow();
    void SetBorderColor(Color color);

    /// The border's gradient is drawn by its image: the far end takes the energy's colour.
    Ref<Image> _borderGradient;
    Ref<Image> _energyIconImage;
    Ref<Label> _energyText;
    Ref<Label> _deltaEnergyText;
    Color _separatorColor = Color::White;
    Color _maximumEnergyColor{0.6F, 0.65F, 0.72F};
    std::string _energyLabelFormat = "<color=#{0}>{1}</color>/<color=#{2}>{3}</color>";
    std::string _rechargeTimerFormat = "<color=#{0}>{1}</color>";
    float _changeEnergyAnimationDuration = 0.5F;
    float _deltaEnergyAnimationDuration = 0.5F;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Button> _buyMoreEnergyButton;
    Ref<PointsView> _pointsView;

    /// Its owner is the energy service; the type says which one it is.
    economy::IEnergy* _cachedEnergy = nullptr;
    std::string _cachedEnergyType;
    Sequence _energyChangeSequence;
    Sequence _energyDeltaSequence;
    float _deltaRestHeight = 0;
};

/// Decides what a tap on the energy opens: the subscription that gives more of it, or the refill.
class TopBarEnergyViewController : public Tracked {
public:
    TopBarEnergyViewController(const ui::ScreenViewControllerInput& input,
                               Ref<subscriptions::SubscriptionPopup> singlePlayerSubscriptionPopup,
                               Ref<subscriptions::MultiplayerSubscriptionPopup> multiplayerSubscriptionPopup,
                               Ref<EnergyView> energyView);
    ~TopBarEnergyViewController() override;

    void OnPresent();
    void OnDismiss();
    void EnergyViewClicked();
    bool CanDisplaySubscriptionPopup() const;
    bool CanDisplayBuyEnergyPopup() const;
    void ShowSubscriptionPopup();
    void ShowEnergyBuyPopup();
    void SetEnergyType(const std::string& energyTypeValue);
    bool HasReachedLifetimeLimit() const;
    bool HasSubscriptionBeenDisplayedForCurrentGameMode() const;
    static void ResetSubscriptionPopupTriggered();

private:
    void OnEnergyTypeChanged(const std::string& oldType, const std::string& currentEnergyType);
    economy::IEnergy* Energy() const;
    Ref<subscriptions::SubscriptionPopup> GetSubscriptionPopup() const;
    void OnSubscriptionPopupDismissed(ui::WindowView& popup);
    void UnsubscribeSubscriptionPopup();

    Ref<subscriptions::SubscriptionPopup> _singlePlayerSubscriptionPopup;
    Ref<subscriptions::MultiplayerSubscriptionPopup> _multiplayerSubscriptionPopup;
    /// A part of the top bar's window, which may be destroyed before this controller's dismissal as the scene closes.
    Ref<EnergyView> _energyView;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    /// The energy itself is asked of the service by this type at each use rather than kept: the service may have
    /// replaced its energies since, and a kept one would point at a freed object.
    std::string _energyType;
    /// The subscription's interactor as a component, which a `Ref` lets go of when the application is made again.
    Ref<subscriptions::SubscriptionInteractor> _subscriptionInteractor;
    /// The one shown from the energy button, while it shows; none before the first.
    Ref<subscriptions::SubscriptionPopup> _currentSubscriptionPopup;
    /// A second presentation without a dismissal between would subscribe the handlers twice, and one tap would then
    /// open two popups.
    bool _isPresented = false;
};

}  // namespace karvex::home
