/*
 * Tracks limited-time offers in one list, stored as JSON text in the preferences, and drives the
 * components that react to it. Queries and changes start with Initialize, which loads the list
 * once and prunes ended entries. Changes finish in SaveOffersList, which writes the list and then
 * raises the update signal. An entry's stage only moves forward, from AnimateStore through
 * AnimateCard to Done. The changer follows the signal, while the animator and the marker act when
 * they are enabled and move the stage on.
 */
#include "game/store/feedback/limited_time_offer_feedback.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {
namespace {

constexpr std::string_view NotFound = "LimitedTimeOfferFeedback not found.";

/// Empty when the application object carries none.
LimitedTimeOfferFeedback* Feedback() {
    return App::IsValid() ? &App::LimitedTimeOfferFeedback() : nullptr;
}

}  // namespace

KARVEX_COMPONENT(LimitedTimeOfferFeedback);
KARVEX_COMPONENT(LimitedTimeOfferAnimator);
KARVEX_COMPONENT(LimitedTimeOfferChanger);
KARVEX_COMPONENT(LimitedTimeOfferVisualized);

// Store, type and status are held as plain integers, so reordering the enums would change what an
// already stored entry means.
void LimitedTimeOfferFeedback::OfferInfo::Describe(Fields& fields) {
    fields("storeType", storeType);
    fields("offerType", offerType);
    fields("expireTime", expireTime);
    fields("animationStatus", animationStatus);
    fields("offerId", offerId);
}

void LimitedTimeOfferFeedback::Initialize() {
    if (!_isLoaded) {
        // Set before the key is looked up, so a player with no stored list is not looked up again
        // on each query.
        _isLoaded = true;
        if (!Preferences::HasKey(LimitedTimeOffersFeedbackKey)) return;
        const std::string text = Preferences::GetString(LimitedTimeOffersFeedbackKey);
        Log::Info("LimitedTimeOffersList: {}", text);
        // A stored list that cannot be read starts empty rather than stopping the game.
        _limitedTimeOffers = TryFromJsonText<std::vector<OfferInfo>>(text).value_or(std::vector<OfferInfo>());
    }
    const DateTime now = core::TrustedClock::UtcNow();
    // Walks backwards because erasing shifts only the later entries, which have been visited
    // already. An entry whose end equals the present moment stays. Pruning changes the list in
    // memory without a signal; the stored text catches up at the next SaveOffersList.
    for (auto entry = _limitedTimeOffers.size(); entry-- > 0;) {
        if (_limitedTimeOffers[entry].expireTime < now) {
            _limitedTimeOffers.erase(_limitedTimeOffers.begin() + static_cast<std::ptrdiff_t>(entry));
        }
    }
}

// The wildcard works on the query's side: Packages with Any matches both a PiggyBank and a
// SpecialOffer entry kept under Packages.
bool LimitedTimeOfferFeedback::Matches(const OfferInfo& info, OfferStoreType store, OfferType offer) {
    return (store == OfferStoreType::Any || info.storeType == static_cast<int>(store)) &&
           (offer == OfferType::Any || info.offerType == static_cast<int>(offer));
}

// The animation stage plays no part here: an offer that is Done stays active until it ends or is
// removed.
bool LimitedTimeOfferFeedback::IsOfferActive(OfferStoreType store, OfferType offer) {
    Initialize();
    return std::ranges::any_of(_limitedTimeOffers, [&](const OfferInfo& info) { return Matches(info, store, offer); });
}

int LimitedTimeOfferFeedback::CountActiveOffers(OfferStoreType store, OfferType offer) {
    Initialize();
    return static_cast<int>(std::ranges::count_if(_limitedTimeOffers, [&](const OfferInfo& info) {
        // A new offer counts from the moment it is added, since AddOffer starts it at
        // AnimateStore. It still counts once the store's entry has animated, and stops when it
        // reaches Done.
        const auto status = static_cast<AnimationStatus>(info.animationStatus);
        return Matches(info, store, offer) &&
               (status == AnimationStatus::AnimateStore || status == AnimationStatus::AnimateCard);
    }));
}

// Asking uses up the stage, so a second call with the same arguments can return false. An entry at
// AnimateStore asked for AnimateStore moves to AnimateCard and gives true; asked again, it is past
// that stage and gives false. Only the first matching entry moves, so with two new offers two
// calls return true.
bool LimitedTimeOfferFeedback::ShouldAnimate(OfferStoreType store, OfferType offer, AnimationStatus status) {
    Initialize();
    const auto entry = std::ranges::find_if(_limitedTimeOffers, [&](const OfferInfo& info) {
        // An earlier stage also qualifies: an entry still at AnimateStore that is asked for
        // AnimateCard animates and goes straight to Done, skipping the store's turn.
        return Matches(info, store, offer) && info.animationStatus <= static_cast<int>(status);
    });
    if (entry == _limitedTimeOffers.end()) return false;
    // Relies on the enum's order, where adding one gives the next stage. Asking with None or Done
    // changes and saves nothing.
    if (status == AnimationStatus::AnimateStore || status == AnimationStatus::AnimateCard) {
        entry->animationStatus = static_cast<int>(status) + 1;
        SaveOffersList();
    }
    return true;
}

