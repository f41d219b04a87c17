#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/platform/liveops/monitoring.h"
#include "framework/platform/liveops/wheel_model.h"

namespace karvex::platform::liveops {

/// The host's wheel screen and its calls to the game server and the store.
class ILiveOpsWheelController {
public:
    virtual ~ILiveOpsWheelController() = default;

    /// Shows the wheel; `onDismiss` when the player closes it, `onError` when it cannot be shown.
    virtual void ShowWheel(const WheelPtr& wheelMetadata, std::function<void()> onDismiss,
                           std::function<void(const std::string&)> onError) = 0;
    /// Asks the game server to spin the wheel with the ticket.
    virtual void RequestMetagameToSpin(const std::string& groupedWheelId, const std::string& wheelId,
                                       const std::string& wheelTicket, const std::string& traceId,
                                       std::function<void(const WheelSpinData&)> onSuccess,
                                       std::function<void(const WheelSpinError&)> onError) = 0;
    /// Buys one premium spin for the sku, bound to the new ticket.
    virtual void BuyPremiumTicket(const std::string& sku, const std::string& wheelId,
                                  const std::string& wheelSpinTicket, const std::string& traceId,
                                  std::function<void()> onPurchaseSuccessCallback,
                                  std::function<void(const WheelPurchaseError&)> onPurchaseErrorCallback) = 0;
};

/// What the host gives the platform builder for the wheel. No defaults exist.
struct WheelOptions {
    std::shared_ptr<ILiveOpsWheelController> WheelController;
    /// Sent unchanged as the wheel service's "Authorization" header.
    std::string ApiToken;
    /// The wheel service's base address.
    std::string ApiUrl;
};

class IWheelAPI {
public:
    virtual ~IWheelAPI() = default;

    /// The answer comes on the main thread.
    virtual void GetGroupedWheels(const std::string& traceId, std::function<void(const OnSuccessData&)> onSuccess,
                                  std::function<void(const OnErrorData&)> onError) = 0;
    virtual void Dispose() {}
};

/// The wheel service's client: the grouped wheels offered to one player.
class WheelAPI : public IWheelAPI {
public:
    static constexpr std::string_view Path = "/api/v1/games/{0}/player/{1}/wheels";

    /// The player id is read once, when the service is built.
    WheelAPI(std::string url, int gameId, std::string playerId, std::string apiToken, IPlatformLogger& logger);

    /// An answer that is no JSON fails like an error status.
    void GetGroupedWheels(const std::string& traceId, std::function<void(const OnSuccessData&)> onSuccess,
                          std::function<void(const OnErrorData&)> onError) override;

private:
    int _gameId;
    /// Held as the builder hands it over; the request logs nothing of its own.
    [[maybe_unused]] IPlatformLogger& _logger;
    std::string _playerId;
    std::string _url;
    std::string _token;
};

}  // namespace karvex::platform::liveops
