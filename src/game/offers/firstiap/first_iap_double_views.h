#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex {
class Label;
}

namespace karvex::ui {
class TweenOrchestrator;
class TweenSequencer;
}  // namespace karvex::ui

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::store {
class PacksStore;
class StoreItemPack;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::offers {

/// A pack card's amount, as it is and doubled.
class FirstIapDoubleCard final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;

    Ref<store::StoreItemPack> _storeItemPack;
    Ref<Label> _titleLabel;
    Ref<Label> _oldCurrencyAmountLabel;
    Ref<Label> _doubleCurrencyAmountLabel;
    Ref<store::StoreItemPackData> _packData;
};

/// The headers of the currency tabs while the first purchase counts double.
class FirstIapDoubleHeaderTextLocalizer {
public:
    static constexpr const char* packStoreGenericMessageKey = "FirstIapDoubleCustomPackStoreMessage";

    void Describe(Fields& fields);

    void LocalizeAll();
    static std::string GetLocalizedTextFor(store::Category category);
    static std::string GetCurrencyName(store::Category category);

private:
    Ref<Label> _goldText;
    Ref<Label> _diamondsText;
    Ref<Label> _tokensText;
};

/// One currency tab's cards coming in one after another.
class FirstIapDoublePackStoreAnimation final : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize();
    void Reset();
    void Play();
    void PlayAnimation(std::function<void()> animationEndedCallback);
    void OnCardAnimationEnded();

private:
    Routine PlayCards();

    int _maxNumberOfCardsSeenOnView = 4;
    Ref<ui::TweenOrchestrator> _titleOrchestrator;
    float _delayBetweenCardAnimation = 0.08F;
    std::function<void()> _animationEnded;
    /// Found in the tab when it is set up; a card that the store has let go since is passed over.
    std::vector<Ref<ui::TweenSequencer>> _cardSequencers;
    int _cardsPlaying = 0;
    RoutineHandle _cardAnimationRoutine;
};

/// The routines that a tab's animator starts, and who runs them.
class IRoutineHost {
public:
    virtual ~IRoutineHost() = default;
    virtual RoutineHandle StartRoutine(Routine routine) = 0;
    virtual void StopRoutine(RoutineHandle& routine) = 0;
};

/// Plays a tab's animation once, after a delay.
class FirstIapDoublePackStoreAnimator {
public:
    FirstIapDoublePackStoreAnimator(FirstIapDoublePackStoreAnimation* animation, IRoutineHost& routineHost);

    void Play(std::function<void()> animationEndedCallback, float delay);
    void TriggerAnimationWithDelay(FirstIapDoublePackStoreAnimation* animation,
                                   std::function<void()> animationEndedCallback, float delay);
    void ResetControl() { _hasPlayedAnimation = false; }
    bool HasPlayedAnimation() const { return _hasPlayedAnimation; }

private:
    Ref<FirstIapDoublePackStoreAnimation> _animation;
    IRoutineHost& _routineHost;
    RoutineHandle _delayRoutine;
    bool _hasPlayedAnimation = false;
};

/// Dresses the older packs store while the first purchase counts double: the currency tabs' headers, the captain's
/// message the first time, and the cards coming in.
class FirstIapDoublePackStore final : public Component, public IRoutineHost {
public:
    static constexpr const char* captainMessageTitleKey = "FirstIapDoubleCaptainMessageTitle";
    static constexpr const char* captainMessageContentKey = "FirstIapDoubleCaptainMessageContent";

    void Describe(Fields& fields) override;

    void StartInteraction(FirstIapDoublePackStoreAnimator& animator);
    void ShowBossPopup(std::function<void()> closedBossCardCallback);
    void PlayCardAnimation(FirstIapDoublePackStoreAnimator& animator);
    void AnimationEnded();
    void OnCheckStoreView(store::Category viewCategory);
    RoutineHandle StartRoutine(Routine routine) override { return Component::StartRoutine(std::move(routine)); }
    void StopRoutine(RoutineHandle& routine) override { routine.Stop(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanBeShownChanged(bool canBeShown);
    FirstIapDoublePackStoreAnimator* AnimatorFor(store::Category category);

    Ref<store::PacksStore> _packStore;
    Ref<SceneObject> _interactionBlocker;
    Ref<FirstIapDoublePackStoreAnimation> _softCurrencyStoreAnimation;
    Ref<FirstIapDoublePackStoreAnimation> _hardCurrencyStoreAnimation;
    Ref<FirstIapDoublePackStoreAnimation> _pvpCurrencyStoreAnimation;
    FirstIapDoubleHeaderTextLocalizer _headerLocalizer;
    Ref<menus::DialogPopup> _dialogPopup;
    bool _playerHasSeenBossDialog = false;
    std::unique_ptr<FirstIapDoublePackStoreAnimator> _softCurrencyAnimator;
    std::unique_ptr<FirstIapDoublePackStoreAnimator> _hardCurrencyAnimator;
    std::unique_ptr<FirstIapDoublePackStoreAnimator> _pvpCurrencyAnimator;
    bool _resetAnimationAfterLeavingShop = false;
    /// Whether this showing subscribed: one made while the offer did not apply subscribed to nothing, and has nothing
    /// to undo when it is hidden.
    bool _following = false;
};

}  // namespace karvex::offers
