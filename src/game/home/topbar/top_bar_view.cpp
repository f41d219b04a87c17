/*
 * Runs the top bar's window: passes on its buttons' clicks, shows and hides them in groups, fades
 * the bar out, and plays the bursts and counters for granted currencies. PlayCurrenciesAnimations
 * expects the grant to be in the profile already, since it gets each counter's starting value by
 * subtracting the grant from the balance. With a delay it goes through PlayAfter, which calls it
 * again once the time has passed. The bursts of one call share _playSfx, so that only the first is
 * played with sound.
 */
#include "game/home/topbar/top_bar_view.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "game/app/app.h"
#include "game/chat/ui/chat_badge.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/show_player_currency.h"
#include "game/graphics/effects/sinking_particles_animator.h"
#include "game/home/top_bar_lock.h"
#include "game/home/topbar/currency_balance.h"
#include "game/home/topbar/energy_view.h"
#include "game/home/topbar/profile_button.h"
#include "game/home/topbar/top_bar_currency.h"
#include "game/home/topbar/top_bar_video_currency.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/level/hud/hint_display.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"

namespace karvex::home {

KARVEX_COMPONENT(TopBarView);

// The lock is kept by TopBarLock and not by the window; these three methods only forward to it.
bool TopBarView::Locked() {
    return TopBarLock::IsLocked();
}

void TopBarView::SetLocked(bool locked) {
    TopBarLock::SetLocked(locked);
}

Signal<>& TopBarView::Unlocked() {
    return TopBarLock::Unlocked();
}

void TopBarView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("topBarCanvas", _topBarCanvas);
    fields.Required("backButton", _backButton);
    fields.Required("optionsButton", _optionsButton);
    fields.Required("profileButtonView", _profileButtonView);
    fields.Required("energyView", _energyView);
    fields.Required("topBarCurrencyView", _topBarCurrencyView);
    fields.Required("currencyBalanceView", _currencyBalanceView);
    fields.Required("storeButton", _storeButton);
    fields.Required("chatButton", _chatButton);
    fields("chatNotificationCounter", _chatNotificationCounter);
    fields.Required("mainMenuButton", _mainMenuButton);
    fields.Required("hamburgerButton", _hamburgerButton);
    fields("inboxNotificationCounterView", _inboxNotificationCounterView);
    fields.Required("dropDownMoreCurrencies", _dropDownMoreCurrencies);
    // Read without Required, like the notification counters and the hints;
    // TopBarVideoCurrencyViewController accepts a missing view.
    fields("videoCurrencyView", _videoCurrencyView);
    fields.Required("gemsParticles", _gemsParticles);
    fields.Required("coinsParticles", _coinsParticles);
    fields.Required("tokenParticles", _tokenParticles);
    fields.Required("softCurrencyUI", _softCurrencyUI);
    fields.Required("hardCurrencyUI", _hardCurrencyUI);
    fields.Required("pvpCurrencyUI", _pvpCurrencyUI);
    fields("backButtonHint", _backButtonHint);
    fields("dezivesNestHint", _dezivesNestHint);
    fields("energyViewHint", _energyViewHint);
}

void TopBarView::OnStart() {
    profile::Profile& user = App::User();
    // The profile belongs to the app and not to this window, so OnDestroy has to drop this
    // subscription.
    user.SelectedWeaponChanged.Subscribe(this, &TopBarView::OnWeaponSelected);
    _profileButtonView->OnProfileClicked.Subscribe(this, [this] { OnProfileClick(); });
    _storeButton->Clicked.Subscribe(this, [this] { OnStoreClick(); });
    _optionsButton->Clicked.Subscribe(this, [this] { OnOptionsClick(); });
    _backButton->Clicked.Subscribe(this, [this] { OnBackClick(); });
    _chatButton->Clicked.Subscribe(this, [this] { ChatButtonClick(); });
    _mainMenuButton->Clicked.Subscribe(this, [this] { MainMenuButtonClick(); });
    _hamburgerButton->Clicked.Subscribe(this, [this] { HamburgerButtonClick(); });
    // The bursts start from the middle of the screen, where the window's layout puts them. They are not moved to the
    // world's origin: here the widgets' world is the canvas in pixels from its bottom-left corner, so its origin is
    // that corner, not the middle of the screen that a camera centred on the origin would show.
}