// Takes matching entries to Done from whatever stage they are at, so a card already seen no longer
// animates or adds to a dot's count.
void LimitedTimeOfferFeedback::VisualizedCardOnStore(OfferStoreType store, OfferType offer) {
    Initialize();
    for (OfferInfo& info : _limitedTimeOffers) {
        if (!Matches(info, store, offer)) continue;
        info.animationStatus = static_cast<int>(AnimationStatus::Done);
        SaveOffersList();
    }
}

void LimitedTimeOfferFeedback::AddOffer(OfferStoreType store, OfferType offer, DateTime expireDate,
                                        const std::string& offerId) {
    Initialize();
    const bool exists = std::ranges::any_of(_limitedTimeOffers, [&](const OfferInfo& info) {
        return info.offerType == static_cast<int>(offer) && info.storeType == static_cast<int>(store) &&
               info.offerId == offerId;
    });
    // Adding a known offer again leaves its end and stage alone, so an offer reported repeatedly
    // does not restart its animation.
    if (exists) return;
    _limitedTimeOffers.push_back({.storeType = static_cast<int>(store),
                                  .offerType = static_cast<int>(offer),
                                  .expireTime = expireDate.ToUniversalTime(),
                                  .animationStatus = static_cast<int>(AnimationStatus::AnimateStore),
                                  .offerId = offerId});
    Log::Info("LimitedTimeOffersList: {}", ToJsonText(_limitedTimeOffers));
    SaveOffersList();
}

void LimitedTimeOfferFeedback::AddOffer(const SpecialOfferData& offerData) {
    AddOffer(OfferStoreType::Packages, OfferType::SpecialOffer,
             core::KarvexUtils::FromUnix(static_cast<double>(offerData.Layout.ExpiresAt)), offerData.Id);
}

// Store, type and id must all be equal here; unlike in the queries, Any is not a wildcard.
void LimitedTimeOfferFeedback::RemoveOffer(OfferStoreType store, OfferType offer, const std::string& offerId) {
    Initialize();
    for (auto entry = _limitedTimeOffers.size(); entry-- > 0;) {
        const OfferInfo& info = _limitedTimeOffers[entry];
        if (info.storeType == static_cast<int>(store) && info.offerType == static_cast<int>(offer) &&
            info.offerId == offerId) {
            _limitedTimeOffers.erase(_limitedTimeOffers.begin() + static_cast<std::ptrdiff_t>(entry));
            break;
        }
    }
    SaveOffersList();
}

void LimitedTimeOfferFeedback::RemoveOffer(OfferStoreType store, OfferType offer, DateTime /*expireDate*/) {
    RemoveOffer(store, offer, std::string());
}

// Uses the same store, type and id as the matching AddOffer; the two must stay alike or the entry
// would not be found.
void LimitedTimeOfferFeedback::RemoveOffer(const SpecialOfferData& offerData) {
    RemoveOffer(OfferStoreType::Packages, OfferType::SpecialOffer, offerData.Id);
}

// The signal comes last, so listeners that query the list see the change already made and written.
void LimitedTimeOfferFeedback::SaveOffersList() {
    Preferences::SetString(LimitedTimeOffersFeedbackKey, ToJsonText(_limitedTimeOffers));
    Preferences::Save();
    OnLimitedOfferFeedbackUpdated();
}

// The animator

void LimitedTimeOfferAnimator::AnimationAction::Describe(Fields& fields) {
    fields("type", type);
    fields("script", script);
    fields("waitForSeconds", waitForSeconds);
}

void LimitedTimeOfferAnimator::Describe(Fields& fields) {
    fields("storeType", _storeType);
    fields("offerType", _offerType);
    fields("animateCondition", _animateCondition);
    fields("animationActions", _animationActions);
    fields("activationActions", _activationActions);
    fields("deactivationActions", _deactivationActions);
    fields("uiBlockerTemplate", _uiBlockerTemplate);
    fields("delayBlockUI", _delayBlockUI);
    fields("forceAnimation", _forceAnimation);
}

void LimitedTimeOfferAnimator::OnEnable() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) {
        Log::Warning(NotFound);
        DeactivateObjects();
        return;
    }
    // Starts from the resting state, which is also where the objects stay if no matching offer
    // runs.
    DeactivateObjects();
    if (!feedback->IsOfferActive(_storeType, _offerType)) return;
    // With _forceAnimation set, ShouldAnimate is not called, so the sequence plays on each enable
    // and the offer's stage does not move. Otherwise an offer past its stage gets the activation
    // actions at once instead of the sequence.
    if (!_forceAnimation && !feedback->ShouldAnimate(_storeType, _offerType, _animateCondition)) {
        ActivateObjects();
        return;
    }
    if (_uiBlockerTemplate) {
        _uiBlocker = Instantiate(_uiBlockerTemplate, GetSceneObject().GetTransform());
        // The blocker holds the screen only once its delay has passed: a template stored active would block at once.
        _uiBlocker->SetActive(false);
        StartRoutine(BlockUi());
    }
    StartRoutine(Animate());
}

