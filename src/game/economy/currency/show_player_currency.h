#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/component.h"
#include "game/store/currency.h"

namespace karvex::ui {
class AnimatedNumericalText;
}

namespace karvex::economy {

/// Keeps the counting label beside it at the player's soft, hard or PvP currency, except while the top bar is locked.
class ShowPlayerCurrency : public Component {
public:
    void Describe(Fields& fields) override;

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
};

}  // namespace karvex::economy
