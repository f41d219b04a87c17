/*
 * Shows the discount ladder as a popup of cards and carries the player's choices back to the
 * model. The controller listens to the store, passes a completed purchase to the model, and waits
 * for the purchase's own popups before it opens the ladder. Its Show then connects the callbacks
 * of both popups and of the model, and hands a PresenterInfo to the presenter, which fills the
 * cards and sets their states. A pressed card goes back through the controller to the model, whose
 * callbacks collect the reward, redraw the ladder or close it. The main popup stays locked against
 * dismissal, so code that closes it has to unlock it first.
 */
#include "game/offers/progressive/progressive_discount_views.h"

#include <cmath>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/content/resources.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/utils/number_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/views/time_displays.h"
#include "game/analytics/offer_impression.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/progressive/pack_pictures.h"
#include "game/offers/progressive/progressive_discount_handler.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/store.h"

namespace karvex::offers {
namespace {

using localization::Localization;
using store::PriceFormatter::GetIapPriceLabel;

// How long the opening motion runs before the cards take their states.
constexpr float startupSeconds = 1.0F;
constexpr int popupWaitFrames = 3;

void Show(const Ref<SceneObject>& object, bool shown) {
    object->SetActive(shown);
}

void Show(const Ref<Label>& label, bool shown) {
    label->GetSceneObject().SetActive(shown);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    label->SetText(text);
}

const char* ClipOf(ProgressiveDiscountCurrencyCard::State state) {
    switch (state) {
        case ProgressiveDiscountCurrencyCard::State::OnFocus: return "OnFocus";
        case ProgressiveDiscountCurrencyCard::State::Bought: return "OnBought";
        // Covers Pending, and would also catch a state added without a clip of its own.
        default: return "OnPending";
    }
}

}  // namespace

KARVEX_COMPONENT(ProgressiveDiscountCurrencyCard);
KARVEX_COMPONENT(ProgressiveDiscountMainView);
KARVEX_COMPONENT(LoseProgressiveDiscountPopupView);

}  // namespace karvex::offers

namespace karvex::postpurchase::view {

using namespace ::karvex::offers;

// A card

void ProgressiveDiscountCurrencyCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("currencyAmount", _currencyAmount);
    fields.Required("cardButtonPrice", _cardButtonPrice);
    fields.Required("cardButtonText", _cardButtonText);
    fields.Required("cardOriginalPrice", _cardOriginalPrice);
    fields.Required("cardPriceWhenPending", _cardPriceWhenPending);
    fields.Required("offerTag", _offerTag);
    fields.Required("packImage", _packImage);
    // Not required, so each use of the icon tests for null first.
    fields("currencyIcon", _currencyIcon);
    fields.Required("slash", _slash);
    fields.Required("glowGroup", _glowGroup);
    fields("grayScaleMaterial", _grayScaleMaterial);
    fields.Required("images", _images);
    fields.Required("animator", _animator);
    // Methods are registered under these strings, so a string cannot change without whatever
    // refers to it by name.
    fields.Method("OnBuyPressed", &ProgressiveDiscountCurrencyCard::TriggerButton);
    fields.Method("SetPictureShade", &ProgressiveDiscountCurrencyCard::SetPictureShade);
}

// One shade goes to red, green and blue with full alpha, so 0.5 gives {0.5, 0.5, 0.5, 1} and the
// tint stays neutral.
void ProgressiveDiscountCurrencyCard::SetPictureShade(float shade) {
    const Color tint{shade, shade, shade, 1};
    if (_currencyIcon) _currencyIcon->SetColor(tint);
    _packImage->SetColor(tint);
}

void ProgressiveDiscountCurrencyCard::OnCreate() {
    StartupMaterial();
}

// A state set while the card was inactive was only stored; its clip starts here, once the card is
// active.
void ProgressiveDiscountCurrencyCard::OnEnable() {
    ApplyState();
}

// Both pictures take the same tint at creation, before a state's clip has drawn anything.
void ProgressiveDiscountCurrencyCard::StartupMaterial() {
    if (_currencyIcon) _currencyIcon->SetColor(_grayScaleMaterial);
    _packImage->SetColor(_grayScaleMaterial);
}

