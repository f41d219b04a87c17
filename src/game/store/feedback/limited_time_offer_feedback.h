#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::store {

struct SpecialOfferData;

/// The limited-time offers that are running (a full piggy bank or vault, a special offer), with their end and how far
/// the attention they draw has gone: the store's entry animates once, then the offer's card, and then it counts as
/// seen. Kept in the preferences.
class LimitedTimeOfferFeedback : public Component {
public:
    /// `Any` in a query matches every value; a stored entry always has a concrete store and type.
    KARVEX_ENUM(OfferStoreType, Any, Packages);
    KARVEX_ENUM(OfferType, Any, SpecialOffer, PiggyBank, DezivesVault);
    KARVEX_ENUM(AnimationStatus, None, AnimateStore, AnimateCard, Done);
    static constexpr std::string_view LimitedTimeOffersFeedbackKey = "LimitedTimeOffersList";

    struct OfferInfo {
        int storeType = static_cast<int>(OfferStoreType::Packages);
        int offerType = 0;
        DateTime expireTime = core::TrustedClock::UtcNow();
        int animationStatus = 0;
        std::string offerId;

        void Describe(Fields& fields);
    };

    /// After every change that is saved.
    Signal<> OnLimitedOfferFeedbackUpdated;

    /// Loads the list once, then drops the entries that have ended.
    void Initialize();
    bool IsOfferActive(OfferStoreType store, OfferType offer);
    /// Those still to be animated.
    int CountActiveOffers(OfferStoreType store, OfferType offer);
    /// Whether the first entry not past that stage animates now; moves it to the next stage.
    bool ShouldAnimate(OfferStoreType store, OfferType offer, AnimationStatus status);
    void VisualizedCardOnStore(OfferStoreType store, OfferType offer);

    /// Keeps the first entry of the same store, type and id as it is.
    void AddOffer(OfferStoreType store, OfferType offer, DateTime expireDate, const std::string& offerId = {});
    void AddOffer(const SpecialOfferData& offerData);
    /// Removes the last entry of that store, type and id.
    void RemoveOffer(OfferStoreType store, OfferType offer, const std::string& offerId = {});
    /// Entries are told apart by store, type and id alone: the date is not used.
    void RemoveOffer(OfferStoreType store, OfferType offer, DateTime expireDate);
    void RemoveOffer(const SpecialOfferData& offerData);
    void SaveOffersList();

    const std::vector<OfferInfo>& Offers() const { return _limitedTimeOffers; }

protected:
    void OnCreate() override { Initialize(); }

private:
    static bool Matches(const OfferInfo& info, OfferStoreType store, OfferType offer);

    std::vector<OfferInfo> _limitedTimeOffers;
    bool _isLoaded = false;
};

/// Plays a sequence once an offer reaches its stage, and shows the offer's objects without it afterwards.
class LimitedTimeOfferAnimator : public Component {
public:
    using OfferStoreType = LimitedTimeOfferFeedback::OfferStoreType;
    using OfferType = LimitedTimeOfferFeedback::OfferType;
    using AnimationStatus = LimitedTimeOfferFeedback::AnimationStatus;

    /// One step of an attention animation.
    KARVEX_ENUM(AnimationActionType, None, ActivateObject, DeactivateObject, EnableScript, DisableScript,
                FastForwardTween, RewindTween, PlayTween, BlockInput);

    struct AnimationAction {
        AnimationActionType type = AnimationActionType::None;
        Ref<Component> script;
        float waitForSeconds = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void ActivateObjects();
    void DeactivateObjects();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void DoAction(const AnimationAction& action);
    Routine BlockUi();
    Routine Animate();
    void DestroyBlocker();

    OfferStoreType _storeType = OfferStoreType::Packages;
    OfferType _offerType = OfferType::Any;
    AnimationStatus _animateCondition = AnimationStatus::AnimateStore;
    std::vector<AnimationAction> _animationActions;
    std::vector<AnimationAction> _activationActions;
    std::vector<AnimationAction> _deactivationActions;
    Ref<SceneObject> _uiBlockerTemplate;
    float _delayBlockUI = 0.3F;
    Ref<SceneObject> _uiBlocker;
    bool _forceAnimation = false;
};

/// Switches objects on while a matching offer runs, and others off.
class LimitedTimeOfferChanger : public Component {
public:
    using OfferStoreType = LimitedTimeOfferFeedback::OfferStoreType;
    using OfferType = LimitedTimeOfferFeedback::OfferType;

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateObjects();

    OfferStoreType _storeType = OfferStoreType::Packages;
    OfferType _offerType = OfferType::Any;
    std::vector<Ref<SceneObject>> _activateObjects;
    std::vector<Ref<SceneObject>> _deactivateObjects;
};

/// Marks the matching offers as seen when its screen shows them.
class LimitedTimeOfferVisualized : public Component {
public:
    using OfferStoreType = LimitedTimeOfferFeedback::OfferStoreType;
    using OfferType = LimitedTimeOfferFeedback::OfferType;

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    OfferStoreType _storeType = OfferStoreType::Packages;
    OfferType _offerType = OfferType::Any;
};

}  // namespace karvex::store
