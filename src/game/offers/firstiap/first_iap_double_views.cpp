/*
 * Runs the pack store's layout for the first-purchase double: cards show the plain and the doubled
 * amount, and a currency tab's title and cards are animated in. When a tab is selected, the store
 * component picks that tab's animator, shows a dialog first if it has not been seen, raises a
 * blocker over the store and starts the animation after a short delay. The callback handed down
 * with the animation lowers the blocker again. The animations must be initialized before an
 * animator plays them, as playing walks the list of cards gathered there.
 */
#include "game/offers/firstiap/first_iap_double_views.h"

#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/packs_store.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/store/multipliers.h"

namespace karvex::offers {
namespace {

using localization::Localization;

/// The pause before a tab's cards come in.
constexpr float CardAnimationDelay = 0.2F;

}  // namespace

KARVEX_COMPONENT(FirstIapDoubleCard);
KARVEX_COMPONENT(FirstIapDoublePackStoreAnimation);
KARVEX_COMPONENT(FirstIapDoublePackStore);

void FirstIapDoubleCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("storeItemPack", _storeItemPack);
    fields("titleLabel", _titleLabel);
    fields("oldCurrencyAmountLabel", _oldCurrencyAmountLabel);
    fields("doubleCurrencyAmountLabel", _doubleCurrencyAmountLabel);
}

void FirstIapDoubleCard::OnCreate() {
    // The card's own parts, by their names, unless the template named others. Found as the card is made: our templates
    // are written as text, with no step at which a component is added to a card, so nothing could find them then.
    if (!_storeItemPack) _storeItemPack = GetComponentInParent<store::StoreItemPack>(true);
    // The area is used through labelOf alone, so a template that names all three labels needs no
    // object of this name. For a label left out, both the area and the named child must exist, as
    // neither is tested.
    const Ref<Transform> area = GetTransform().FindDescendant("TopAreaDoubleAmount");
    const auto labelOf = [&](std::string_view name) -> Ref<Label> {
        return area->FindDescendant(name)->GetSceneObject().GetComponent<Label>();
    };
    if (!_titleLabel) _titleLabel = labelOf("PackageTitle");
    if (!_doubleCurrencyAmountLabel) _doubleCurrencyAmountLabel = labelOf("DoubleValueLabel");
    if (!_oldCurrencyAmountLabel) _oldCurrencyAmountLabel = labelOf("OldValueLabel");
}

void FirstIapDoubleCard::OnEnable() {
    // A card shown before the store has handed it its pack has nothing to show yet.
    if (!_storeItemPack->Data()) return;
    _packData = _storeItemPack->Data();
    _titleLabel->SetText(_packData->Title());
    const std::optional<store::PackItem> item = _packData->GetFirstItemOfType<store::CurrencyItemData>();
    // A pack without a currency item gets its title, and its amount labels keep the text they had.
    if (!item) return;
    std::int64_t amount = item->Amount();
    // The player's hard currency is recognised by the identity of its data object. Its amount is
    // turned into display units before the doubling, so the new label reads twice the old one: a
    // plain amount of 500 gives 500 and 1000.
    if (item->Item().Get() == &App::User().HardCurrencyData()) {
        amount = App::UiHardCurrencyMultiplier().GetDisplayValue(amount);
    }
    _oldCurrencyAmountLabel->SetText(core::FormattedString(amount));
    _doubleCurrencyAmountLabel->SetText(core::FormattedString(amount * 2));
}

void FirstIapDoubleHeaderTextLocalizer::Describe(Fields& fields) {
    // LocalizeAll writes to all three labels without a null test, so they are declared as
    // required.
    fields.Required("goldText", _goldText);
    fields.Required("diamondsText", _diamondsText);
    fields.Required("tokensText", _tokensText);
}

std::string FirstIapDoubleHeaderTextLocalizer::GetCurrencyName(store::Category category) {
    switch (category) {
        case store::Category::SoftCurrency: return Localization::Get("SoftCurrencyName");
        case store::Category::HardCurrency: return Localization::Get("HardCurrencyName");
        case store::Category::PvP: return Localization::Get("PvPCurrencyName");
        // Another category has no name here, and its message would be filled with an empty text.
        // LocalizeAll asks for the three above.
        default: return {};
    }
}