void ProgressiveDiscountCurrencyCard::Init(store::Currency currency, const std::string& itemSuffix,
                                           const std::string& currencyAmount, const std::string& originalPrice,
                                           const std::string& discountedPrice, const std::string& discountInfo,
                                           bool isFree) {
    // A card is filled again when the ladder is opened for another pack, so each element that the
    // free branch below changes is first put back to its look for a paid rung.
    Show(_slash, true);
    Show(_cardButtonPrice, true);
    Show(_cardOriginalPrice, true);
    Show(_glowGroup, false);
    Show(_cardButtonText, false);
    // The pack's picture is the store's, by its product code. The currency's icon is a glyph of the theme's icon
    // font, which the map's pictures, textures all, cannot hold: it is set from the theme.
    if (_packImage) _images->InitImage(itemSuffix, *_packImage);
    if (_currencyIcon) _currencyIcon->SetSprite(CurrencyIconOf(currency));
    std::string price = discountedPrice;
    if (isFree) {
        // The free rung swaps its price, old price and slash for a buy text and a glow. The
        // coloured label still goes to the pending price, which is what a free rung to come shows.
        price = Format("<color=#07B90D>{0}!</color>", discountedPrice);
        SetText(_cardButtonText, Localization::Get("BuyIAPButton"));
        Show(_cardButtonText, true);
        Show(_slash, false);
        Show(_cardButtonPrice, false);
        Show(_cardOriginalPrice, false);
        Show(_glowGroup, true);
    }
    SetText(_currencyAmount, currencyAmount);
    SetText(_cardButtonPrice, price);
    SetText(_cardPriceWhenPending, price);
    SetText(_cardOriginalPrice, originalPrice);
    SetText(_offerTag, discountInfo);
}

void ProgressiveDiscountCurrencyCard::SetState(State state) {
    _currentState = state;
    // An inactive card keeps the state for OnEnable to play. Listeners are told below in either
    // case.
    if (GetSceneObject().ActiveInHierarchy()) ApplyState();
    OnStateChange(state);
}

void ProgressiveDiscountCurrencyCard::ApplyState() {
    // The state's clip draws all that the state shows, from its start: tint, frame, check, the buy button and the
    // price of a rung to come.
    const std::string_view clip = ClipOf(_currentState);
    if (ClipState* state = _animator->State(clip)) state->time = 0;
    _animator->Play(clip);
}

void ProgressiveDiscountCurrencyCard::TriggerButton() {
    // Saved before the button's callback, because that callback starts the purchase and the
    // impression data should already be in the cache by then.
    analytics::SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(GetSceneObject());
    ButtonTriggered();
}

// Steps through the states in a circle: Pending, OnFocus, Bought, then Pending again.
void ProgressiveDiscountCurrencyCard::Test() {
    switch (_currentState) {
        case State::Pending: return SetState(State::OnFocus);
        case State::OnFocus: return SetState(State::Bought);
        default: return SetState(State::Pending);
    }
}

}  // namespace karvex::postpurchase::view

namespace karvex::offers {

// The popups

void ProgressiveDiscountMainView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("panelArea", _panelArea);
    fields.Required("progressBar", _progressBar);
    fields.Required("animator", _animator);
    // A path, not an object: the presenter loads it when it first builds the cards, and builds
    // none if nothing loads.
    fields("cardTemplate", _cardTemplate);
    fields.Method("OnClosePressed", &ProgressiveDiscountMainView::Click);
}

void ProgressiveDiscountMainView::OnCreate() {
    PopupView::OnCreate();
    // DismissMainView lifts this lock before it closes the popup, so leaving goes through the
    // controller and its question about losing the discount.
    SetCanDismiss(false);
}

