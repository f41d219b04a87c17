#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "game/menus/shell/dependent.h"
#include "game/store/currency.h"

namespace karvex::offers {
class BattleTokensInteractor;
}

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex::economy {

/// Keeps the counting label beside it at the player's soft, hard or PvP currency, except while the top bar is locked.
/// The application hands it the rules of the PvP currency as it is created; its container shows them when enabled.
/// Its subscriptions (the lock, the remote configuration, the profile's events) end with it, as a tracked component's
/// do, so its destruction has nothing to unsubscribe by hand.
class ShowPlayerCurrency : public Component, public menus::IDependent<offers::BattleTokensInteractor> {
public:
    void Describe(Fields& fields) override;

    offers::BattleTokensInteractor* BattleTokensInteractor() const { return _battleTokensInteractor; }
    void SetBattleTokensInteractor(offers::BattleTokensInteractor* interactor) { _battleTokensInteractor = interactor; }
    void Inject(offers::BattleTokensInteractor& interactor) override { SetBattleTokensInteractor(&interactor); }
    offers::BattleTokensInteractor* GetDependency() const override { return _battleTokensInteractor; }

    /// Counts to the balance, and follows it again.
    void PlayAnimation();
    /// Stops following the balance; shows `resetValue` at once unless that is negative.
    void StopAnimation(std::int64_t resetValue);
    void UpdateUI();
    /// Whether the label already shows the balance, or counts towards it: a gain it followed needs no second count.
    bool FollowsBalance() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    std::optional<std::int64_t> ShownValue() const;

    store::CurrencyType _currencyType = store::CurrencyType::SoftCurrency;
    Ref<SceneObject> _currencyContainer;
    Ref<ui::AnimatedNumericalText> _animatedValue;
    bool _playAnimation = true;
    offers::BattleTokensInteractor* _battleTokensInteractor = nullptr;
};

}  // namespace karvex::economy