std::string FirstIapDoubleHeaderTextLocalizer::GetLocalizedTextFor(store::Category category) {
    // Capitals follow the current culture because the rules differ by language: Turkish, for one,
    // raises i to a dotted capital.
    return Localization::Format(packStoreGenericMessageKey, ToUpper(GetCurrencyName(category), Culture::Current()));
}

void FirstIapDoubleHeaderTextLocalizer::LocalizeAll() {
    _goldText->SetText(GetLocalizedTextFor(store::Category::SoftCurrency));
    _diamondsText->SetText(GetLocalizedTextFor(store::Category::HardCurrency));
    _tokensText->SetText(GetLocalizedTextFor(store::Category::PvP));
}

void FirstIapDoublePackStoreAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("maxNumberOfCardsSeenOnView", _maxNumberOfCardsSeenOnView);
    fields.Required("titleOrchestrator", _titleOrchestrator);
    fields("delayBetweenCardAnimation", _delayBetweenCardAnimation);
}

void FirstIapDoublePackStoreAnimation::Initialize() {
    // The list is built anew, so a second call does not enter a card twice. Reset and PlayCards
    // walk this list and find no cards before this has run.
    _cardSequencers.clear();
    for (const Ref<ui::TweenSequencer>& sequencer : GetComponentsInChildren<ui::TweenSequencer>()) {
        sequencer->SetOnFinished(this, [this] { OnCardAnimationEnded(); });
        _cardSequencers.push_back(sequencer);
    }
}

// The animator calls this before its delay, so the title and cards wait in their starting state
// and do not jump back when the animation begins.
void FirstIapDoublePackStoreAnimation::Reset() {
    _titleOrchestrator->ResetTweens();
    for (const Ref<ui::TweenSequencer>& sequencer : _cardSequencers) {
        if (sequencer) sequencer->ResetToBeginning();
    }
}

void FirstIapDoublePackStoreAnimation::Play() {
    _titleOrchestrator->PlayTweens(true);
    // A run still in progress is stopped first, or two routines would step through the same cards
    // and share one counter.
    _cardAnimationRoutine.Stop();
    // The engine refuses a routine on an object that is not active in the scene (it logs an error and runs nothing),
    // so a hidden tab starts none: its cards come in when the tab is next played.
    if (GetSceneObject().ActiveInHierarchy()) _cardAnimationRoutine = StartRoutine(PlayCards());
}

Routine FirstIapDoublePackStoreAnimation::PlayCards() {
    _cardsPlaying = 0;
    for (std::size_t i = 0; i < _cardSequencers.size(); ++i) {
        const Ref<ui::TweenSequencer> sequencer = _cardSequencers[i];
        // A card that is gone or hidden is neither played nor counted, so it adds no pause to the
        // row.
        if (!sequencer || !sequencer->GetSceneObject().ActiveInHierarchy()) continue;
        sequencer->PlayForward();
        // The pause applies up to the limit, and later cards start together. With a limit of 3 and
        // five cards, the starts come after 0, 1, 2, 3 and 3 pauses, provided that no card
        // finishes meanwhile, since OnCardAnimationEnded lowers the same counter.
        if (_cardsPlaying < _maxNumberOfCardsSeenOnView) co_await Seconds(_delayBetweenCardAnimation);
        ++_cardsPlaying;
    }
}

void FirstIapDoublePackStoreAnimation::OnCardAnimationEnded() {
    --_cardsPlaying;
    if (_cardsPlaying == 0 || !_animationEnded) return;
    _cardAnimationRoutine.Stop();
    _animationEnded();
}

void FirstIapDoublePackStoreAnimation::PlayAnimation(std::function<void()> animationEndedCallback) {
    // Stored before playing because the cards' end handler reads it. A later call replaces the
    // callback of an earlier one.
    _animationEnded = std::move(animationEndedCallback);
    Play();
}

// The host runs the delay and is held by reference, so it must outlive the animator. The pack
// store passes itself and owns its animators.
FirstIapDoublePackStoreAnimator::FirstIapDoublePackStoreAnimator(FirstIapDoublePackStoreAnimation* animation,
                                                                 IRoutineHost& routineHost)
    : _animation(animation), _routineHost(routineHost) {}

