#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/handlers/special_offer_records.h"

namespace karvex::metagame {

/// The server's description of one special offer.
struct GetSpecialOfferResponse : BasePayloadResponse {
    bool isValid = false;
    std::int64_t utcTimeNow = -1;
    std::string eligibilityToolTag;
    std::string recommendationId;
    std::string offerId;
    std::string productId;
    std::optional<ResponseOfferContents> contents;
    std::optional<SpecialOfferResponseLayout> storeLayout;
    HardCurrencyCost cost;
    int expireAt = 0;  // Unix seconds
    bool isWorldOffer = false;
    bool isEnabled = true;
    int availablePurchases = 1;
    int source = 0;

    void Describe(Fields& fields);
};

struct GetAllSpecialOffersResponse : BasePayloadResponse {
    std::vector<GetSpecialOfferResponse> offers;

    void Describe(Fields& fields);
};

/// The special offers in the game's form.
struct AllSpecialOffersData {
    std::vector<store::SpecialOfferData> Offers;
};

/// The player facts by which the server chooses special offers. It keys a map in memory only.
struct GetSpecialOfferPayload {
    int avgTkt = 0;
    int dslp = 0;
    int gems = 0;
    int topRegion = 0;
    std::int64_t installDate = 0;
    int playingTime = 0;
    std::string eligibilityToolTag;
    /// Empty when the device tells none.
    std::string modelName;

    bool operator==(const GetSpecialOfferPayload&) const = default;
    std::size_t Hash() const;
    JsonValue ToJson() const;
};

struct GetSpecialOfferPayloadHash {
    std::size_t operator()(const GetSpecialOfferPayload& payload) const { return payload.Hash(); }
};

KARVEX_ENUM(CacheStatus, None = 1, Running = 2, Finished = 4, ResponseError = 8);

/// One fetch of the special offers for a set of player facts, and who waits for it.
struct AllSpecialOffersDataCache {
    static constexpr int cacheValidationInSeconds = 20;

    DateTime timestamp;
    int status = static_cast<int>(CacheStatus::Running);  // CacheStatus flags
    std::vector<std::function<void(const AllSpecialOffersData&)>> actions;

    bool Expired(DateTime now) const { return timestamp.AddSeconds(cacheValidationInSeconds) <= now; }
    bool ExpiredAndDone(DateTime now) const {
        return Expired(now) && (status & static_cast<int>(CacheStatus::Running)) == 0;
    }
};

/// The server's special offers. The game reads its offers through the store's handler, which sends them in the same
/// shape; this one tells the server that an offer was seen and converts the records.
class SpecialOfferHandler {
public:
    static constexpr const char* handlerName = "specialOfferHandler";
    static constexpr const char* seeOfferAction = "seeOffer";

    struct SeeOfferRequest : BasePayloadRequest<SeeOfferRequest> {
        std::string offerId;
        std::string eligibilityToolTag;
        std::string location;

        void Describe(Fields& fields);
    };

    explicit SpecialOfferHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

    /// Beside the queue, and without waiting for an answer.
    void SeeOffer(const store::SpecialOfferData& offer, const std::string& location) const;

    static store::SpecialOfferData SpecialOfferDataFromSpecialOfferRequestResponse(
        const GetSpecialOfferResponse& response);
    /// The valid offers, in their order; one without its layout, main offer or contents is left out.
    static std::vector<store::SpecialOfferData> GetSpecialOfferDataFromAllSpecialOffersRequestResponse(
        const GetAllSpecialOffersResponse& response);

private:
    Ref<IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, handlerName};
    // The fetch of the offers by player facts would keep its answers here; the game reads its offers through the
    // store's handler instead, so these stay empty.
    AllSpecialOffersData _allSpecialOffersDataCached;
    std::unordered_map<GetSpecialOfferPayload, AllSpecialOffersDataCache, GetSpecialOfferPayloadHash>
        _serverResponseCache;
};

}  // namespace karvex::metagame
