#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/services/service_list.h"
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

/// Asks for the player's segments after every connection, and keeps the last answer.
class PlayerSegmentationService : public core::IService {
public:
    PlayerSegmentationService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status);

    Signal<> PlayerSegmentationRetrieved;

    const remoteconfig::PlayerSegmentation& PlayerSegmentation() const { return _playerSegmentation; }

private:
    void Fetch();

    metagame::HandlerSender _sender;
    remoteconfig::PlayerSegmentation _playerSegmentation;
    bool _isFetching = false;
};

}  // namespace karvex::remoteconfig