// Plays the opening motion from its start and calls back after startupSeconds; an empty callback
// is allowed.
void ProgressiveDiscountMainView::TriggerStartup(std::function<void()> onFinishStartup) {
    if (ClipState* state = _animator->State("MainMotion")) state->time = 0;
    _animator->Play("MainMotion");
    // The callback is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures would die with this temporary lambda at the first wait.
    StartRoutine([](std::function<void()> done) -> Routine {
        co_await Seconds(startupSeconds);
        if (done) done();
    }(std::move(onFinishStartup)));
}

void LoseProgressiveDiscountPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("ClickExit", &LoseProgressiveDiscountPopupView::ClickExit);
    fields.Method("ClickReturn", &LoseProgressiveDiscountPopupView::ClickReturn);
}

void LoseProgressiveDiscountPopupView::ClickExit() {
    RunDismissing(onClickExit);
}

void LoseProgressiveDiscountPopupView::ClickReturn() {
    RunDismissing(onClickReturn);
}

void LoseProgressiveDiscountPopupView::OnEnable() {
    PopupView::OnEnable();
    // Neither the back key nor a tap beside it closes it.
    SetCanDismiss(false);
}

// Unlocks the popup just for the action, because both of the controller's actions dismiss this
// popup and the lock would stand in their way.
void LoseProgressiveDiscountPopupView::RunDismissing(const std::function<void()>& action) {
    // Taken before the action runs, since this reference is what tells afterwards whether the
    // popup still exists.
    const Ref<LoseProgressiveDiscountPopupView> self = this;
    SetCanDismiss(true);
    action();
    // The action may have destroyed the popup along with its screen.
    if (self) SetCanDismiss(false);
}

// The presenter

void ProgressiveDiscountViewPresenter::Present(ProgressiveDiscountMainView& view, const PresenterInfo& info,
                                               std::function<void()> onButtonTriggered) {
    // The cards are built at the first call and kept for later ladders, so their number comes from
    // the first info's discounts.
    if (!_hasCards) {
        _hasCards = true;
        const Ref<SceneObject> cardTemplate = Resources::Load<SceneObject>(view.CardTemplate());
        for (std::size_t index = 0; cardTemplate && index < info.discounts.size(); ++index) {
            const Ref<SceneObject> card = Instantiate(cardTemplate, view.PanelArea());
            card->SetName("Card" + std::to_string(index));
            // The entry is null if the template has no card component. It is still added, so that
            // a card's index stays equal to its rung's index; the loops below skip nulls.
            _cards.push_back(card->GetComponent<ProgressiveDiscountCurrencyCard>());
        }
    }
    // The same suffix and first amount mean the same ladder, so going from step 2 to step 3 leaves
    // texts and callbacks alone and just moves the states. An empty suffix does not count as a
    // change by itself.
    if ((!info.itemSuffix.empty() && info.itemSuffix != _currItemSuffix) ||
        info.firstItemAmount != _currFirstItemAmount) {
        _currItemSuffix = info.itemSuffix;
        _currFirstItemAmount = info.firstItemAmount;
        SetUpCards(info, onButtonTriggered);
    }
    // A ladder at its beginning must not show rungs bought in an earlier one while the opening
    // motion plays.
    if (info.progressionStep <= 1) {
        view.ProgressBar()->Reset();
        for (const Ref<ProgressiveDiscountCurrencyCard>& card : _cards) {
            if (card) card->SetState(ProgressiveDiscountCurrencyCard::State::Pending);
        }
    }
    // Comes before FinishStartup, because a card plays its clip at once only while it is active.
    view.Show();
    const int step = info.progressionStep;
    // The popup may be destroyed during the opening motion, so the delayed call tests this
    // reference first.
    const Ref<ProgressiveDiscountMainView> shown = &view;
    // Past the first step the player has already seen the opening motion, so the states are set at
    // once.
    if (step > 1) return FinishStartup(view, step);
    view.TriggerStartup([this, shown, step] {
        if (shown) FinishStartup(*shown, step);
    });
}

