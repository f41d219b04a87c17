/*
 * Fetches the currency catalogue and the store offers from the metagame server, and sends
 * purchases of currency with gems. A catalogue answer goes through OnItems, which replaces the
 * catalogue shared by all instances, schedules the next fetch and then signals the listeners.
 * RefreshAfter leads back to GetItems, so the fetches form a chain that must be started once with
 * a host component. Offers and purchases stand outside that chain: their answers go straight to
 * the caller's callbacks and nothing of them is kept here.
 */
#include "game/metagame/handlers/store_handler.h"

#include "base/guard.h"
#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/store/packstore/store_offers_payload.h"

namespace karvex::metagame {

namespace {

// Used after a successful fetch only; after a failure the wait comes from _waitTime.
constexpr float RefreshSeconds = 1800;

// An empty optional means that no fetch has succeeded yet, which differs from a fetched catalogue
// without packs.
Global<std::optional<StoreCatalogue>> catalogue;
Global<Signal<const StoreCatalogue&>> catalogueFetched;

}  // namespace

StoreHandler::StoreHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

StoreCatalogue* StoreHandler::Items() {
    return *catalogue ? &**catalogue : nullptr;
}

// Searches group by group and returns the first pack with that id; the keys of the maps play no
// part. The pointer leads into the shared catalogue, so look the pack up again after a refresh
// instead of keeping it. Null also when nothing has been fetched yet.
StoreItem* StoreHandler::GetItemOrDefault(const std::string& offerId) {
    if (!Items()) return nullptr;
    for (auto& [groupKey, group] : *Items()) {
        for (auto& [packKey, pack] : group) {
            if (pack.id == offerId) return &pack;
        }
    }
    return nullptr;
}

Signal<const StoreCatalogue&>& StoreHandler::OnStoreInfoFetched() {
    return *catalogueFetched;
}

void StoreHandler::GetItems(Component& routineHost) {
    // Kept because OnItems starts the next wait on this host, and RefreshAfter passes it back in
    // here.
    _routineHost = &routineHost;
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(getItemsRoute), net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
        TypedAnswer<GetItemsResponse>(
            Guard(this, [this](bool success, const GetItemsResponse& answer) { OnItems(success, answer.items); })));
}

// The answer's handler captures the two callbacks and not this object, so it doesn't depend on the
// handler's lifetime. Either callback may be empty.
void StoreHandler::GetOffers(std::function<void(std::vector<store::SpecialOfferData>)> onSuccess,
                             std::function<void()> onFail) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(getOffersRoute), net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
        TypedAnswer<GetOffersResponse>([onSuccess, onFail](bool success, const auto& answer) {
            if (!success) {
                sdk::Get<sdk::Monitoring>().LogMessage("OFFERS-STORE-002: Fail to get Offers to Store",
                                                       sdk::Severity::Error,
                                                       {{"code", answer.code}, {"message", answer.msg}});
                if (onFail) onFail();
                return;
            }
            std::vector<store::SpecialOfferData> offers;
            // An exception from any offer ends the whole loop: the offers already converted are
            // dropped and onFail is called. Only an offer that is read but incomplete is skipped
            // by itself.
            try {
                for (const JsonValue& payload : answer.offers) {
                    const auto read = FromJson<store::StoreOffersPayload>(payload);
                    // An offer without its layout, main offer or contents cannot be shown: it alone is left out.
                    if (!read.IsComplete()) {
                        sdk::Get<sdk::Monitoring>().LogMessage(
                            "OFFERS-STORE-001: Failed to process message", sdk::Severity::Error,
                            {{"Message", "the offer lacks its layout, main offer or contents"}});
                        continue;
                    }
                    store::SpecialOfferData offer = read.ToSpecialOfferData();
                    // These steps change the offer in place, so they come before it is moved into
                    // the list.
                    offers::SpecialOfferRetriever::ApplySoftCurrencyMultiplier(offer);
                    offers::SpecialOfferRetriever::CheckAndApplySpecialOfferLayoutOverride(offer);
                    offers::SpecialOfferRetriever::CheckAndSelectMainOfferForOffersWithoutOne(offer);
                    offers.push_back(std::move(offer));
                }
            } catch (const std::exception& error) {
                // An error here carries no stack trace to report beside its message.
                sdk::Get<sdk::Monitoring>().LogMessage("OFFERS-STORE-001: Failed to process message",
                                                       sdk::Severity::Error, {{"Message", error.what()}});
                if (onFail) onFail();
                return;
            }
            // Outside the try block, so an exception thrown by the caller's own callback isn't
            // reported as a bad offer and doesn't call onFail too. The list may be empty, when
            // every offer was skipped or none was sent.
            if (onSuccess) onSuccess(std::move(offers));
        }));
}

// Hands the reward to the callback without applying it to anything here. The callback runs on
// failure too, so it must check the success flag before using the reward.
void StoreHandler::PurchaseCurrencyWithGems(const std::string& dealId, ResultCallback<Reward> callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(purchaseCurrencyIapWithGems),
        net::JsonObjectInterfaceAdapter::FromClass(PurchaseCurrencyWithGemsRequest{.Id = dealId}),
        TypedAnswer<PurchaseCurrencyWithGemsResponse>(
            [callback = std::move(callback)](bool success, const PurchaseCurrencyWithGemsResponse& answer) {
                if (callback) callback(success, answer.reward);
            }));
}

void StoreHandler::OnItems(bool success, const StoreCatalogue& items) {
    // One chain of refreshes at a time: a fetch asked for while one waits replaces the waiting one.
    _nextRefresh.Stop();
    // The chain ends with its host (the initializer, gone when the game shuts down).
    const auto scheduleAfter = [this](float seconds) {
        if (_routineHost) _nextRefresh = _routineHost->StartRoutine(RefreshAfter(seconds));
    };
    // A failure keeps the previous catalogue and signals nobody. The wait doubles each time: three
    // failures in a row wait 1, 2 and 4 seconds, and a success then resets it to 1 and waits 1800.
    if (!success) {
        scheduleAfter(static_cast<float>(_waitTime));
        _waitTime *= timeIncreaseRate;
        return;
    }
    *catalogue = items;
    _waitTime = 1;
    scheduleAfter(RefreshSeconds);
    // Last, so that listeners find the new catalogue in Items() too.
    OnStoreInfoFetched()(*Items());
}

// Waits once and fetches once; the next wait starts only when the answer reaches OnItems. It uses
// this object after the wait, which is why the destructor stops it.
Routine StoreHandler::RefreshAfter(float seconds) {
    co_await Seconds(seconds);
    GetItems(*_routineHost);
}

// The base part comes first in each response; for offers it includes the code and message that
// GetOffers logs on failure.
void StoreHandler::GetOffersResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("offers", offers);
}

void StoreHandler::GetItemsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("items", items);
}

void StoreHandler::PurchaseCurrencyWithGemsRequest::Describe(Fields& fields) {
    fields("Id", Id);
}

void StoreHandler::PurchaseCurrencyWithGemsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("reward", reward);
}

void StoreItemAlternativePrice::Describe(Fields& fields) {
    fields("iap", iap);
    fields("gems", gems);
    fields("free", free);
}

void ItemModifier::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields("qty", qty);
}

void StoreItem::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields("name", name);
    fields("sku", sku);
    fields("price", price);
    fields("items", items);
    fields("uniquePurchaseDone", uniquePurchaseDone);
    fields("originalItems", originalItems);
    fields("itemModifier", itemModifier);
}

}  // namespace karvex::metagame
