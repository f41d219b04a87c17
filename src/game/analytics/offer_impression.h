#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/enum.h"
#include "base/json.h"
#include "engine/routines/routine.h"
#include "engine/routines/waits.h"
#include "engine/scene/component.h"
#include "framework/analytics/parameters.h"
#include "framework/ui/rect_bounds_retriever.h"
#include "game/store/iap/iap_id.h"

namespace karvex {
class RectTransform;
class SceneObject;
}  // namespace karvex

namespace karvex::analytics {

/// Where a paid offer is shown.
KARVEX_ENUM(ImpressionKind, Invalid = 0, Store = 1, Popup = 2, Other = 3, HubButton = 4);
/// How a paid offer is paid for.
KARVEX_ENUM(RevenueType, Invalid = 0, Iap = 1, Sub = 2, Bundle = 3, Free = 4, Gems = 5);

/// One sighting of an offer with a real-money price: which offer, where, in which place and at which prices.
struct OfferImpressionData {
    /// The feature that shows an offer.
    KARVEX_ENUM(ImpressionSource, None = 0, OutOfCurrency = 1, FirstPurchaseOffer = 2, ProgressiveDiscount = 3,
                SpecialOffer = 4, PiggyBank = 5, Store = 6, LoginRewards = 7, Subscription = 8);

    ImpressionSource source = ImpressionSource::None;
    std::string offerName;
    int offerPosition = 0;
    ImpressionKind impressionKind = ImpressionKind::Invalid;
    std::string offerId;
    double saleMultiplier = 0;
    double priceDiscount = 0;
    double price = 0;
    double priceLocal = 0;
    std::string currencyCodeLocal;
    std::string productId;
    RevenueType revenueType = RevenueType::Invalid;
    std::string trigger;
    std::string location;

    virtual ~OfferImpressionData() = default;

    /// The event's fourteen parameters, each as text.
    virtual JsonValue ToFormattedJsonObject() const;
    Parameters GetPayload() const;
    /// Logs "OfferImpression".
    void TriggerEvent() const;

    /// The product's price in the player's store currency, to two decimals; a price of 0 is reported as an error.
    static double ExtractNumberFromLocalPrice(const std::string& productId);
    /// As above, for the product of a shop's product record; only its id is read.
    static double ExtractNumberFromLocalPrice(const store::ProductInfo& productInfo);
    static std::string ExtractCurrencyFromLocal(const std::string& productId);
    static std::string ExtractCurrencyFromLocal(const store::ProductInfo& productInfo);
    static void SendLocalPriceParseErrorAnalytics(std::string_view currencyValue, std::string_view error);
    /// What an out-of-currency offer names as its trigger, from what the player tried to buy.
    static std::string ExtractTrigger(std::string_view triggerBuy);
};

/// Fills an impression and hands it out only once every field has been set, even to an empty or zero value.
class OfferImpressionBuilder {
public:
    static constexpr std::string_view ScreenShowTriggerName = "screenshow";

    KARVEX_ENUM(RequiredFields, Source = 0, OfferName = 1, OfferPosition = 2, ImpressionKind = 3, OfferId = 4,
                SaleMultiplier = 5, PriceDiscount = 6, Price = 7, PriceLocal = 8, CurrencyCodeLocal = 9, ProductId = 10,
                RevenueType = 11, Trigger = 12, Location = 13);

    static OfferImpressionBuilder Create() { return {}; }

    OfferImpressionBuilder& SetSource(OfferImpressionData::ImpressionSource source);
    OfferImpressionBuilder& SetOfferName(std::string offerName);
    OfferImpressionBuilder& SetOfferPosition(int offerPosition);
    OfferImpressionBuilder& SetOfferPositionAsTheOnlyOneInScreen();
    OfferImpressionBuilder& SetImpressionKind(ImpressionKind kind);
    OfferImpressionBuilder& SetOfferId(std::string offerId);
    OfferImpressionBuilder& SetSaleMultiplier(double saleMultiplier);
    OfferImpressionBuilder& SetPriceDiscount(double priceDiscount);
    OfferImpressionBuilder& SetPrice(double price);
    OfferImpressionBuilder& SetPriceLocal(double priceLocal);
    OfferImpressionBuilder& SetCurrencyCodeLocal(std::string currencyCode);
    OfferImpressionBuilder& SetProductId(std::string productId);
    OfferImpressionBuilder& SetRevenueType(RevenueType revenueType);
    OfferImpressionBuilder& SetTrigger(std::string trigger);
    OfferImpressionBuilder& SetTriggerAsScreenShow();
    OfferImpressionBuilder& SetLocation(std::string location);
    /// Throws InvalidOperationError naming every field not set.
    const OfferImpressionData& Build();

private:
    /// The one setter behind the typed ones: stores the value and counts the field as set.
    template <class T, class Value>
    OfferImpressionBuilder& SetVal(T OfferImpressionData::* field, Value&& value, RequiredFields required) {
        _fieldsSet.insert(required);
        _instance.*field = std::forward<Value>(value);
        return *this;
    }