void ProgressiveDiscountViewPresenter::SetUpCards(const PresenterInfo& info,
                                                  const std::function<void()>& onButtonTriggered) {
    const store::Currency currency = store::PriceFormatter::GetCurrencyFromSuffix(_currItemSuffix);
    // Stops at the shorter list, since the cards were counted from an earlier info.
    for (std::size_t index = 0; index < _cards.size() && index < info.discounts.size(); ++index) {
        const Ref<ProgressiveDiscountCurrencyCard>& card = _cards[index];
        if (!card) continue;
        const IDiscount& rung = *info.discounts[index];
        // Card 0 stands for the pack that opened the ladder and has an amount of its own; the
        // later cards share the amount of the discounted packs.
        const std::int64_t amount = index == 0 ? _currFirstItemAmount : info.itemAmount;
        const float discount = rung.GetDiscountAmount();
        // The tag's text puts its number before a percent sign ("-{0}%"), so it is given the whole percent: the
        // fraction would read "-0.2%" for a fifth off.
        const float percentOff = std::round(discount * 100);
        card->Init(currency, _currItemSuffix, store::PriceFormatter::FormatAmount(amount, currency),
                   GetIapPriceLabel(info.price), GetIapPriceLabel(rung.GetPrice()),
                   store::PriceFormatter::GetOfferString(percentOff, 0),
                   core::KarvexUtils::AproximatelyEquals(discount, 1, 0.005F));
        // Set together with the texts, so it remains in use until the cards are filled for another
        // pack.
        card->ButtonTriggered = onButtonTriggered;
    }
}

// Marks the cards before the step as bought, the one at the step as on offer and the rest as
// pending. At step 1, card 0 is Bought and card 1 has the focus; at step 3, cards 0 to 2 are
// Bought.
void ProgressiveDiscountViewPresenter::FinishStartup(ProgressiveDiscountMainView& view, int progressionStep) {
    for (std::size_t index = 0; index < _cards.size(); ++index) {
        if (!_cards[index]) continue;
        const int at = static_cast<int>(index);
        _cards[index]->SetState(at < progressionStep    ? ProgressiveDiscountCurrencyCard::State::Bought
                                : at == progressionStep ? ProgressiveDiscountCurrencyCard::State::OnFocus
                                                        : ProgressiveDiscountCurrencyCard::State::Pending);
    }
    view.ProgressBar()->MoveToStep(progressionStep);
}

// The controller

ProgressiveDiscountViewController::ProgressiveDiscountViewController(
    ui::ScreenViewPresenter& screenViewPresenter,
    ui::LazyViewReference<ProgressiveDiscountMainView> postPurchaseMainPopup,
    ui::LazyViewReference<LoseProgressiveDiscountPopupView> loseDiscount,
    const Ref<economy::CollectRewardsPopupPlayer>& collectRewards)
    : _store(&App::Store()),
      _mainView(std::move(postPurchaseMainPopup)),
      _loseDiscountView(std::move(loseDiscount)),
      _svPresenter(&screenViewPresenter),
      _collectRewardsPopupPlayer(collectRewards),
      _handler(std::make_unique<ProgressiveDiscountHandler>(App::MetagameCommunication())),
      _progressiveDiscount(std::make_unique<ProgressiveDiscount>(*_handler)) {
    // The first event moves the ladder; the other two just record what led to the purchase, for
    // the impression's trigger. Dispose removes all three by the same owner.
    _store->IapProductTransactionSuccess.Subscribe(this, &ProgressiveDiscountViewController::OnIapTransactionSuccess);
    _store->NotEnoughCurrency.Subscribe(this, &ProgressiveDiscountViewController::OnNotEnoughCurrency);
    _store->BuyingCurrencyFromStore.Subscribe(this, &ProgressiveDiscountViewController::OnBuyingCurrencyFromStore);
}

ProgressiveDiscountViewController::~ProgressiveDiscountViewController() {
    Dispose();
}

void ProgressiveDiscountViewController::Dispose() {
    // Store and presenter are tested separately, so that if one is missing the other is still
    // unsubscribed.
    if (_store) {
        _store->IapProductTransactionSuccess.UnsubscribeAll(this);
        _store->NotEnoughCurrency.UnsubscribeAll(this);
        _store->BuyingCurrencyFromStore.UnsubscribeAll(this);
    }
    // A ladder still waiting for the purchase's popups to close stops waiting: the stack outlives the controller.
    if (_svPresenter) _svPresenter->PopupStack().PopupCountChanged.UnsubscribeAll(this);
}

