#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
class Widget;
}  // namespace karvex

namespace karvex::ui {
class SplitTranslationIntoLabels;
class WindowView;
}  // namespace karvex::ui

namespace karvex::offers {
class TimerCountdown;
}

namespace karvex::weapons {
class Arsenal;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::economy {

/// Reminds the player of a running offer in the arsenal: over the buy area while the offered weapon, not yet owned,
/// is selected, with the hard currency that comes with it and a countdown; the arsenal's two buy buttons then buy the
/// offer. A sticker marks the weapon in the arsenal's list.
class PerformanceRewardArsenalSpeechBubble : public Component {
public:
    Signal<> ShowSpeechBubble;
    Signal<> SoftCurrencyClicked;
    /// With what to run once the purchase has finished.
    Signal<std::function<void()>> HardCurrencyClicked;

    Ref<Button> SoftCurrency;
    Ref<Button> HardCurrency;
    std::vector<Ref<SceneObject>> HideWhenActive;

    void Describe(Fields& fields) override;

    void Initialize(PerformanceRewardOfferPtr inOffer, Ref<weapons::Arsenal> inArsenal, bool showSpecialOfferSticker);
    void Show();
    void Hide();
    void UpdateUi(int reward, TimeSpan remainingTime);
    void SetHeadline(int bonus);
    void UpdateArsenalUiElements(bool show);
    void UpdateStickerVisibilityAndPosition();
    void CreateOnClickButtonsEvents();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void ShowSpecialOfferSticker();
    void HideSpecialOfferSticker();
    void EnableSoftCurrencyButtonDefaultOnClickEvents();
    void EnableHardCurrencyButtonDefaultOnClickEvents();

    void OnArsenalShown(ui::WindowView& window);
    void OnArsenalDismissed(ui::WindowView& window);
    void OnArsenalSelectedWeapon(const Ref<weapons::WeaponData>& weaponData);
    void OnSoftCurrencyClick();
    void OnHardCurrencyClick();
    void OnOfferEnded();

    Routine FadeIn(float duration);

private:
    /// Whether the sticker shows, and so is placed again after each layout.
    bool IsStickerShown() const;
    void OnDisable() override { Hide(); }
    void OnLateUpdate() override;
    void PlaceSticker();
    void OnDestroy() override { UnsubscribeEvents(); }

    Ref<Label> _offerEndsInLabel;
    Ref<offers::TimerCountdown> _timer;
    Ref<Label> _offerTitle;
    Ref<ui::SplitTranslationIntoLabels> _splitTranslationIntoLabels;
    Ref<Widget> _speechBubbleWidget;
    Ref<RectTransform> _specialOfferSticker;
    Ref<RectTransform> _stickerTarget;

    PerformanceRewardOfferPtr _offer;
    Ref<weapons::Arsenal> _arsenal;
    bool _showSpecialOfferSticker = false;
    std::vector<Ref<SceneObject>> _hideInActivate;
    std::vector<Ref<SceneObject>> _showInDeactivate;
    std::optional<Handlers> _softCurrencyButtonOnClickEvents;
    std::optional<Handlers> _hardCurrencyButtonOnClickEvents;
    std::optional<Handlers> _softCurrencyButtonDefaulOnClickEvents;
    std::optional<Handlers> _hardCurrencyButtonDefaulOnClickEvents;
};

}  // namespace karvex::economy