// The first weapon opens the profile.
void TopBarView::OnWeaponSelected(const Ref<weapons::WeaponData>& previous,
                                  const Ref<weapons::WeaponData>& /*selected*/) {
    // A later change of weapon has a previous one and leaves the button as it is, so it cannot
    // undo the SetProfileInteractable(false) of ShowOnlyCurrencies.
    if (!previous) SetProfileInteractable(true);
}

void TopBarView::OnDestroy() {
    WindowView::OnDestroy();
    // The app may already have gone when the window is destroyed, and its profile with it.
    if (App::IsValid()) App::User().SelectedWeaponChanged.UnsubscribeAll(this);
}

void TopBarView::ToggleNavigationButtons(bool active) {
    ToggleBackButton(active);
    ToggleMainMenuButton(active);
}

void TopBarView::ToggleBackButton(bool active) {
    _backButton->GetSceneObject().SetActive(active);
}

void TopBarView::ToggleMainMenuButton(bool active) {
    _mainMenuButton->GetSceneObject().SetActive(active);
}

void TopBarView::ToggleOptionsButton(bool active) {
    _optionsButton->GetSceneObject().SetActive(active);
}

// Despite the name, this switches the store button; the drop-down of further currencies is not
// touched.
void TopBarView::ToggleMoreCurrenciesButton(bool active) {
    _storeButton->GetSceneObject().SetActive(active);
}

void TopBarView::ToggleChatButton(bool active) {
    _chatButton->GetSceneObject().SetActive(active);
}

void TopBarView::ToggleHamburgerButton(bool active) {
    _hamburgerButton->GetSceneObject().SetActive(active);
}

void TopBarView::SetProfileInteractable(bool interactable) {
    _profileButtonView->SetInteractable(interactable);
}

// Everything but the options button, which goes off as the hamburger button comes on.
void TopBarView::ShowAll() {
    ToggleNavigationButtons(true);
    ToggleOptionsButton(false);
    ToggleHamburgerButton(true);
    ToggleMoreCurrenciesButton(true);
    ToggleChatButton(true);
    SetProfileInteractable(true);
}

// The profile button is not one of those that ToggleAllButtonsOff hides: it is left in place and
// only stops responding.
void TopBarView::ShowOnlyCurrencies() {
    ToggleAllButtonsOff();
    SetProfileInteractable(false);
}

void TopBarView::ToggleAllButtonsOff() {
    ToggleNavigationButtons(false);
    ToggleOptionsButton(false);
    ToggleHamburgerButton(false);
    ToggleMoreCurrenciesButton(false);
    ToggleChatButton(false);
}

void TopBarView::HideTopBar(float timeToFade) {
    // A fade still running from an earlier call is dropped: two tweens setting one alpha would pull it both ways. The
    // new one starts from wherever the bar has got to.
    _fade.Kill();
    // A bar caught at alpha 0.4 goes from 0.4 to 0 over the whole of timeToFade, so it fades more
    // slowly than one that starts at 1.
    const float from = _topBarCanvas->Alpha();
    // The tween ends with the bar, and its canvas is of the bar's own tree.
    _fade = tween::FromTo<float>(this, from, 0.0F, timeToFade, [canvas = _topBarCanvas](float alpha) {
                canvas->SetAlpha(alpha);
            }).OnComplete(Guard(this, [this] { GetSceneObject().SetActive(false); }));
}