void ProgressiveDiscountViewController::OnBuyingCurrencyFromStore(store::Category storeCategory, int position,
                                                                  store::CurrencyType currencyType,
                                                                  store::CardType cardType) {
    using store::CurrencyType;
    if (storeCategory == store::Category::DailyDeals) {
        // A fallback offer is named by its currency. One with another currency leaves the switch
        // and is named by its position, like an ordinary deal.
        if (cardType == store::CardType::FallbackOffer) {
            switch (currencyType) {
                case CurrencyType::SoftCurrency: _trigger = "Fallback Coins Special Offer"; return;
                case CurrencyType::HardCurrency: _trigger = "Fallback Diamonds Special Offer"; return;
                case CurrencyType::PVPCurrency: _trigger = "Fallback Token Special Offer"; return;
                default: break;
            }
        }
        // A card at position 2 gives "StoreDailyDealCard2".
        _trigger = Format("StoreDailyDealCard{0}", position);
        return;
    }
    // A purchase from another category is logged as an error but still gets a trigger, made of the
    // category's and the currency's names, so the impression does not carry the one from an
    // earlier purchase.
    sdk::Get<sdk::Monitoring>().LogMessage(
        "ProgressiveDiscountViewController.OnBuyingCurrencyFromStore: Unknown IAP triggered Progressive Discount",
        sdk::Severity::Error,
        {{"category", EnumName(storeCategory)},
         {"cardType", EnumName(cardType)},
         {"currencyType", EnumName(currencyType)}});
    _trigger = Format("{0}-{1}", EnumName(storeCategory), EnumName(currencyType));
}

void ProgressiveDiscountViewController::OnNotEnoughCurrency(const store::ShowNotEnoughCurrencyInfo& info) {
    switch (info.Currency) {
        case store::Currency::Soft: _trigger = "Out of Coins"; break;
        case store::Currency::Hard: _trigger = "Out of Diamonds"; break;
        case store::Currency::PVP: _trigger = "Out of Tokens"; break;
        // Another currency leaves the earlier trigger in place.
        default: break;
    }
}

void ProgressiveDiscountViewController::OnIapTransactionSuccess(const store::Store::IapProductSuccessResult& result) {
    auto* pack = dynamic_cast<store::StoreItemPackData*>(&result.Buyable);
    // The pack store sells a pack through its card's own item, which stands for the pack: the ladder is that pack's.
    if (!pack) pack = ProgressiveDiscount::PackOfProduct(result.Buyable.IapId());
    // Purchases that do not move the ladder end here, with neither the model nor the popup
    // touched.
    if (!pack || !_progressiveDiscount->CanBuy(pack)) return;
    // The model moves first, because Show reads the step and the rungs from it.
    _progressiveDiscount->UpdateState(*pack, result.IapReward);
    ShowOrSchedule();
}

void ProgressiveDiscountViewController::ShowOrSchedule() {
    // Counts purchases whose ladder has not been shown yet; whichever path shows them takes the
    // whole count.
    ++_waiting;
    // The purchase's own popups (its rewards, its thanks) open only after it is announced: the count is taken once they
    // are up.
    const Ref<ProgressiveDiscountViewController> self = this;
    // The routine runs on the app's helper, not on the controller, and holds the reference as a
    // parameter so that it lives in the coroutine's frame across the wait.
    App::RoutineHelper().StartRoutine([](Ref<ProgressiveDiscountViewController> controller) -> Routine {
        co_await Frames(popupWaitFrames);
        // The store may have closed, and its controller gone, over those frames.
        if (controller) controller->ScheduleShow();
    }(self));
}

