#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class AnimationClip;
class Image;
class Label;
class LayoutGroup;
}  // namespace karvex

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::store {
class BuyItemIap;
}

namespace karvex::offers {

class NewPiggyBankInteractor;
class NewPiggyBankPopup;
class NewPiggyBankStoreItemData;
class PiggyBankGlow;
class PiggySkeletonAnimation;

/// The piggy bank's card in the older packs store: its gems, its price once it can be broken, its colours by how full
/// it is and its time left once full.
class NewPiggyBankCard final : public Component {
public:
    void Describe(Fields& fields) override;

    void OnPressedCard();
    void ShowNoConnectionPopup();
    bool IsEmpty() const { return _isEmpty; }
    bool IsFull() const { return _isFull; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();
    void UpdateAnimation();
    void UpdateCountdown();
    void OnStoredAmountChanged(int, int) { Refresh(); }
    void OnExpirationChanged(DateTime) { Refresh(); }
    void OnBrokePiggyBank(int amount);
    static NewPiggyBankInteractor& Interactor();

    Ref<Label> _amountLabel;
    Ref<SceneObject> _titleLabel;
    Ref<SceneObject> _titleLabelIsFull;
    Ref<SceneObject> _buyButtonBackground;
    Ref<Image> _backgroundSprite;
    Ref<SceneObject> _frameAroundCardNotFull;
    Ref<SceneObject> _frameAroundCardFull;
    Ref<SceneObject> _emptyPiggyLabel;
    Ref<Label> _priceLabel;
    Ref<SceneObject> _expireTimeContainer;
    Ref<Label> _expireTimeLabel;
    Ref<PiggySkeletonAnimation> _piggySkeleton;
    Ref<AnimationClip> _glowAnimation;
    Ref<AnimationClip> _idleAnimation;
    Color _backgroundColorCantBuy = Color::Gray;
    Color _backgroundColorCanBuyButNotFull = Color::White;
    Color _backgroundColorFull = Color::Yellow;
    Ref<PiggyBankGlow> _piggyBankGlow;
    Ref<NewPiggyBankPopup> _popup;
    /// Only the pack store's own card names its table; a card placed elsewhere repositions none.
    Ref<LayoutGroup> _cardsTable;
    Ref<menus::DialogPopup> _dialogPopup;
    Ref<store::BuyItemIap> _buyItemIap;
    bool _isEmpty = true;
    bool _isHalfFull = false;
    bool _isFull = false;
};

/// A reduced piggy bank card for the platform's review, shown only in that mode: a price, and a purchase that fills the
/// bank first.
class PiggyBankCardUiAppleTest final : public Component {
public:
    void Describe(Fields& fields) override;

    void TryToEnable();
    void FakeBuy();

private:
    /// The piggy bank's review mode, as App handed it over.
    static bool AppleTestEnabled();
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    Ref<NewPiggyBankStoreItemData> _storeData;
    Ref<Label> _priceTag;
    /// Looked up on the card's object; a card laid out without a buy control sells nothing, so each use checks.
    Ref<store::BuyItemIap> _buyItemIap;
};

}  // namespace karvex::offers
