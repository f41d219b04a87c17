#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"

namespace karvex::metagame {

class NotEnoughCurrencyHandler {
public:
    /// A pack to propose to a player who is short of currency.
    struct Option {
        std::string uniqueId;
        double valueMultiplier = 0;
        int amount = 0;

        void Describe(Fields& fields);
    };

    using OptionsCallback = std::function<void(const std::vector<Option>& options, bool bestOfferOption)>;

    static constexpr const char* handlerName = "notEnoughCurrencyHandler";
    static constexpr const char* getOptionsAction = "getOptions";

    /// Both keys begin with a capital.
    struct GetOptionsRequest : BasePayloadRequest<GetOptionsRequest> {
        std::string CurrencyType;
        std::int64_t CurrencyAmountNeeded = 0;

        void Describe(Fields& fields);
    };
    struct GetOptionsResponse : BasePayloadResponse {
        std::vector<Option> options;
        bool useFallback = false;  // the server leaves the choice to the game
        bool bestOfferOption = false;

        void Describe(Fields& fields);
    };

    explicit NotEnoughCurrencyHandler(IMetagameCommunication& communication);

    /// The type is "Soft", "Hard" or "Pvp". It also fails when the server leaves the choice to the game.
    void GetOptions(const std::string& currencyType, std::int64_t currencyAmountNeeded,
                    OptionsCallback callbackSuccess = {}, std::function<void()> callbackFailure = {});

private:
    Ref<IMetagameCommunication> _metagameCommunication;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, handlerName};
};

namespace RefundSystemMessages {

/// Shaped as an answer of its own: it carries a code and a message beside the status.
struct PlayerBlockStatus : BasePayloadResponse {
    bool isPlayerBlocked = false;
    std::uint32_t gemsNecessaryToUnblock = 0;  // the gems that unblock the player

    void Describe(Fields& fields);
};

struct PlayerBlockStatusResponse : BasePayloadResponse {
    std::optional<PlayerBlockStatus> blockStatus;

    void Describe(Fields& fields);
};

}  // namespace RefundSystemMessages

using PlayerBlockStatus = RefundSystemMessages::PlayerBlockStatus;

/// Whether the server has blocked the player over refunded purchases.
class RefundSystemHandler : public Tracked {
public:
    static constexpr const char* handlerActionName = "getBlockStatus";
    static constexpr const char* pushActionName = "playerBlockStatus";

    explicit RefundSystemHandler(IMetagameCommunication& communication);
    /// Stops listening for the push. The destructor is its disposal: the refund service owns the handler by value, so
    /// its own end ends the handler's listening, and no handler outlives its listening or stops it twice.
    ~RefundSystemHandler() override;

    /// The status has changed, and should be asked for.
    Signal<> OnReceivePushRequestPlayerBlockStatusEvent;

    /// Given nothing after a failure.
    void GetPlayerBlockStatus(std::function<void(const std::optional<PlayerBlockStatus>&)> callback = {});

private:
    static constexpr net::RouteBuilder handlerRouteBuilder{ServerNames::Metagame, "refundSystemHandler"};
    /// The pushes come from a handler of another name.
    static constexpr net::RouteBuilder pushRouteBuilder{ServerNames::Metagame, "refundSystem"};
    Ref<IMetagameCommunication> _socketHandler;
    Subscription _pushListener;
};

/// Whether the player's first purchase is doubled.
class FirstIapDoubleHandler : public Tracked {
public:
    static constexpr const char* handlerName = "firstIapDoubleHandler";
    static constexpr const char* checkEligibilityAction = "checkEligibility";

    /// The records of the eligibility check.
    struct Messages {
        struct CheckEligibilityRequest : EmptyRequest {};
        struct CheckEligibilityResponse : BasePayloadResponse {
            bool isEligible = false;

            void Describe(Fields& fields);
        };
    };

    explicit FirstIapDoubleHandler(IMetagameCommunication& communication);

    void CheckEligibility(std::function<void(bool isEligible)> callbackSuccess = {},
                          std::function<void()> callbackError = {});

private:
    Ref<IMetagameCommunication> _metagameCommunication;
    net::RouteBuilder _routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
