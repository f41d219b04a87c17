#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/windows/window_view.h"
#include "game/economy/currency/currency_bundle_provider.h"

namespace karvex {
class Button;
class CanvasGroup;
}  // namespace karvex

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::economy {
class ShowPlayerCurrency;
}

namespace karvex::graphics {
class SinkingParticlesAnimator;
}

namespace karvex::chat {
class ChatNotificationCounterView;
}

namespace karvex::leaderboards {
class InboxNotificationCounterView;
}

namespace karvex::level {
class HintDisplay;
}

namespace karvex::home {

class CurrencyBalanceView;
class EnergyView;
class TopBarVideoCurrencyView;
class ProfileButtonView;
class TopBarCurrencyView;

/// The strip across the top of every menu screen and of the screens of a mission: currencies, energy, the profile
/// button and the navigation buttons. One window serves every screen; each screen's controller drives it in turn.
/// Its tutorial hints (the back button's, the energy's, the Nest's) are markers placed in the window; the tutorials
/// reach them through the view to show them.
class TopBarView : public ui::WindowView {
public:
    Signal<> OnStoreClick;
    Signal<> OnOptionsClick;
    Signal<> OnBackClick;
    Signal<> OnProfileClick;
    Signal<> ChatButtonClick;
    Signal<> MainMenuButtonClick;
    Signal<> HamburgerButtonClick;

    /// While it is set the currency counters hold still; they catch up when it is cleared. The flag itself lives in
    /// `TopBarLock`, so that the counters and the menus reach it without depending on the window.
    static bool Locked();
    static void SetLocked(bool locked);
    static Signal<>& Unlocked();

    void Describe(Fields& fields) override;

    // These four are reached with `Get`: a getter named like its view's class would hide the class in here.
    const Ref<ProfileButtonView>& GetProfileButtonView() const { return _profileButtonView; }
    const Ref<EnergyView>& GetEnergyView() const { return _energyView; }
    const Ref<TopBarCurrencyView>& GetTopBarCurrencyView() const { return _topBarCurrencyView; }
    const Ref<CurrencyBalanceView>& GetCurrencyBalanceView() const { return _currencyBalanceView; }
    const Ref<TopBarVideoCurrencyView>& VideoCurrencyView() const { return _videoCurrencyView; }
    const Ref<chat::ChatNotificationCounterView>& ChatNotificationCounter() const { return _chatNotificationCounter; }
    const Ref<leaderboards::InboxNotificationCounterView>& InboxNotificationCounterView() const {
        return _inboxNotificationCounterView;
    }
    /// The tutorials' markers on the bar.
    const Ref<level::HintDisplay>& BackButtonHint() const { return _backButtonHint; }
    const Ref<level::HintDisplay>& DezivesNestHint() const { return _dezivesNestHint; }
    const Ref<level::HintDisplay>& EnergyViewHint() const { return _energyViewHint; }

    void ToggleNavigationButtons(bool active);
    void ToggleBackButton(bool active);
    void ToggleMainMenuButton(bool active);
    void ToggleOptionsButton(bool active);
    void ToggleMoreCurrenciesButton(bool active);
    void ToggleChatButton(bool active);
    void ToggleHamburgerButton(bool active);
    void SetProfileInteractable(bool interactable);

    void ShowAll();
    void ShowOnlyCurrencies();
    void ToggleAllButtonsOff();
    /// Fades the bar out, and then takes it off the screen.
    void HideTopBar(float timeToFade);
    /// Counts the counters up by what was just gained, with a burst of particles into each.
    void PlayCurrenciesAnimations(std::int64_t gems, std::int64_t coins, std::int64_t tokens,
                                  const OrderedMap<std::string, int>* genericCurrencies, float delay);

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnWeaponSelected(const Ref<weapons::WeaponData>& previous, const Ref<weapons::WeaponData>& selected);
    void Play(const Ref<graphics::SinkingParticlesAnimator>& particles);
    Ref<graphics::SinkingParticlesAnimator> InstantiateParticlesForGenericCurrency(const std::string& currencyName);
    Routine PlayAfter(float delay, std::int64_t gems, std::int64_t coins, std::int64_t tokens,
                      OrderedMap<std::string, int> genericCurrencies);

    Ref<CanvasGroup> _topBarCanvas;
    Ref<Button> _backButton;
    Ref<Button> _optionsButton;
    Ref<ProfileButtonView> _profileButtonView;
    Ref<EnergyView> _energyView;
    Ref<TopBarCurrencyView> _topBarCurrencyView;
    Ref<CurrencyBalanceView> _currencyBalanceView;
    Ref<TopBarVideoCurrencyView> _videoCurrencyView;
    Ref<Button> _storeButton;
    Ref<Button> _chatButton;
    Ref<chat::ChatNotificationCounterView> _chatNotificationCounter;
    Ref<Button> _mainMenuButton;
    Ref<Button> _hamburgerButton;
    Ref<leaderboards::InboxNotificationCounterView> _inboxNotificationCounterView;
    Ref<SceneObject> _dropDownMoreCurrencies;
    Ref<graphics::SinkingParticlesAnimator> _gemsParticles;
    Ref<graphics::SinkingParticlesAnimator> _coinsParticles;
    Ref<graphics::SinkingParticlesAnimator> _tokenParticles;
    Ref<economy::ShowPlayerCurrency> _softCurrencyUI;
    Ref<economy::ShowPlayerCurrency> _hardCurrencyUI;
    Ref<economy::ShowPlayerCurrency> _pvpCurrencyUI;
    Ref<level::HintDisplay> _backButtonHint;
    Ref<level::HintDisplay> _dezivesNestHint;
    Ref<level::HintDisplay> _energyViewHint;
    /// The currencies' icons, by name.
    economy::CurrencyBundleProvider _currencyBundleProvider;
    std::map<std::string, Ref<graphics::SinkingParticlesAnimator>> _genericCurrencyParticles;
    bool _playSfx = true;
    Tween _fade;
};

}  // namespace karvex::home
