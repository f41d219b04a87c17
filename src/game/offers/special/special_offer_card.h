#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "game/offers/special/special_offer_item.h"
#include "game/store/currency.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::gear {
class GearData;
}

namespace karvex::bundles {
class BundleDownloadStatusView;
class DownloadableTexture;
}  // namespace karvex::bundles

namespace karvex::store {
class CurrencyRangeProperties;
}

namespace karvex::offers {

/// Counts a label's time down, a second at a time, and calls back at zero.
class TimerCountdown : public Component {
public:
    /// Ignored while a countdown runs. A negative time shows as zero.
    void Initialize(TimeSpan timeRemaining, std::function<void()> onCompleted);
    /// Without calling back.
    void Stop();
    void UpdateLabel();
    TimeSpan TimeLeft() const { return _timeLeft; }
    bool IsRunning() const { return _running; }

private:
    Routine CountDown();

    /// The label on the same object; a countdown placed without one only counts.

    Ref<Label> _target;
    RoutineHandle _countdown;
    std::function<void()> _onCompletedCallback;
    TimeSpan _timeLeft;
    bool _running = false;
};

/// Fills one item card of an offer with a currency and its amount: the picture of the amount's range among the
/// currency's ranges, its icon and the amount.
class SpecialOfferCurrencyCardPopulator : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(store::Currency currency, std::int64_t amount);

private:
    Ref<Label> _currencyQuantity;
    Ref<Image> _itemIcon;
    /// Soft, hard and PvP currency, in that order.
    std::vector<Ref<store::CurrencyRangeProperties>> _currencyRangeProperties;
    std::vector<Ref<SceneObject>> _currencies;
};

/// Fills one item card of an offer with a weapon: its name, its kind and tier, and its picture, which is downloaded
/// when the game does not ship it, with the download's state meanwhile.
class SpecialOfferWeaponCardPopulator : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(const weapons::WeaponData& weaponData);

private:
    Ref<Label> _weaponName;
    Ref<Label> _weaponTier;
};

/// Fills one item card of an offer with a gear item: its name, its defence points, and its store icon once the gear's
/// content is here, with the download's state meanwhile.
class SpecialOfferGearCardPopulator : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(const gear::GearData& gearData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine LoadTexture(Ref<gear::GearData> gear);

    Ref<Label> _gearName;
    Ref<Label> _gearTier;
    Ref<Image> _gearTexture;
    Ref<bundles::BundleDownloadStatusView> _downloadView;
    Ref<gear::GearData> _gear;
    RoutineHandle _textureRoutine;
    /// The routine waits for the populator to be shown.
    bool _startWhenShown = false;
};

/// Lays an offer's items out in a row, joined by plus signs, and sizes its card to fit them.
class InnerCardSpawner : public Component {
public:
    void Describe(Fields& fields) override;

    void SpawnOfferItems(std::vector<OfferItem> items);
    float CalculateCardItemsWidth() const;
    /// The items' width and the padding on both sides.
    int TotalWidth() const;
    /// The widths of the templates.
    float CurrencyCardWidth() const { return WidthOf(_currencyCardTemplate); }
    float WeaponCardWidth() const { return WidthOf(_weaponCardTemplate); }
    float GearCardWidth() const { return WidthOf(_gearCardTemplate); }
    float PlusSignWidth() const { return WidthOf(_plusSignTemplate); }

protected:
    void OnDisable() override;

private:
    static float WidthOf(const Ref<SceneObject>& original);
    Ref<SceneObject> Place(const Ref<SceneObject>& original, float& x);

    int _minWidth = 200;
    int _padding = 16;
    Ref<SceneObject> _currencyCardTemplate;
    Ref<SceneObject> _weaponCardTemplate;
    Ref<SceneObject> _gearCardTemplate;
    Ref<SceneObject> _plusSignTemplate;
    Ref<RectTransform> _offerItemsContainer;
    Ref<RectTransform> _targetResizableWidget;
    std::vector<OfferItem> _offerItems;
    std::vector<Ref<SceneObject>> _spawnedCards;
};

/// An offer on its own: its items, title, price and time left, with buttons to buy it, to go to the store and to
/// close. Whoever opens it decides what they do. No screen of this build opens it yet: it stands whole, with its
/// template, for one that shows an offer on its own.
class OfferPopup : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    Signal<> GoToStoreClicked;
    Signal<> BuyOfferClicked;
    Signal<> OfferExpired;
    Signal<> CloseButtonClicked;

    void Initialize(std::vector<OfferItem> offerItems, const std::string& price, const std::string& localizedTitle,
                    TimeSpan remainingTimeSpan, bool showCloseButton);
    void OnGoToStoreClicked();
    void OnBuyClicked();
    void Close();

protected:
    void OnLateEnable() override;

private:
    Ref<Label> _offerTitle;
    Ref<Label> _priceLabel;
    Ref<TimerCountdown> _remainingTime;
    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<InnerCardSpawner> _innerCardsSpawner;
    Ref<SceneObject> _closeButton;
    TimeSpan _remainingTimeSpan;
};

}  // namespace karvex::offers
