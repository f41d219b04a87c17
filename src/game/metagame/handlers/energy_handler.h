#pragma once

#include <string>

#include "base/ordered_map.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/energy_info.h"

namespace karvex::metagame {

/// By energy type.
using EnergyInfos = OrderedMap<std::string, EnergyInfo>;

struct GetEnergiesResponse : BasePayloadResponse {
    /// Empty when the answer has none.
    EnergyInfos energies;

    void Describe(Fields& fields);
};

/// The player's energies as the server holds them.
class EnergyHandler {
public:
    template <class Response>
    using ResultCallback = ResultCallback<Response>;

    static constexpr const char* handlerName = "energyHandler";
    static constexpr const char* getEnergies = "getEnergies";

    struct GetEnergiesRequest : EmptyRequest {};

    explicit EnergyHandler(IMetagameCommunication& communication);

    void GetEnergies(ResultCallback<EnergyInfos> callback = {});

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
