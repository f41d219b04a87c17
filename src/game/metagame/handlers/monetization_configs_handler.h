#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "game/app/services/routine_runner.h"
#include "game/metagame/core/handler.h"

namespace google::protobuf {
class Struct;
}

namespace karvex::metagame {

struct SaleInfo {
    int saleMultiplier = 0;
    void Describe(Fields& fields);
};

struct SaleSection {
    OrderedMap<std::string, SaleInfo> gems, tokens, gold, shards, tickets;
    void Describe(Fields& fields);
};

struct ProgressiveSales {
    std::string storeSaleId, storeSaleName, storeSaleDescription, segment;
    DateTime startDate, endDate;
    SaleSection sections;
    int priority = 0;
    void Describe(Fields& fields);
};

struct CurrencyInfo {
    std::string criteria;
    std::vector<float> multipliers;
    void Describe(Fields& fields);
};

struct CurrencyMultipliers {
    CurrencyInfo gold, gems, tokens;
    void Describe(Fields& fields);
};

/// What one product is worth in each currency.
struct MoneyToCurrencyConversion {
    std::string sku;
    int priceTag = 0;
    float gems = 0, tokens = 0, gold = 0, charlieCurrency = 0, bravoCurrency = 0, alphaCurrency = 0, verdictShard = 0,
          lieutenantRifleShard = 0, ambush22Shard = 0, spectreShard = 0, moneymakerShard = 0, annihilationShard = 0,
          nevermoreCurrency = 0, metalOxShard = 0, glacierShard = 0, redBuckShard = 0, ophidianShard = 0;
    void Describe(Fields& fields);
};

struct PriceType {
    float iap = 0, gems = 0, free = 0;
    void Describe(Fields& fields);
};

struct RewardContent {
    std::string content;
    float probability = 0;
    void Describe(Fields& fields);
};

/// A card of the server's store layout.
struct Card {
    PriceType priceType;
    int priceTag = 0;
    std::vector<RewardContent> rewards;
    void Describe(Fields& fields);
};

struct Subsection {
    std::string name;
    bool enabled = false;
    std::string scrolling;
    std::vector<Card> cards;
    void Describe(Fields& fields);
};

struct StoreSection {
    std::string name;
    bool enabled = false;
    std::string scrolling;
    std::vector<Card> cards;
    std::vector<Subsection> subsections;
    void Describe(Fields& fields);
};

struct StoreConfig {
    std::string storeId, storeName, segment;
    std::vector<StoreSection> sections;
    void Describe(Fields& fields);
};

/// The server's figures about the player's spending; passed on, never derived.
struct PlayerProperties {
    int dsi = 0;
    std::string country_locale;
    int world = 0, rank = 0, patent = 0, max_dezive_tier = 0, dslp = 0;
    bool pu = false;
    int dslp_iap = 0;
    bool pu_iap = false;
    int total_iap_spent_last_30_days = 0;
    float avg_iap_ticket_last_30_days = 0;
    int max_iap_ticket_last_30_days = 0;
    float formula_70_percent_max_ticket_plus_30_percent_avg_ticket = 0;
    float formula_30_percent_max_ticket_plus_70_percent_avg_ticket = 0;
    float formula_50_percent_max_ticket_plus_50_percent_avg_ticket = 0;

    void Describe(Fields& fields);
    /// The sixteen figures under their own keys, zeros and empty text included.
    google::protobuf::Struct GetStruct() const;
};

struct Criterion {
    std::string field;
    std::string operator_;  // sent as "operator", a word the language keeps for itself
    std::string value;

    void Describe(Fields& fields);
    /// The operator in words.
    google::protobuf::Struct GetStruct() const;
};

struct Segment {
    std::string id;
    std::vector<Criterion> criteria;

    void Describe(Fields& fields);
    /// "id", and "criteria" with "criterion1", "criterion2"... in list order.
    google::protobuf::Struct GetStruct() const;
};

struct MonetizationConfigsResponse {
    std::vector<ProgressiveSales> progressiveSales;
    CurrencyMultipliers currencyMultipliers;
    std::vector<MoneyToCurrencyConversion> moneyToCurrencyConversion;
    std::vector<StoreConfig> storeConfig;
    // Absent when the answer lacks them: the purchase analytics then add nothing, where zeros would describe a player
    // who has never paid.
    std::optional<PlayerProperties> playerProperties;
    std::optional<std::vector<Segment>> segments;

    void Describe(Fields& fields);
};

struct GetMonetizationConfigsResponse : BasePayloadResponse {
    MonetizationConfigsResponse monetizationConfigs;

    void Describe(Fields& fields);
};

namespace StringUtils {
/// "Less" for "<", and so on; empty for anything else.
std::string SymbolToWords(std::string_view symbol);
}  // namespace StringUtils

/// Fetches the player's monetization configuration once connected, and keeps the last good one for the whole run.
class MonetizationConfigsHandler : public Tracked {
public:
    static constexpr const char* handlerName = "monetizationConfigsHandler";
    static constexpr const char* getMonetizationConfigsRoute = "getMonetizationConfigs";

    /// On the application's communication.
    MonetizationConfigsHandler();

    /// Absent until the first good answer.
    static std::optional<MonetizationConfigsResponse>& MonetizationConfigs();
    /// Puts the player's properties and segments, when known, into a purchase's analytics.
    static void AddTo(google::protobuf::Struct& offer);

    /// Failures are retried 1, 2, 4... seconds of game time later, without a cap.
    void GetMonetizationConfigs();
    /// The delay of the next retry. Nothing in the game reads it; it shows how far the retries have grown.
    int WaitTime() const { return _waitTime; }

private:
    Ref<IMetagameCommunication> _socketHandler;
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
    int _waitTime = 1;
    static constexpr int timeIncreaseRate = 2;
    /// One runner per retry: the runner of the routine that sent a request may still be running it when the answer
    /// comes, as the offline scheduler answers at once. Retries grow rare fast, so the list stays short.
    std::vector<std::unique_ptr<app::RoutineRunner>> _retryRunners;
};

}  // namespace karvex::metagame