void FirstIapDoublePackStoreAnimator::Play(std::function<void()> animationEndedCallback, float delay) {
    // A tab that has played does not play again, but the callback still runs, at once, so a caller
    // that waits for it is released.
    if (_hasPlayedAnimation) {
        if (animationEndedCallback) animationEndedCallback();
        return;
    }
    _animation->Reset();
    TriggerAnimationWithDelay(_animation.Get(), std::move(animationEndedCallback), delay);
}

void FirstIapDoublePackStoreAnimator::TriggerAnimationWithDelay(FirstIapDoublePackStoreAnimation* animation,
                                                                std::function<void()> animationEndedCallback,
                                                                float delay) {
    // A second call during the delay replaces the first, whose callback is then dropped. Called at
    // 0 and again at 0.1 seconds with a delay of 0.2, the animation starts at 0.3.
    _routineHost.StopRoutine(_delayRoutine);
    const Ref<FirstIapDoublePackStoreAnimation> target = animation;
    _delayRoutine = _routineHost.StartRoutine(
        core::KarvexUtils::WaitAndExecuteAction(delay, [this, target, callback = std::move(animationEndedCallback)] {
            // Set when the delay is over and not when Play is called, so a delay that was stopped
            // leaves the animation still to be played.
            _hasPlayedAnimation = true;
            if (target) {
                target->PlayAnimation(callback);
            } else if (callback) {
                // The animation is held weakly over the delay; one gone by then has no cards to wait for, so the
                // wait ends at once, or the blocker would stay over the store.
                callback();
            }
        }));
}

void FirstIapDoublePackStore::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("packStore", _packStore);
    fields.Required("interactionBlocker", _interactionBlocker);
    fields.Required("softCurrencyStoreAnimation", _softCurrencyStoreAnimation);
    fields.Required("hardCurrencyStoreAnimation", _hardCurrencyStoreAnimation);
    fields.Required("pvpCurrencyStoreAnimation", _pvpCurrencyStoreAnimation);
    fields("headerLocalizer", _headerLocalizer);
    fields("resetAnimationAfterLeavingShop", _resetAnimationAfterLeavingShop);
}

void FirstIapDoublePackStore::OnCreate() {
    // The cards are gathered and their end handlers set before the animators exist, so nothing can
    // play an empty list.
    for (const Ref<FirstIapDoublePackStoreAnimation>& animation :
         {_softCurrencyStoreAnimation, _hardCurrencyStoreAnimation, _pvpCurrencyStoreAnimation}) {
        animation->Initialize();
    }
    _headerLocalizer.LocalizeAll();
    // The animators are made once here and not on each enabling, so what they remember of having
    // played lasts when the store is left and entered again.
    _softCurrencyAnimator = std::make_unique<FirstIapDoublePackStoreAnimator>(_softCurrencyStoreAnimation.Get(), *this);
    _hardCurrencyAnimator = std::make_unique<FirstIapDoublePackStoreAnimator>(_hardCurrencyStoreAnimation.Get(), *this);
    _pvpCurrencyAnimator = std::make_unique<FirstIapDoublePackStoreAnimator>(_pvpCurrencyStoreAnimation.Get(), *this);
}

void FirstIapDoublePackStore::OnEnable() {
    // Nothing is subscribed in this case, and _following stays false, which tells OnDisable that
    // there is nothing to undo.
    if (!App::FirstIapDoubleClient().CanBeShown()) return;
    analytics::Analytics::PackStoreAnalytics().IsFirstIapDoubleLayoutActive();
    // Without a popup factory no dialog is fetched; ShowBossPopup copes with a missing one.
    if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>()) {
        _dialogPopup = popups->GetPreloaded<menus::DialogPopup>();
    }
    if (_resetAnimationAfterLeavingShop) {
        for (FirstIapDoublePackStoreAnimator* animator :
             {_softCurrencyAnimator.get(), _hardCurrencyAnimator.get(), _pvpCurrencyAnimator.get()}) {
            animator->ResetControl();
        }
    }
    _following = true;
    _packStore->StoreViewChanged.Subscribe(this, &FirstIapDoublePackStore::OnCheckStoreView);
    // The signal reports changes from now on, so a tab selected earlier is handled by hand.
    // Otherwise the tab the store opens on would not play its cards.
    if (const std::optional<store::Category> selected = _packStore->SelectedCategory()) OnCheckStoreView(*selected);
    App::FirstIapDoubleClient().CanBeShownChanged.Subscribe(this, &FirstIapDoublePackStore::OnCanBeShownChanged);
}

