#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/core/handler.h"

namespace karvex::remoteconfig {

struct Criterion {
    std::string field;
    std::string op;
    std::string value;

    void Describe(Fields& fields);
};

struct Segments {
    std::string id;
    std::vector<Criterion> criteria;

    void Describe(Fields& fields);
};

struct UserProperties {
    int dsi = 0;
    int dslp = 0;
    bool pu = false;

    void Describe(Fields& fields);
};

/// The groups of players that the server counts this one among. The game only passes them on.
struct PlayerSegmentation {
    std::optional<std::vector<Segments>> segments;
    std::optional<UserProperties> userProperties;
};

/// The server's "segmentationHandler".
class PlayerSegmentationHandler {
public:
    explicit PlayerSegmentationHandler(metagame::IMetagameCommunication& communication);

    /// Waits for the connection when it is not up. An answer that does not read, or that is not a success, fails.
    void GetPlayerSegmentation(std::function<void(const PlayerSegmentation&)> onSuccess,
                               std::function<void()> onFail) const;

private:
    metagame::IMetagameCommunication& _communication;
    static constexpr net::RouteBuilder routeBuilder{metagame::ServerNames::Metagame, "segmentationHandler"};
};

/// Asks for the segmentation, one request at a time, and keeps the last one received.
class PlayerSegmentationDataFetcher final : public app::IDataFetcher, public Tracked {
public:
    explicit PlayerSegmentationDataFetcher(metagame::IMetagameCommunication& communication);

    /// A fetch asked while one is under way sends nothing: the pending answer serves both.
    void Fetch() override;
    bool IsDataFetched() const override { return _isDataFetched && _playerSegmentation; }
    const std::optional<PlayerSegmentation>& GetPlayerSegmentation() const { return _playerSegmentation; }
    /// Forgets the flags and every subscriber.
    void Dispose() override;

private:
    bool _isDataFetched = false;
    bool _isFetching = false;
    std::optional<PlayerSegmentation> _playerSegmentation;
    metagame::IMetagameCommunication* _metagameCommunication;
};

/// Asks for the player's segments at start-up and after each reconnection, and keeps the last answer. A failed fetch
/// keeps the previous one and waits for the next reconnection.
class PlayerSegmentationService : public core::IService, public app::IServiceMetagameListener {
    metagame::IMetagameStatus* _metagameStatus;

public:
    PlayerSegmentationService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status);
    ~PlayerSegmentationService() override;

    /// Raised after each successful answer.
    Signal<> PlayerSegmentationRetrieved;

    /// Empty until the first answer.
    const remoteconfig::PlayerSegmentation& PlayerSegmentation() const { return _playerSegmentation; }

    void OnMetagameConnectOnce() override;
    void OnMetagameDisconnect() override;
    void Dispose();

private:
    void OnPlayerSegmentationRetrieved();

    remoteconfig::PlayerSegmentation _playerSegmentation;
    PlayerSegmentationDataFetcher _playerSegmentationFetcher;
};

}  // namespace karvex::remoteconfig