void LimitedTimeOfferAnimator::OnDisable() {
    // The sequence ends with its screen: routines would otherwise go on while the component is disabled.
    StopAllRoutines();
    DestroyBlocker();
}

void LimitedTimeOfferAnimator::DestroyBlocker() {
    // The reference is cleared as the blocker is destroyed, so the end of the sequence and
    // OnDisable can both call this.
    if (_uiBlocker) Destroy(std::exchange(_uiBlocker, nullptr));
}

void LimitedTimeOfferAnimator::ActivateObjects() {
    for (const AnimationAction& action : _activationActions) DoAction(action);
}

void LimitedTimeOfferAnimator::DeactivateObjects() {
    for (const AnimationAction& action : _deactivationActions) DoAction(action);
}

// The tween actions also accept a component that is not a Tweener: it is then just enabled or
// disabled. FastForwardTween jumps to the end state, while PlayTween rewinds first so that a tween
// played before runs again in full.
void LimitedTimeOfferAnimator::DoAction(const AnimationAction& action) {
    Component* script = action.script.Get();
    if (!script) return;
    auto* tweener = dynamic_cast<Tweener*>(script);
    switch (action.type) {
        case AnimationActionType::ActivateObject: script->GetSceneObject().SetActive(true); break;
        case AnimationActionType::DeactivateObject: script->GetSceneObject().SetActive(false); break;
        case AnimationActionType::EnableScript: script->SetEnabled(true); break;
        case AnimationActionType::DisableScript: script->SetEnabled(false); break;
        case AnimationActionType::FastForwardTween:
            script->SetEnabled(true);
            if (tweener) tweener->Sample(1, true);
            break;
        case AnimationActionType::RewindTween:
            if (tweener) tweener->ResetToBeginning();
            script->SetEnabled(false);
            break;
        case AnimationActionType::PlayTween:
            script->SetEnabled(true);
            if (tweener) {
                tweener->ResetToBeginning();
                tweener->PlayForward();
            }
            break;
        case AnimationActionType::None:
        case AnimationActionType::BlockInput: break;
    }
}

Routine LimitedTimeOfferAnimator::BlockUi() {
    co_await Seconds(_delayBlockUI);
    _uiBlocker->SetActive(true);
}

Routine LimitedTimeOfferAnimator::Animate() {
    for (const AnimationAction& action : _animationActions) {
        DoAction(action);
        // Steps without a wait follow each other at once. With waits of 0, 0.5 and 0 the first two
        // actions run together and the third half a second later. The wait applies even when a
        // step has no script, so such a step is a plain pause.
        if (action.waitForSeconds > 0) co_await Seconds(action.waitForSeconds);
    }
    DestroyBlocker();
}

// The changer and the marker

void LimitedTimeOfferChanger::Describe(Fields& fields) {
    fields("storeType", _storeType);
    fields("offerType", _offerType);
    fields("activateObjects", _activateObjects);
    fields("deactivateObjects", _deactivateObjects);
}

void LimitedTimeOfferChanger::OnEnable() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) {
        Log::Warning(NotFound);
        return;
    }
    // The direct update after subscribing picks up changes saved while the component was disabled.
    feedback->OnLimitedOfferFeedbackUpdated.Subscribe(this, &LimitedTimeOfferChanger::UpdateObjects);
    UpdateObjects();
}

void LimitedTimeOfferChanger::OnDisable() {
    if (LimitedTimeOfferFeedback* feedback = Feedback()) feedback->OnLimitedOfferFeedbackUpdated.UnsubscribeAll(this);
}

// One query decides both lists, so the two groups are switched to opposite states together.
void LimitedTimeOfferChanger::UpdateObjects() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) return;
    const bool active = feedback->IsOfferActive(_storeType, _offerType);
    for (const Ref<SceneObject>& object : _activateObjects) {
        if (object) object->SetActive(active);
    }
    for (const Ref<SceneObject>& object : _deactivateObjects) {
        if (object) object->SetActive(!active);
    }
}

void LimitedTimeOfferVisualized::Describe(Fields& fields) {
    fields("storeType", _storeType);
    fields("offerType", _offerType);
}

void LimitedTimeOfferVisualized::OnEnable() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) {
        Log::Warning(NotFound);
        return;
    }
    if (feedback->IsOfferActive(_storeType, _offerType)) feedback->VisualizedCardOnStore(_storeType, _offerType);
}

}  // namespace karvex::store