void FirstIapDoublePackStore::OnDisable() {
    // The exchange reads and clears the flag in one step, so the subscriptions are dropped once,
    // and only if OnEnable had made them.
    if (std::exchange(_following, false)) {
        if (App::IsValid()) App::FirstIapDoubleClient().CanBeShownChanged.UnsubscribeAll(this);
        _packStore->StoreViewChanged.UnsubscribeAll(this);
    }
    // Lowered in either case: a store left in mid-animation might not get its callback, and the
    // blocker would still be up on return.
    _interactionBlocker->SetActive(false);
}

void FirstIapDoublePackStore::OnCanBeShownChanged(bool canBeShown) {
    // The signal's argument is used because CanBeShown still answers the old value during the
    // event. A real-money purchase made in the open store arrives here as false and switches this
    // component off.
    SetEnabled(canBeShown);
}

FirstIapDoublePackStoreAnimator* FirstIapDoublePackStore::AnimatorFor(store::Category category) {
    switch (category) {
        case store::Category::PvP: return _pvpCurrencyAnimator.get();
        case store::Category::HardCurrency: return _hardCurrencyAnimator.get();
        case store::Category::SoftCurrency: return _softCurrencyAnimator.get();
        // Other tabs have no double animation; OnCheckStoreView does nothing on null.
        default: return nullptr;
    }
}

void FirstIapDoublePackStore::OnCheckStoreView(store::Category viewCategory) {
    if (FirstIapDoublePackStoreAnimator* animator = AnimatorFor(viewCategory)) StartInteraction(*animator);
}

void FirstIapDoublePackStore::StartInteraction(FirstIapDoublePackStoreAnimator& animator) {
    if (_playerHasSeenBossDialog) {
        PlayCardAnimation(animator);
        return;
    }
    // The callback keeps a plain pointer, which stays good while this component lives, as it owns
    // the animators and makes them once.
    ShowBossPopup([this, target = &animator] { PlayCardAnimation(*target); });
}

void FirstIapDoublePackStore::ShowBossPopup(std::function<void()> closedBossCardCallback) {
    // A scene without the dialog has no message to wait for: the cards come in at once.
    if (!_dialogPopup) {
        _playerHasSeenBossDialog = true;
        if (closedBossCardCallback) closedBossCardCallback();
        return;
    }
    _dialogPopup->SetInfo(captainMessageTitleKey, captainMessageContentKey);
    // The handler needs its own subscription to remove itself, but that is known only after
    // Subscribe returns. The shared holder is captured empty and filled by the assignment.
    auto subscription = std::make_shared<Subscription>(Subscription::None);
    const Ref<menus::DialogPopup> dialog = _dialogPopup;
    *subscription = dialog->WillDismiss.Subscribe(
        this, [this, dialog, subscription, callback = std::move(closedBossCardCallback)](ui::WindowView&) {
            // The dialog is a preloaded one that can be shown again, so the handler leaves after
            // one dismissal, or a later one would start this tab's cards again.
            dialog->WillDismiss.Unsubscribe(*subscription);
            _playerHasSeenBossDialog = true;
            if (callback) callback();
        });
    // Shown last, when its text is set and the handler is in place, so that no dismissal is
    // missed.
    dialog->Show();
}

void FirstIapDoublePackStore::PlayCardAnimation(FirstIapDoublePackStoreAnimator& animator) {
    // The blocker goes up before the delay starts, so it covers the wait as well as the animation.
    // Both paths below lower it through AnimationEnded.
    _interactionBlocker->SetActive(true);
    if (animator.HasPlayedAnimation()) {
        AnimationEnded();
        return;
    }
    animator.Play([this] { AnimationEnded(); }, CardAnimationDelay);
}

void FirstIapDoublePackStore::AnimationEnded() {
    _interactionBlocker->SetActive(false);
}

}  // namespace karvex::offers