void ProgressiveDiscountViewController::ScheduleShow() {
    ui::PopupViewStack& stack = _svPresenter->PopupStack();
    _popupCountOnIapTransactionSuccess = stack.ActivePopupsNumber();
    if (_popupCountOnIapTransactionSuccess == 0) {
        // The count is zeroed before the first Show. After two purchases within the wait, the
        // first routine shows twice and the second finds 0 and shows nothing.
        for (int shown = std::exchange(_waiting, 0); shown > 0; --shown) Show();
        return;
    }
    // A second purchase may arrive while the first still waits. Removing the old subscription
    // keeps a single one, measured against the new count.
    stack.PopupCountChanged.UnsubscribeAll(this);
    stack.PopupCountChanged.Subscribe(this, &ProgressiveDiscountViewController::OnPopupCountChanged);
}

void ProgressiveDiscountViewController::OnPopupCountChanged() {
    // Waits for the count to fall below the one taken at scheduling: with 2 popups then, a change
    // to 3 or 2 is ignored and a change to 1 opens the ladder.
    if (_svPresenter->PopupStack().ActivePopupsNumber() >= _popupCountOnIapTransactionSuccess) return;
    // Must come before Show, which opens a popup itself and so changes the count that this method
    // listens to.
    _svPresenter->PopupStack().PopupCountChanged.UnsubscribeAll(this);
    for (int shown = std::exchange(_waiting, 0); shown > 0; --shown) Show();
}

void ProgressiveDiscountViewController::Show() {
    const Ref<LoseProgressiveDiscountPopupView> lose = _loseDiscountView.Value();
    const Ref<ProgressiveDiscountMainView> main = _mainView.Value();
    // Both popups are needed, since leaving the main one leads to the other.
    if (!main || !lose) return;
    // Assigned anew at each Show, which replaces the earlier callbacks instead of adding to them.
    lose->onClickExit = Guard(this, [this] { OnLoseDiscountExit(); });
    lose->onClickReturn = Guard(this, [this] { OnLoseDiscountReturn(); });
    main->onClick = Guard(this, [this] { OnMainViewExit(); });
    ProgressiveDiscount& model = *_progressiveDiscount;
    model.BoughtDiscountPack =
        Guard(this, [this](const store::IapReward& reward) { OnDiscountPurchaseSuccess(reward); });
    model.BoughtEndPack = Guard(this, [this] { OnBoughtEndPack(); });
    model.ProgressStateMismatch = Guard(this, [this] { OnProgressStateMismatch(); });

    const int step = model.ProgressionStep().Value();
    const std::vector<DiscountItem>& rungs = model.Rungs();
    // A step that the server moved outside the ladder has no rung to read the discount of: it logs no impression
    // rather than read past the rungs.
    if (step >= 0 && static_cast<std::size_t>(step) < rungs.size()) {
        // Null at the free step, which therefore logs no impression: there is no product to
        // report.
        store::DiscountItemPackData* pack = model.GetCurrentBuyable();
        if (pack && pack->IapId() && !pack->IapId()->DefaultSku().empty()) {
            analytics::PurchaseAnalytics::IapImpression(pack->IapId(), pack, 1, "");
            // Positions count from 1 and rung 0 is the opening pack, so step 1 is reported as
            // position 2 with the discount of rung 1.
            ScheduleImpression(*pack, rungs[static_cast<std::size_t>(step)].GetDiscountAmount(), step + 1);
        }
    }
    // The callback buys the step that is current when the card is pressed, not the one at the time
    // of this call, so cards that keep an old callback still buy the right step.
    _presenter.Present(*main, model.MakePresenterInfo(),
                       Guard(this, [this] { _progressiveDiscount->BuyWithCurrentDiscount(); }));
}

