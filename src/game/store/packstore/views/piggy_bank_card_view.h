#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/color.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::store {

class TimedElementView;

/// The piggy bank's card in the store: the gems it holds, its price once it can be broken, and its time left once
/// full. Its template has none of a priced card's cover, sold-out words or badge, which it would otherwise show as
/// every priced card does.
class PiggyBankCardView : public PricedCardView {
public:
    static constexpr std::string_view hardValueFormatTextKey = "HardCurrency";
    static constexpr std::string_view piggyBankTextKey = "PiggyBankTitle";

    void Describe(Fields& fields) override;
    void SetData() override;
    int GetPosition() const override { return GetPositionBasedOnOtherCardsInPanelsArea<PiggyBankCardView>(); }

    /// Set by the controller: whether the bank is full.
    std::function<bool()> isFull;
    /// The countdown of a full bank, made by the controller from `timeCounterWidget` under `timeFieldAnchoringAid` the
    /// first time it is asked for.
    Ref<TimedElementView> CreateTimer();

    /// "PIGGY BANK", in the device's capitals.
    static std::string GetItemTitle();
    /// The gems it gives, as they are shown, in full: "[icon=diamond] 1,250".
    static std::string GetRewardLabel(std::int64_t quantity);
    /// Colours and frames: empty, filling or full.
    void UpdateView();

private:
    Ref<Label> _productAmount;
    Ref<SceneObject> _piggyBankToolTip;
    Ref<Label> _productValue;
    Ref<SceneObject> _priceArea;
    Ref<SceneObject> _emptyPiggyBankArea;
    Ref<RectTransform> _timeFieldAnchoringAid;
    /// A timer of the template's own beside the countdown, when it has one: shown while the bank can be broken.
    Ref<TimedElementView> _timeCounterWidgetView;
    bool _changeColors = true;
    Ref<Image> _background;
    Ref<SceneObject> _backgroundFull;
    Ref<SceneObject> _top;
    Ref<SceneObject> _topFull;
    Ref<SceneObject> _border;
    Ref<SceneObject> _borderFull;
    Ref<SceneObject> _flaresFull;
    Color _emptyColor{0.2F, 0.24F, 0.3F, 1};
    Color _halfColor{0.87F, 0.42F, 0.55F, 1};
    Ref<TimedElementView> _timeCounterWidget;
    std::int64_t _rewardAmount = 0;
    /// Made from `_timeCounterWidget` under `_timeFieldAnchoringAid`.
    Ref<TimedElementView> _timeCounter;
};

}  // namespace karvex::store
