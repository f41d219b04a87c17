#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"

namespace karvex::gear {

/// The score of one weapon or gear item; 0 is a score that the server has not worked out yet.
struct ItemPowerScore {
    std::string id;
    std::int64_t score = 0;

    void Describe(Fields& fields);
};

/// The two totals of the player's collection.
struct TotalPowerScore {
    std::int64_t totalGearScore = 0;
    std::int64_t totalWeaponScore = 0;

    void Describe(Fields& fields);
};

/// The game server's power scores, which only the server works out. A successful answer without the member that its
/// caller reads (its totals, its item or its list) would leave the caller nothing to store, so it counts as a failure.
class PowerScoreHandler {
public:
    static constexpr std::string_view HandlerName = "powerScoreHandler";
    static constexpr std::string_view GetTotalPowerScoreAction = "getTotalPowerScore";
    static constexpr std::string_view GetWeaponPowerScoreAction = "getWeaponPowerScore";
    static constexpr std::string_view GetWeaponBasePowerScoreAction = "getWeaponBasePowerScore";
    static constexpr std::string_view GetAllWeaponsPowerScoreAction = "getAllWeaponsPowerScore";
    static constexpr std::string_view GetGearPowerScoreAction = "getGearPowerScore";
    static constexpr std::string_view GetGearBasePowerScoreAction = "getGearBasePowerScore";
    static constexpr std::string_view GetAllGearsPowerScoreAction = "getAllGearsPowerScore";

    /// Sent as an empty object.
    struct GetTotalPowerScoreRequest : metagame::EmptyRequest {};
    /// Sent as an empty object.
    struct GetAllItemPowerScoreRequest : metagame::EmptyRequest {};
    struct GetItemPowerScoreRequest {
        std::string id;
        void Describe(Fields& fields);
    };
    struct GetTotalPowerScoreResponse : metagame::BasePayloadResponse {
        std::optional<TotalPowerScore> powerScore;
        void Describe(Fields& fields);
    };
    struct GetItemPowerScoreResponse : metagame::BasePayloadResponse {
        std::optional<ItemPowerScore> itemScore;
        void Describe(Fields& fields);
    };
    struct GetAllItemPowerScoreResponse : metagame::BasePayloadResponse {
        std::optional<std::vector<ItemPowerScore>> scores;
        void Describe(Fields& fields);
    };

    using Failure = std::function<void()>;
    template <class Value>
    using Success = std::function<void(const Value&)>;

    /// The routes of every handler of this kind.
    static constexpr net::RouteBuilder Routes{metagame::ServerNames::Metagame, HandlerName};

    explicit PowerScoreHandler(metagame::IMetagameCommunication& metagameCommunication);

    void GetTotalPowerScore(Success<GetTotalPowerScoreResponse> success, Failure failure) const;
    /// Of an item that the player owns, as it stands.
    void GetWeaponPowerScore(const std::string& weaponId, Success<GetItemPowerScoreResponse> success,
                             Failure failure) const;
    /// Of an item that the player does not own.
    void GetWeaponBasePowerScore(const std::string& weaponId, Success<GetItemPowerScoreResponse> success,
                                 Failure failure) const;
    void GetAllWeaponsPowerScore(Success<GetAllItemPowerScoreResponse> success, Failure failure) const;
    void GetGearPowerScore(const std::string& gearId, Success<GetItemPowerScoreResponse> success,
                           Failure failure) const;
    void GetGearBasePowerScore(const std::string& gearId, Success<GetItemPowerScoreResponse> success,
                               Failure failure) const;
    void GetAllGearsPowerScore(Success<GetAllItemPowerScoreResponse> success, Failure failure) const;

private:
    template <class Response, class Request>
    void SendAction(std::string_view action, const Request& request, Success<Response> success, Failure failure) const;
    void SendItem(std::string_view action, const std::string& id, Success<GetItemPowerScoreResponse> success,
                  Failure failure) const;

    const metagame::HandlerSender _sender;
};

}  // namespace karvex::gear
