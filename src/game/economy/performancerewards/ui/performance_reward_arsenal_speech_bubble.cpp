#include "game/economy/performancerewards/ui/performance_reward_arsenal_speech_bubble.h"

#include <algorithm>

#include "base/culture.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/offers/special/special_offer_card.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_weapon_toggle.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardArsenalSpeechBubble);

void PerformanceRewardArsenalSpeechBubble::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("offerEndsInLabel", _offerEndsInLabel);
    fields.Required("timer", _timer);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("splitTranslationIntoLabels", _splitTranslationIntoLabels);
    fields.Required("speechBubbleWidget", _speechBubbleWidget);
    fields.Required("specialOfferSticker", _specialOfferSticker);
    fields.Method("OnSoftCurrencyClick", &PerformanceRewardArsenalSpeechBubble::OnSoftCurrencyClick);
    fields.Method("OnHardCurrencyClick", &PerformanceRewardArsenalSpeechBubble::OnHardCurrencyClick);
}

void PerformanceRewardArsenalSpeechBubble::Initialize(PerformanceRewardOfferPtr inOffer,
                                                      Ref<weapons::Arsenal> inArsenal, bool showSpecialOfferSticker) {
    UnsubscribeEvents();
    _offer = std::move(inOffer);
    _showSpecialOfferSticker = showSpecialOfferSticker;
    if (!_offer) {
        Hide();
        _arsenal = nullptr;
        return;
    }
    _arsenal = std::move(inArsenal);
    SubscribeEvents();
    _hideInActivate = HideWhenActive;
    UpdateStickerVisibilityAndPosition();
    if (_arsenal && _arsenal->IsActiveAndEnabled()) OnArsenalSelectedWeapon(_arsenal->SelectedWeapon());
    CreateOnClickButtonsEvents();
}

void PerformanceRewardArsenalSpeechBubble::SubscribeEvents() {
    // The presenter hands over no arsenal outside the menu shell; there are then no events to follow.
    if (!_arsenal) return;
    _arsenal->Shown.Subscribe(this, &PerformanceRewardArsenalSpeechBubble::OnArsenalShown);
    _arsenal->Dismissed.Subscribe(this, &PerformanceRewardArsenalSpeechBubble::OnArsenalDismissed);
    _arsenal->SelectedWeaponChanged.Subscribe(this, &PerformanceRewardArsenalSpeechBubble::OnArsenalSelectedWeapon);
}

void PerformanceRewardArsenalSpeechBubble::UnsubscribeEvents() {
    if (!_offer || !_arsenal) return;  // nothing was subscribed without an arsenal either
    _arsenal->Shown.UnsubscribeAll(this);
    _arsenal->Dismissed.UnsubscribeAll(this);
    _arsenal->SelectedWeaponChanged.UnsubscribeAll(this);
}

void PerformanceRewardArsenalSpeechBubble::OnArsenalSelectedWeapon(const Ref<weapons::WeaponData>& weaponData) {
    if (!IsActiveAndEnabled()) return;
    // No weapon selected must not match an offer that lost its weapon: there would be nothing to ask owned.
    if (_offer && weaponData && weaponData == _offer->WeaponData && _offer->RemainingTime() > TimeSpan() &&
        !weaponData->Owned()) {
        ShowSpeechBubble();
        Show();
        const auto reward =
            static_cast<int>(App::UiHardCurrencyMultiplier().GetDisplayValue(_offer->RewardHardCurrency()));
        UpdateUi(reward, _offer->RemainingTime());
    } else {
        Hide();
    }
}

void PerformanceRewardArsenalSpeechBubble::Show() {
    // The first initialisation shows a bubble over an arsenal that already has the rifle selected before it makes
    // its handler lists; made here too, the buttons buy the offer from that first showing on, not the bare rifle.
    CreateOnClickButtonsEvents();
    // The buttons are found by their paths under the arsenal; one the arsenal's layout lacks is left alone.
    if (SoftCurrency) {
        if (!_softCurrencyButtonDefaulOnClickEvents)
            _softCurrencyButtonDefaulOnClickEvents = SoftCurrency->OnClickHandlers();
        if (_softCurrencyButtonOnClickEvents) SoftCurrency->SetOnClickHandlers(*_softCurrencyButtonOnClickEvents);
    }
    if (HardCurrency) {
        if (!_hardCurrencyButtonDefaulOnClickEvents)
            _hardCurrencyButtonDefaulOnClickEvents = HardCurrency->OnClickHandlers();
        if (_hardCurrencyButtonOnClickEvents) HardCurrency->SetOnClickHandlers(*_hardCurrencyButtonOnClickEvents);
    }
    _speechBubbleWidget->GetSceneObject().SetActive(true);
}

