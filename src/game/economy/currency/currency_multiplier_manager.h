#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

/// The player's top region, counted from 1.
struct GetCurrencyMultiplierConfigPayload {
    int topRegion = 0;

    void Describe(Fields& fields);
};

/// Asks the server for the factors that apply to the player.
class CurrencyMultiplierHandler {
public:
    template <class Response>
    using Callback = metagame::HandlerSender::Callback<Response>;

    static constexpr std::string_view handlerName = "currencyMultiplierConfigHandler";
    static constexpr std::string_view getConfigsForPlayer = "getCurrencyMultiplierConfig";

    /// The factors for one region, or for one currency at one patent. The members are spelled as the server's keys.
    struct CurrencyMultiplierConfigs {
        std::string property_type;
        /// The region or patent that the entry is for; the client takes the entries as they come.
        std::string property_value;
        std::string currency_type;
        float cost = 0;
        float reward = 0;
        float iap = 0;

        void Describe(Fields& fields);
    };

    struct GetCurrencyMultiplierConfigResponse : metagame::BasePayloadResponse {
        std::vector<CurrencyMultiplierConfigs> currencyMultiplierConfigs;

        void Describe(Fields& fields);
    };

    explicit CurrencyMultiplierHandler(metagame::IMetagameCommunication& communication);

    /// An answer that refuses runs neither callback; `callbackFailed` is for one that cannot be read.
    void GetConfigsForPlayer(Callback<std::vector<CurrencyMultiplierConfigs>> callbackOk,
                             std::function<void()> callbackFailed);

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

/// Scales prices and rewards with the player's top region and patent. Every factor is 1 until the server has answered.
class CurrencyMultiplierManager : public Component {
public:
    KARVEX_ENUM(CurrencyType, Hard, Token, Soft);
    KARVEX_ENUM(MultiplierType, Cost, Reward, Iap);
    using Feature = CurrencyMultiplierRemoteConfig::Feature;

    /// The property types of the server's entries: those of the top region and those of the patent.
    static constexpr std::string_view TopRegionPropertyType = "TopRegion";
    static constexpr std::string_view PatentPropertyType = "Patent";

    /// None until the metagame initializer hands it over, which it does before the connection can come up.
    CurrencyMultiplierHandler* Handler() { return _handler ? &*_handler : nullptr; }
    void SetHandler(CurrencyMultiplierHandler handler) { _handler = std::move(handler); }
    void PopulateCurrencyMultiplierConfig();

    float GetMultiplierBasedOnRegion(MultiplierType multiplierType, Feature feature = Feature::none) const;
    float GetMultiplierBasedOnPatent(CurrencyType currencyType, MultiplierType multiplierType,
                                     Feature feature = Feature::none) const;
    static bool IsFeatureEnabled(Feature feature);
    /// The entry's factor of that kind; 1 without an entry.
    static float GetMultiplier(const CurrencyMultiplierHandler::CurrencyMultiplierConfigs* entry,
                               MultiplierType multiplierType);

private:
    static constexpr int MaxRetries = 3;

    void OnStart() override;
    void OnFetched(const std::vector<CurrencyMultiplierHandler::CurrencyMultiplierConfigs>& entries);
    void OnFetchFailed();
    std::optional<CurrencyMultiplierHandler> _handler;
    std::vector<CurrencyMultiplierHandler::CurrencyMultiplierConfigs> _regionMultipliers;
    std::vector<CurrencyMultiplierHandler::CurrencyMultiplierConfigs> _patentMultipliers;
    int _retries = MaxRetries;
};

/// Reports the factors that a celebration has shown.
// The manager is looked up at each report rather than kept, since the game's restart makes a new one.
namespace CurrencyMultiplierAnalytics {
void LogNewRegionCelebratoryScreenShow();
void LogNewPatentCelebratoryScreenShow();
}  // namespace CurrencyMultiplierAnalytics

}  // namespace karvex::economy
