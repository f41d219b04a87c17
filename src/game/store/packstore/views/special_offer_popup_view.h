#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/popup_view.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/views/daily_gems_offer_view.h"
#include "game/store/packstore/views/special_offer_views.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::store {
class TimedElementView;
}

namespace karvex::store::view {

class DailyGemsOfferView;

/// One special offer on its own: its title, countdown, badge and price, with a body of its currencies or of its
/// things, or the daily diamonds delivery of the login rewards. It only tells of the taps: whoever opens it decides.
/// The popup factory hands it out lazily by its template's name, "SpecialOfferPopupView" or "NativeOfferPopupView"
/// (`GetLazy<SpecialOfferPopupView>(name)`), which stands in for getters of its own, as the factory keeps no accessor
/// per popup; no screen of the game opens it yet.
class SpecialOfferPopupView : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void Initialize(const SpecialOfferData& specialOfferData, bool showCloseButton);
    void InitializeForDailyGems();
    void SetTitle(const std::string& offerName);
    /// The body of an offer of things: the multiple-offer view shows it.
    void SetMultipleOfferBody(const SpecialOfferData& offer);
    void SetBadgeValue(const SpecialOfferData& offer);
    void OnGoToStoreClicked();
    void OnBuyClicked();
    void Close();
    void Dismiss(bool instant) override;
    /// An info tap inside the body of things: raises `OnOpenPopupInfo`.
    void OnInfoButtonClicked(helper::SpecialOfferType offerType, const std::string& itemId);
    /// The popup's bounding rectangle, `popupArea`, under the name that the offer impressions' interface gives it.
    Ref<RectTransform> GetBoundingRect() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The daily gems body's texts for that login reward.
    static ViewInfo ParseDailyGemData(const achievements::LoginReward* loginReward);

private:
    void SetCurrencyBody(const SpecialOfferData& offer);
    Routine CheckTitleWidth();

    Ref<SpecialOfferMultipleView> _specialOfferMultipleView;
    Ref<SceneObject> _currencyOfferBody;
    Ref<SpecialOfferCurrencyCard> _softCurrencyView;
    Ref<SpecialOfferCurrencyCard> _hardCurrencyView;
    Ref<SpecialOfferCurrencyCard> _pvpCurrencyView;
    Ref<RectTransform> _containerDailyGemsOfferView;
    Ref<DailyGemsOfferView> _dailyGemsOfferView;
    Ref<RectTransform> _titleContainer;
    Ref<Label> _offerTitle;
    Ref<BadgeSpecialOffer> _badgeSpecialOffer;
    Ref<TimedElementView> _timeCounterWidget;
    Ref<SpecialOfferTime> _specialOfferTime;
    Ref<SpecialOfferButtonPrice> _buttonPrice;
    Ref<Button> _closeButton;
    Ref<Button> _storeButton;
    Ref<Button> _buyButton;
    Ref<RectTransform> _popupArea;

public:
    Signal<> CloseButtonClicked;
    Signal<> GoToStoreClicked;
    Signal<> BuyOfferClicked;
    Signal<> OfferExpired;
    Signal<helper::SpecialOfferType, const std::string&> OnOpenPopupInfo;

private:
    TimedElementViewController _countdown;
};

}  // namespace karvex::store::view