void PerformanceRewardArsenalSpeechBubble::Hide() {
    // Hiding also runs when the component is disabled on its way out; the widget, a child of the bubble, is still
    // there then, as the engine runs every callback of a teardown before any reference empties.
    _speechBubbleWidget->GetSceneObject().SetActive(false);
    UpdateArsenalUiElements(true);
    EnableSoftCurrencyButtonDefaultOnClickEvents();
    EnableHardCurrencyButtonDefaultOnClickEvents();
    UpdateStickerVisibilityAndPosition();
}

void PerformanceRewardArsenalSpeechBubble::UpdateUi(int reward, TimeSpan remainingTime) {
    _offerEndsInLabel->SetText(localization::Localization::Get("PerformanceRewardOfferEndsIn") + ":");
    _offerTitle->SetText(
        ToUpper(localization::Localization::Get("PerformanceRewardSpeechBubbleTitle"), Culture::Current()));
    _timer->Stop();
    if (_timer->GetSceneObject().ActiveInHierarchy()) {
        // The timer is the bubble's own child; the callback still holds the bubble weakly, as it is kept by the timer.
        _timer->Initialize(remainingTime, [self = Ref<PerformanceRewardArsenalSpeechBubble>(this)] {
            if (self) self->OnOfferEnded();
        });
    }
    SetHeadline(reward);
    UpdateArsenalUiElements(false);
}

void PerformanceRewardArsenalSpeechBubble::SetHeadline(int bonus) {
    _splitTranslationIntoLabels->SetTranslationArgs({core::FormattedString(bonus)});
    _splitTranslationIntoLabels->UpdateLabels();
}

void PerformanceRewardArsenalSpeechBubble::UpdateArsenalUiElements(bool show) {
    // The buy area's objects are found by their paths under the arsenal, so one may be missing (none) or gone.
    if (show) {
        for (const Ref<SceneObject>& hidden : _showInDeactivate) {
            if (hidden) hidden->SetActive(true);
        }
        _showInDeactivate.clear();
        return;
    }
    for (const Ref<SceneObject>& shown : _hideInActivate) {
        if (!shown || !shown->ActiveSelf()) continue;
        shown->SetActive(false);
        _showInDeactivate.push_back(shown);
    }
}

void PerformanceRewardArsenalSpeechBubble::UpdateStickerVisibilityAndPosition() {
    if (_offer && _showSpecialOfferSticker && _arsenal && _offer->WeaponData) {
        // An entry may be gone as the list is rebuilt, or still wait for its weapon.
        for (const Ref<weapons::ArsenalWeaponToggle>& toggle : _arsenal->GetWeaponToogles()) {
            if (!toggle || !toggle->Data() || toggle->Data()->UniqueId() != _offer->WeaponData->UniqueId()) continue;
            ShowSpecialOfferSticker();
            _stickerTarget = toggle->GetSceneObject().GetComponent<RectTransform>();
            PlaceSticker();
            return;
        }
    }
    HideSpecialOfferSticker();
}

void PerformanceRewardArsenalSpeechBubble::PlaceSticker() {
    // The entry it marks goes when the arsenal rebuilds its list while the sticker shows.
    if (!_stickerTarget) return;
    const Ref<Transform> parent = _specialOfferSticker->GetTransform().Parent();
    // At the entry's middle, on its top edge, wherever the list has scrolled it. Its four sides held to that one point
    // would leave it no size, so it keeps its own size centred there, and is placed again after each frame's layout.
    const Rect entry = _stickerTarget->RectIn(*parent);
    const Rect sticker = _specialOfferSticker->RectInParent();
    const Rect placed{entry.x + entry.width / 2 - sticker.width / 2, entry.y + entry.height - sticker.height / 2,
                      sticker.width, sticker.height};
    if (placed.x != sticker.x || placed.y != sticker.y) _specialOfferSticker->SetRectInParent(placed);
}

