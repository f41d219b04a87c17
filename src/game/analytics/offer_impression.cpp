/*
 * Logs when an offer is shown and keeps its description for a purchase that may follow. A target
 * on a view polls for the moment the view becomes fully visible, has its callback fill a builder,
 * sends the resulting data as an event and leaves a copy in a cache component. On a purchase,
 * FindDataAndSaveToGlobalCache climbs from the given object to the nearest such copy and files it
 * by product id, where Find looks it up. A target logs nothing until it has its callback, and
 * Build refuses data with required fields missing.
 */
#include "game/analytics/offer_impression.h"

#include <array>
#include <map>

#include "base/culture.h"
#include "base/errors.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/device/screen.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/text_utils.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/store/store.h"

namespace karvex::analytics {
namespace {

/// "Null" for zero, else the number in its shortest invariant form.
std::string NumberOrNull(double value) {
    if (value == 0) return "Null";
    return ToText(value, {}, Culture::Invariant());
}

/// "Null" for zero, else the number to two decimals, ties to the even digit. The zero test is of the number as it is:
/// one that rounds to 0 is written as 0.
std::string RoundedOrNull(double value) {
    if (value == 0) return "Null";
    // For example, 0.125 gives "0.12" and 0.004 gives "0", while an exact 0 has already given
    // "Null".
    return ToText(RoundHalfEven(value, 2), {}, Culture::Invariant());
}

std::string Words(std::string_view text) {
    return core::KarvexUtils::SepareWords(text);
}

}  // namespace

// Enum names and the offer name are split into words, while the ids, trigger and location go out
// as they are. A position or number of 0 becomes the text "Null", so its key is still present in
// the event.
JsonValue OfferImpressionData::ToFormattedJsonObject() const {
    return JsonValue::Object({
        {"source", Words(EnumName(source))},
        {"offer_name", Words(offerName)},
        {"offer_position", offerPosition == 0 ? std::string("Null") : std::to_string(offerPosition)},
        {"impression_kind", Words(EnumName(impressionKind))},
        {"offer_id", offerId},
        {"sale_multiplier", RoundedOrNull(saleMultiplier)},
        {"price_discount", RoundedOrNull(priceDiscount)},
        {"price", NumberOrNull(price)},
        {"price_local", NumberOrNull(priceLocal)},
        {"currency_code_local", currencyCodeLocal},
        {"product_id", productId},
        {"revenue_type", Words(EnumName(revenueType))},
        {"trigger", trigger},
        {"location", location},
    });
}

// Text members are copied, and a member of any other kind is sent as an empty value, so its key is
// not dropped.
Parameters OfferImpressionData::GetPayload() const {
    Parameters payload;
    for (const auto& [key, value] : ToFormattedJsonObject().Members()) {
        if (value.IsString())
            payload[std::string(key)] = value.AsString();
        else
            payload[std::string(key)] = Value();
    }
    return payload;
}

void OfferImpressionData::TriggerEvent() const {
    Analytics::ToolsAnalytics().LogEvent("OfferImpression", GetPayload());
}

double OfferImpressionData::ExtractNumberFromLocalPrice(const std::string& productId) {
    const std::string text = App::Store().GetPrice(productId);
    const double value = RoundHalfEven(static_cast<double>(App::Store().GetPriceValue(productId)), 2);
    // The test sees the rounded price, so 0.004 is reported as an error just as 0 is. The caller
    // still gets the 0 back.
    if (value == 0) SendLocalPriceParseErrorAnalytics(text, "App.Store.GetPriceValue(sku) returned 0");
    return value;
}

double OfferImpressionData::ExtractNumberFromLocalPrice(const store::ProductInfo& productInfo) {
    return ExtractNumberFromLocalPrice(productInfo.ProductId);
}

std::string OfferImpressionData::ExtractCurrencyFromLocal(const std::string& productId) {
    return App::Store().GetCurrencyCode(productId);
}

std::string OfferImpressionData::ExtractCurrencyFromLocal(const store::ProductInfo& productInfo) {
    return ExtractCurrencyFromLocal(productInfo.ProductId);
}

void OfferImpressionData::SendLocalPriceParseErrorAnalytics(std::string_view currencyValue, std::string_view error) {
    // The engine keeps one culture, for numbers and for the interface alike, so both keys name it.
    const std::string culture = Culture::Current().name;
    Analytics::ToolsAnalytics().LogEvent(
        "OfferImpressionBuilderParseError",
        {{"local_price", currencyValue}, {"error", error}, {"culture", culture}, {"ui_culture", culture}});
}

// Maps a purchase trigger to its reported name. Matching is case-sensitive and the first hit wins,
// so a text with both "loot-box" and "Arsenal" gives "BuySupplyCache". The last two rules keep the
// text: "DailyDeals2" gives "BuyStoreDailyDeals2" and "BigBoxOfWonder" gives "BuyBigBoxOfWonder".
// Anything else comes back unchanged.
std::string OfferImpressionData::ExtractTrigger(std::string_view triggerBuy) {
    const auto has = [triggerBuy](std::string_view part) { return triggerBuy.find(part) != std::string_view::npos; };
    if (has("loot-box")) return "BuySupplyCache";
    if (has("Arsenal")) return "BuyWeapon";
    if (has("bullet-store")) return "BuySpecialBullet";
    if (has("DailyDeals")) return "BuyStore" + std::string(triggerBuy);
    if (has("BigBoxOfWonder") || has("RegularBoxOfWonder")) return "Buy" + std::string(triggerBuy);
    return std::string(triggerBuy);
}

// Like the setters after it, this hands SetVal the member to write and the RequiredFields entry
// that belongs to it. Returning the builder lets the calls be chained.
OfferImpressionBuilder& OfferImpressionBuilder::SetSource(OfferImpressionData::ImpressionSource source) {
    return SetVal(&OfferImpressionData::source, source, RequiredFields::Source);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetOfferName(std::string offerName) {
    return SetVal(&OfferImpressionData::offerName, std::move(offerName), RequiredFields::OfferName);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetOfferPosition(int offerPosition) {
    return SetVal(&OfferImpressionData::offerPosition, offerPosition, RequiredFields::OfferPosition);
}

// Position 0 stands for a sole offer and is sent as "Null". The call cannot simply be left out, as
// Build asks for the position too.
OfferImpressionBuilder& OfferImpressionBuilder::SetOfferPositionAsTheOnlyOneInScreen() {
    return SetOfferPosition(0);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetImpressionKind(ImpressionKind kind) {
    return SetVal(&OfferImpressionData::impressionKind, kind, RequiredFields::ImpressionKind);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetOfferId(std::string offerId) {
    return SetVal(&OfferImpressionData::offerId, std::move(offerId), RequiredFields::OfferId);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetSaleMultiplier(double saleMultiplier) {
    return SetVal(&OfferImpressionData::saleMultiplier, saleMultiplier, RequiredFields::SaleMultiplier);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetPriceDiscount(double priceDiscount) {
    return SetVal(&OfferImpressionData::priceDiscount, priceDiscount, RequiredFields::PriceDiscount);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetPrice(double price) {
    return SetVal(&OfferImpressionData::price, price, RequiredFields::Price);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetPriceLocal(double priceLocal) {
    return SetVal(&OfferImpressionData::priceLocal, priceLocal, RequiredFields::PriceLocal);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetCurrencyCodeLocal(std::string currencyCode) {
    return SetVal(&OfferImpressionData::currencyCodeLocal, std::move(currencyCode), RequiredFields::CurrencyCodeLocal);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetProductId(std::string productId) {
    return SetVal(&OfferImpressionData::productId, std::move(productId), RequiredFields::ProductId);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetRevenueType(RevenueType revenueType) {
    return SetVal(&OfferImpressionData::revenueType, revenueType, RequiredFields::RevenueType);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetTrigger(std::string trigger) {
    return SetVal(&OfferImpressionData::trigger, std::move(trigger), RequiredFields::Trigger);
}

OfferImpressionBuilder& OfferImpressionBuilder::SetTriggerAsScreenShow() {
    return SetTrigger(std::string(ScreenShowTriggerName));
}

OfferImpressionBuilder& OfferImpressionBuilder::SetLocation(std::string location) {
    return SetVal(&OfferImpressionData::location, std::move(location), RequiredFields::Location);
}

// Collects the names of all missing fields before throwing, as in "Source, Price", rather than
// stopping at the first. The result refers to the builder's own instance, so it has to be copied
// to outlive the builder, as DoLogImpression does.
const OfferImpressionData& OfferImpressionBuilder::Build() {
    std::string missing;
    for (const RequiredFields field : EnumValues<RequiredFields>()) {
        if (_fieldsSet.contains(field)) continue;
        if (!missing.empty()) missing += ", ";
        missing += EnumName(field);
    }
    if (!missing.empty()) throw InvalidOperationError("Missing required fields in OfferImpressionData: " + missing);
    return _instance;
}

KARVEX_COMPONENT(OfferImpressionTarget);
KARVEX_COMPONENT(OfferImpressionCache);

void OfferImpressionTarget::Describe(Fields& fields) {
    fields("visibilityRect", visibilityRect);
    fields("triggerOnce", triggerOnce);
}

// Throws if the view or its bounds are missing. A second target on the same view is reported as an
// error but still added, and each target logs on its own. The new target stays silent until it has
// a callback.
Ref<OfferImpressionTarget> OfferImpressionTarget::Attach(Component* view, const ui::IRectBoundsRetriever* bounds) {
    if (!view || !bounds) throw ArgumentError("The target must be attached to a view that exposes its bounding area");
    if (view->GetComponent<OfferImpressionTarget>()) {
        Log::Error(
            "There was already a OfferImpressionTarget in this game object. You're probably triggering duplicate "
            "events.");
    }
    auto& target = view->GetSceneObject().AddComponent<OfferImpressionTarget>();
    target.visibilityRect = bounds->GetBoundingRect();
    return &target;
}

// Makes the target a once-only one, which DoLogImpression destroys after its first event. The
// target must not be null.
Ref<OfferImpressionTarget> OfferImpressionTarget::Schedule(Ref<OfferImpressionTarget> target,
                                                           CreateImpressionData build) {
    target->buildOfferImpression = std::move(build);
    target->triggerOnce = true;
    return target;
}

void OfferImpressionTarget::RemoveWaitingOnce(Component* view) {
    // A missing view has no targets; attaching to it, just after, refuses it.
    if (!view) return;
    for (const Ref<OfferImpressionTarget>& target : view->GetComponents<OfferImpressionTarget>()) {
        // Targets that may log repeatedly are kept. Removal is immediate, so an Attach that
        // follows does not find the old target and report a duplicate.
        if (target->triggerOnce) DestroyImmediate(Ref<Object>(target));
    }
}

// Logs without a visibility check and leaves _prevState alone, so a target without triggerOnce can
// log again when the poll finds it visible.
void OfferImpressionTarget::TriggerOnceManually() {
    DoLogImpression();
}

void OfferImpressionTarget::DoLogImpression() {
    // A target attached but not yet scheduled has no offer to describe. A purchase reaches here through
    // FindDataAndSaveToGlobalCache, and calling the empty callback would throw out of that purchase's steps.
    if (!buildOfferImpression) return;
    OfferImpressionBuilder builder;
    const OfferImpressionData& data = buildOfferImpression(builder);
    data.TriggerEvent();
    // Kept on the view for the purchase that may follow (FindDataAndSaveToGlobalCache), which comes after a once-only
    // target has gone.
    Ref<OfferImpressionCache> cache = GetComponent<OfferImpressionCache>();
    if (!cache) cache = &GetSceneObject().AddComponent<OfferImpressionCache>();
    // This has to be a copy, because data refers to the local builder. A later impression on the
    // same view overwrites it.
    cache->data = data;
    if (triggerOnce) Destroy(Ref<Object>(this));
}

bool OfferImpressionTarget::IsVisible() const {
    if (!visibilityRect || !visibilityRect->GetSceneObject().ActiveInHierarchy()) return false;
    // The rectangle is compared with the screen itself, edges included, rather than through the interface's corner
    // count: a widget below a canvas already lies in screen space, and the corner count takes a corner on the right
    // or top edge as off screen, so that a view filling the whole screen would never be seen.
    const Rect rect = visibilityRect->ScreenRect();
    // On a screen 1920 wide, a rectangle from 0 to 1920 passes, while one that reaches 1921 counts
    // as not visible: showing part of a view is not enough.
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // A rectangle with no area (a view not laid out yet) shows nothing, wherever it lies.
    if (rect.IsEmpty() || rect.Left() < screen.Left() || rect.Bottom() < screen.Bottom() ||
        rect.Right() > screen.Right() || rect.Top() > screen.Top())
        return false;
    // Only a rectangle wholly on screen has its canvases looked at.
    for (const Ref<CanvasGroup>& canvas : GetComponentsInParent<CanvasGroup>(true)) {
        if (!canvas->Enabled()) return false;
    }
    return true;
}

// True only on the change from hidden to visible. Both changes are recorded, so polls that read
// hidden, visible, visible, hidden, visible give true at the second and the fifth. Each call uses
// up the change it finds.
bool OfferImpressionTarget::HasJustBecameVisible() {
    const bool visible = IsVisible();
    if (visible == _prevState) return false;
    _prevState = visible;
    return visible;
}

void OfferImpressionTarget::OnEnable() {
    // Forgets the last state, so a view that is enabled again counts as newly visible even if it
    // was visible when last polled.
    _prevState = false;
    StartRoutine(CheckVisibilityAndLogImpression());
}

Routine OfferImpressionTarget::CheckVisibilityAndLogImpression() {
    for (;;) {
        // The check comes before the wait, so a view already visible when enabled is logged
        // without delay. One that appears and goes between two polls is missed.
        if (HasJustBecameVisible()) DoLogImpression();
        co_await waitingTime;
    }
}

namespace {

Global<std::map<std::string, OfferImpressionData>> globalCache;

std::map<std::string, OfferImpressionData>& GlobalCache() {
    return *globalCache;
}

}  // namespace

void SaveOfferImpressionOnGlobalCache::DoSaveOnGlobalCache(const OfferImpressionData& data) {
    // A later impression of the same product replaces the earlier one.
    GlobalCache().insert_or_assign(data.productId, data);
}

void SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(SceneObject& object) {
    // Starts at the object itself and climbs to the root, so the nearest description wins.
    for (Ref<Transform> at = &object.GetTransform(); at; at = at->Parent()) {
        SceneObject& here = at->GetSceneObject();
        Ref<OfferImpressionCache> cache = here.GetComponent<OfferImpressionCache>();
        if (!cache || !cache->data) {
            const Ref<OfferImpressionTarget> target = here.GetComponent<OfferImpressionTarget>();
            if (!target) continue;
            // There is no copy here yet, as when a purchase comes before the view was found
            // visible, so the target logs now, which also sends its impression event. If it has no
            // callback, no copy appears and the climb goes on.
            target->DoLogImpression();
            cache = here.GetComponent<OfferImpressionCache>();
        }
        if (cache && cache->data) {
            DoSaveOnGlobalCache(*cache->data);
            return;
        }
    }
    // Reached when nothing up to the root gave data. Nothing is stored then, and an entry saved
    // earlier for the product stays as it was.
    sdk::Get<sdk::Monitoring>().LogMessage(NotFoundMessage, sdk::Severity::Error, {{"object", object.Name()}});
}

// Null when no impression of the product was saved. The pointer leads to the map's own entry,
// whose contents change when the same product is saved again.
const OfferImpressionData* SaveOfferImpressionOnGlobalCache::Find(const std::string& productId) {
    const auto found = GlobalCache().find(productId);
    return found == GlobalCache().end() ? nullptr : &found->second;
}

}  // namespace karvex::analytics