    OfferImpressionData _instance;
    std::set<RequiredFields> _fieldsSet;
};

/// Watches an offer's view and logs its impression once the view is wholly on screen under enabled canvases: at
/// every such appearance, or only the first.
class OfferImpressionTarget : public Component {
public:
    /// Gets a fresh builder, sets the fields from the offer shown, and returns what `Build` gave.
    using CreateImpressionData = std::function<OfferImpressionData(OfferImpressionBuilder&)>;

    void Describe(Fields& fields) override;

    /// A target on the view's object that watches the rectangle the view gives as its bounds. A view that is not
    /// there is refused; a second target on one object is logged as a mistake, and added all the same.
    template <class View>
        requires std::derived_from<View, Component> && std::derived_from<View, ui::IRectBoundsRetriever>
    static Ref<OfferImpressionTarget> Create(View* view) {
        return Attach(view, view);
    }
    /// A target on `view` that logs one impression, built by `build`, and then goes. A view shown again is scheduled
    /// again: a once-only target still waiting there from an earlier showing goes first, so that one sighting logs one
    /// impression, of what the view shows now.
    template <class View>
        requires std::derived_from<View, Component> && std::derived_from<View, ui::IRectBoundsRetriever>
    static Ref<OfferImpressionTarget> ScheduleOfferImpressionOnce(View* view, CreateImpressionData build) {
        RemoveWaitingOnce(view);
        return Schedule(Create(view), std::move(build));
    }

    void TriggerOnceManually();
    void DoLogImpression();
    bool HasJustBecameVisible();

    /// Empty when the view gives no bounding rectangle, or once that rectangle is destroyed: the view then never counts
    /// as visible.
    Ref<RectTransform> visibilityRect;

private:
    /// Whether the view was visible at the last check.
    bool _prevState = false;

public:
    CreateImpressionData buildOfferImpression;
    bool triggerOnce = false;
    /// The pause between two checks, made with the component and awaited again at every pause.
    TimedWait waitingTime = Seconds(0.5F);

protected:
    void OnEnable() override;

private:
    static Ref<OfferImpressionTarget> Attach(Component* view, const ui::IRectBoundsRetriever* bounds);
    static Ref<OfferImpressionTarget> Schedule(Ref<OfferImpressionTarget> target, CreateImpressionData build);
    static void RemoveWaitingOnce(Component* view);
    Routine CheckVisibilityAndLogImpression();
    bool IsVisible() const;
};

/// The impression that a target on the same object logged last.
class OfferImpressionCache : public Component {
public:
    std::optional<OfferImpressionData> data;
};

/// Keeps, for each product, the impression that led to its coming purchase, so that the purchase can be tied to it.
class SaveOfferImpressionOnGlobalCache {
public:
    static constexpr std::string_view NotFoundMessage =
        "SaveOfferImpressionOnGlobalCache.FindDataAndSaveToGlobalCache: OfferImpressionCache component not found";

    /// Under its product id, replacing an earlier one.
    static void DoSaveOnGlobalCache(const OfferImpressionData& data);
    /// Saves the impression kept on the object or its nearest parent; when only a target is found there, it logs
    /// the target's impression first. Finding neither is reported to the crash reporter.
    static void FindDataAndSaveToGlobalCache(SceneObject& object);
    /// The impression saved for the product, if any.
    static const OfferImpressionData* Find(const std::string& productId);
};

}  // namespace karvex::analytics