// Amounts of zero or less are skipped, and a null genericCurrencies means there are none.
void TopBarView::PlayCurrenciesAnimations(std::int64_t gems, std::int64_t coins, std::int64_t tokens,
                                          const OrderedMap<std::string, int>* genericCurrencies, float delay) {
    if (delay > 0) {
        // The map is copied because the caller's may no longer exist when the delay is over.
        StartRoutine(PlayAfter(delay, gems, coins, tokens,
                               genericCurrencies ? *genericCurrencies : OrderedMap<std::string, int>()));
        return;
    }
    profile::Profile& user = App::User();
    // A counter that followed the grant as it came has counted it in already; rewinding it would count it twice.
    const auto countFrom = [](economy::ShowPlayerCurrency& counter, std::int64_t before) {
        if (counter.FollowsBalance()) return;
        counter.StopAnimation(before);
        counter.PlayAnimation();
    };
    if (gems > 0) {
        // With 120 hard currency after a grant of 20, the count starts from 100, put through the
        // multiplier that gives the displayed value. The soft and PvP counters below take their
        // amounts as they are.
        countFrom(*_hardCurrencyUI, App::UiHardCurrencyMultiplier().GetDisplayValue(user.HardCurrency() - gems));
        Play(_gemsParticles);
    }
    if (coins > 0) {
        countFrom(*_softCurrencyUI, user.SoftCurrencyData().Amount() - coins);
        Play(_coinsParticles);
    }
    if (tokens > 0) {
        countFrom(*_pvpCurrencyUI, user.PVPCurrencyData().Amount() - tokens);
        Play(_tokenParticles);
    }
    if (genericCurrencies) {
        for (const auto& [name, amount] : *genericCurrencies) {
            // Amounts below 1 are passed over before an animator is created for them. Generic
            // currencies get a burst only; no counter is rewound for them here.
            if (amount >= 1) Play(InstantiateParticlesForGenericCurrency(name));
        }
    }
    // Sets the flag again for the next call, after the bursts above have used it up. Set any
    // earlier, it would give a second burst of this call its own sound.
    _playSfx = true;
}

// The map is taken by value so that the coroutine holds its own copy across the wait; a reference
// could dangle by then.
Routine TopBarView::PlayAfter(float delay, std::int64_t gems, std::int64_t coins, std::int64_t tokens,
                              OrderedMap<std::string, int> genericCurrencies) {
    co_await Seconds(delay);
    // The delay of 0 makes this call play at once instead of scheduling another wait. An empty map
    // becomes null again.
    PlayCurrenciesAnimations(gems, coins, tokens, genericCurrencies.empty() ? nullptr : &genericCurrencies, 0);
}

void TopBarView::Play(const Ref<graphics::SinkingParticlesAnimator>& particles) {
    // The exchange hands the flag to the first burst and clears it: with gems and coins in one
    // call, the gems' burst gets true and the coins' gets false.
    particles->Play({}, std::exchange(_playSfx, false));
}

Ref<graphics::SinkingParticlesAnimator> TopBarView::InstantiateParticlesForGenericCurrency(
    const std::string& currencyName) {
    const Sprite icon = _currencyBundleProvider.GetIconSprite(currencyName);
    // One animator is kept for each currency name, so repeated grants do not add more objects to
    // the bar.
    if (const auto found = _genericCurrencyParticles.find(currencyName); found != _genericCurrencyParticles.end())
        return found->second;
    // A copy of the coins' burst, at the same position and parented to the bar itself.
    const Ref<graphics::SinkingParticlesAnimator> particles =
        Instantiate(_coinsParticles, _coinsParticles->GetTransform().Position(), Quaternion::Identity,
                    Ref<Transform>(&GetTransform()));
    // Done only on creation: a reused animator keeps the drop-down and the icon texture it was
    // given the first time.
    particles->SetUpForGenericCurrency(&_dropDownMoreCurrencies->GetTransform(), icon.Resolve().texture);
    _genericCurrencyParticles.emplace(currencyName, particles);
    return particles;
}

}  // namespace karvex::home
