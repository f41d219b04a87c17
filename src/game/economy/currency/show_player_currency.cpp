/*
 * Drives a number label towards the balance of one currency type. OnCreate finds the label and
 * hooks the top bar lock and the remote configuration; OnStart adds the profile's events and sets
 * the first number. Those events all end in UpdateUI, which reads ShownValue and starts a count.
 * One flag, switched by PlayAnimation and StopAnimation, decides whether the label follows at all.
 */
#include "game/economy/currency/show_player_currency.h"

#include "engine/scene/scene_object.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/home/top_bar_lock.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"

namespace karvex::economy {
namespace {

using store::CurrencyType;

constexpr float CountingTime = 3;

}  // namespace

KARVEX_COMPONENT(ShowPlayerCurrency);

void ShowPlayerCurrency::Describe(Fields& fields) {
    fields("currencyType", _currencyType);
    fields("currencyContainer", _currencyContainer);
}

// A counter made or told of a change while no game runs (a top bar built alone, the application ending) has no
// profile or interactor to read, and keeps what it shows.
void ShowPlayerCurrency::OnCreate() {
    if (App::IsValid()) App::InjectBattleTokensInteractor(*this);
    _animatedValue = GetComponent<ui::AnimatedNumericalText>();
    home::TopBarLock::Unlocked().Subscribe(this, &ShowPlayerCurrency::UpdateUI);
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &ShowPlayerCurrency::UpdateUI);
}

void ShowPlayerCurrency::OnEnable() {
    // Other currencies leave their container as it is, and so does a PvP counter that has no
    // interactor yet.
    if (_currencyType != CurrencyType::PVPCurrency || !_battleTokensInteractor) return;
    core::SetActive(_currencyContainer, _battleTokensInteractor->ShouldShow());
}

void ShowPlayerCurrency::OnStart() {
    profile::Profile& user = App::User();
    constexpr auto update = &ShowPlayerCurrency::UpdateUI;
    if (_currencyType == CurrencyType::SoftCurrency) user.SoftCurrencyChanged.Subscribe(this, update);
    if (_currencyType == CurrencyType::HardCurrency) user.HardCurrencyChanged.Subscribe(this, update);
    if (_currencyType == CurrencyType::PVPCurrency) user.PVPCurrencyChanged.Subscribe(this, update);
    // The first number appears at once instead of being counted to. A type without a shown value
    // leaves the label untouched.
    if (const auto value = ShownValue(); value && _animatedValue) _animatedValue->SetNonAnimatedValue(*value);
    user.UpdatedFromServer.Subscribe(this, update);
}

void ShowPlayerCurrency::PlayAnimation() {
    // Set before the update, which returns early while the flag is false. Under a locked top bar
    // the flag stays set, so the unlock event starts the count.
    _playAnimation = true;
    UpdateUI();
}

void ShowPlayerCurrency::StopAnimation(std::int64_t resetValue) {
    _playAnimation = false;
    // Zero is a real amount to show; -1 just stops the following. The number is shown as given,
    // without the multiplier that ShownValue applies to hard currency.
    if (resetValue >= 0 && _animatedValue) _animatedValue->SetNonAnimatedValue(resetValue);
}

void ShowPlayerCurrency::UpdateUI() {
    // The check for a running game has to come before ShownValue, which reads the profile through
    // App.
    if (!_playAnimation || home::TopBarLock::IsLocked() || !_animatedValue || !App::IsValid()) return;
    if (const auto value = ShownValue()) _animatedValue->SetValue(*value, CountingTime, 0, false);
}

bool ShowPlayerCurrency::FollowsBalance() const {
    if (!_playAnimation || home::TopBarLock::IsLocked() || !App::IsValid()) return false;
    const auto value = ShownValue();
    // Compares the goal, not the number on display: a label passing 80 on its way to 100 already
    // follows a balance of 100.
    return value && _animatedValue && _animatedValue->GoalValue() == *value;
}

std::optional<std::int64_t> ShowPlayerCurrency::ShownValue() const {
    const profile::Profile& user = App::User();
    switch (_currencyType) {
        case CurrencyType::SoftCurrency: return user.SoftCurrency();
        case CurrencyType::HardCurrency:
            // UpdateUI and FollowsBalance both get this multiplied amount, so the goal and the
            // balance are compared on the same scale.
            return App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{user.HardCurrency()});
        case CurrencyType::PVPCurrency: return user.PVPCurrency();
        default: return std::nullopt;
    }
}

}  // namespace karvex::economy