void ProgressiveDiscountViewController::ScheduleImpression(store::DiscountItemPackData& pack, float discount,
                                                           int position) {
    // All that the builder needs from the pack and the controller is copied into locals first, so
    // the lambda captures values and depends on neither of them staying alive.
    const std::string productId = pack.IapId()->DefaultSku();
    const int tier = pack.IapId()->ExpectedPriceTier();
    const std::string name = [this] {
        const store::IapReward& reward = _progressiveDiscount->CurrentIapReward();
        // Gems come before tokens, and coins are what remains: 0 gems and 5 tokens give "Tokens
        // Progressive Discount".
        const char* currency = reward.Gems >= 1 ? "Diamonds" : reward.Tokens > 0 ? "Tokens" : "Coins";
        return std::string(currency) + " Progressive Discount";
    }();
    // A copy, so that a later store event which changes the trigger does not alter this
    // impression.
    const std::string trigger = _trigger;
    analytics::OfferImpressionTarget::ScheduleOfferImpressionOnce(
        _mainView.Value().Get(), [=](analytics::OfferImpressionBuilder& builder) {
            using analytics::OfferImpressionData;
            return builder.SetSource(analytics::OfferImpressionData::ImpressionSource::ProgressiveDiscount)
                .SetLocation(App::CurrentScreenName())
                .SetRevenueType(analytics::RevenueType::Iap)
                .SetOfferName(name)
                .SetOfferId("")
                .SetSaleMultiplier(1)
                .SetPriceDiscount(discount)
                .SetTrigger(trigger)
                .SetPrice(tier)
                .SetPriceLocal(OfferImpressionData::ExtractNumberFromLocalPrice(productId))
                .SetCurrencyCodeLocal(OfferImpressionData::ExtractCurrencyFromLocal(productId))
                .SetProductId(productId)
                .SetOfferPosition(position)
                .SetImpressionKind(analytics::ImpressionKind::Popup)
                .Build();
        });
}

void ProgressiveDiscountViewController::DismissMainView() {
    // Tested before Value is asked for, so that closing does not bring up a popup that was never
    // used.
    if (!_mainView.Initialized()) return;
    const Ref<ProgressiveDiscountMainView> main = _mainView.Value();
    if (!main) return;
    main->SetCanDismiss(true);
    main->Dismiss();
}

// Closing the main popup does not give up the ladder yet: the model is untouched until the player
// confirms in the second popup.
void ProgressiveDiscountViewController::OnMainViewExit() {
    DismissMainView();
    if (const Ref<LoseProgressiveDiscountPopupView> lose = _loseDiscountView.Value()) lose->Show();
    // DismissMainView left the popup unlocked. It is locked again here, because
    // OnLoseDiscountReturn shows it without passing through OnCreate.
    if (const Ref<ProgressiveDiscountMainView> main = _mainView.Value()) main->SetCanDismiss(false);
}

// The model has not moved, so the popup is shown again without the presenter and the cards replay
// their stored states when enabled.
void ProgressiveDiscountViewController::OnLoseDiscountReturn() {
    if (const Ref<LoseProgressiveDiscountPopupView> lose = _loseDiscountView.Value()) lose->Dismiss();
    if (const Ref<ProgressiveDiscountMainView> main = _mainView.Value()) main->Show();
}

// Here the player's refusal becomes final: the main popup is already closed, so what remains is to
// close the question and cancel the ladder in the model.
void ProgressiveDiscountViewController::OnLoseDiscountExit() {
    if (const Ref<LoseProgressiveDiscountPopupView> lose = _loseDiscountView.Value()) lose->Dismiss();
    _progressiveDiscount->CancelDiscountProgress();
}

void ProgressiveDiscountViewController::OnDiscountPurchaseSuccess(const store::IapReward& rewards) {
    if (_collectRewardsPopupPlayer)
        _collectRewardsPopupPlayer->CollectRewards("", {}, rewards.Gold, rewards.Gems, rewards.Tokens);
}

// With the last rung taken there is nothing left to lose, so the popup closes without the
// question.
void ProgressiveDiscountViewController::OnBoughtEndPack() {
    DismissMainView();
}

void ProgressiveDiscountViewController::OnProgressStateMismatch() {
    // If the model's step is still on the ladder, the popup is redrawn at that step: at 3, cards 0
    // to 2 show as bought. At 0 no ladder is open and the popup closes.
    if (_progressiveDiscount->ProgressionStep().IsDiscountAvailable()) return Show();
    DismissMainView();
}

}  // namespace karvex::offers