void PerformanceRewardArsenalSpeechBubble::OnLateUpdate() {
    if (IsStickerShown()) PlaceSticker();
}

void PerformanceRewardArsenalSpeechBubble::CreateOnClickButtonsEvents() {
    if (!_softCurrencyButtonOnClickEvents) {
        _softCurrencyButtonOnClickEvents = Handlers{{GetSceneObject().Name() + ".OnSoftCurrencyClick"}};
    }
    if (!_hardCurrencyButtonOnClickEvents) {
        _hardCurrencyButtonOnClickEvents = Handlers{{GetSceneObject().Name() + ".OnHardCurrencyClick"}};
    }
}

void PerformanceRewardArsenalSpeechBubble::ShowSpecialOfferSticker() {
    _specialOfferSticker->GetSceneObject().SetActive(true);
}

void PerformanceRewardArsenalSpeechBubble::HideSpecialOfferSticker() {
    _stickerTarget = nullptr;
    _specialOfferSticker->GetSceneObject().SetActive(false);
}

void PerformanceRewardArsenalSpeechBubble::EnableSoftCurrencyButtonDefaultOnClickEvents() {
    if (SoftCurrency && _softCurrencyButtonDefaulOnClickEvents) {
        SoftCurrency->SetOnClickHandlers(*_softCurrencyButtonDefaulOnClickEvents);
    }
}

void PerformanceRewardArsenalSpeechBubble::EnableHardCurrencyButtonDefaultOnClickEvents() {
    if (HardCurrency && _hardCurrencyButtonDefaulOnClickEvents) {
        HardCurrency->SetOnClickHandlers(*_hardCurrencyButtonDefaulOnClickEvents);
    }
}

void PerformanceRewardArsenalSpeechBubble::OnArsenalShown(ui::WindowView&) {
    if (!IsActiveAndEnabled()) return;
    if (!_offer) return Hide();
    if (_arsenal) OnArsenalSelectedWeapon(_arsenal->SelectedWeapon());  // as in SubscribeEvents
    UpdateStickerVisibilityAndPosition();
    StartRoutine(FadeIn(0.2F));
}

void PerformanceRewardArsenalSpeechBubble::OnArsenalDismissed(ui::WindowView&) {
    HideSpecialOfferSticker();
}

void PerformanceRewardArsenalSpeechBubble::OnSoftCurrencyClick() {
    SoftCurrencyClicked();
    EnableSoftCurrencyButtonDefaultOnClickEvents();
}

void PerformanceRewardArsenalSpeechBubble::OnHardCurrencyClick() {
    // Without a listener nothing buys, and the bubble stays.
    if (!HardCurrencyClicked.HasSubscribers()) return;
    // The purchase ends after its confirmation, and offline only once the offers have come from the server: the bubble
    // may have gone with the menus by then.
    HardCurrencyClicked([self = Ref<PerformanceRewardArsenalSpeechBubble>(this)] {
        if (self) self->Hide();
    });
}

void PerformanceRewardArsenalSpeechBubble::OnOfferEnded() {
    Hide();
}

Routine PerformanceRewardArsenalSpeechBubble::FadeIn(float duration) {
    // The bubble fades as a whole: here the alpha of everything below an object is its canvas group's, where a
    // widget's own alpha would fade that widget only, and the bubble's object carries no widget.
    const Ref<CanvasGroup> group = GetComponent<CanvasGroup>();
    if (!group) co_return;
    float alpha = 0;
    // The first rise is shown on the frame that starts the fade.
    while (alpha < 1) {
        alpha += Time::DeltaTime() / duration;
        group->SetAlpha(std::min(alpha, 1.0F));
        co_await NextFrame();
    }
    group->SetAlpha(1);
}

bool PerformanceRewardArsenalSpeechBubble::IsStickerShown() const {
    return _specialOfferSticker->GetSceneObject().ActiveSelf();
}

}  // namespace karvex::economy
