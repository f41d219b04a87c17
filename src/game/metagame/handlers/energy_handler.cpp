/*
 * Fetches the player's energies through the request queue and passes them to the callback by
 * energy type.
 */
#include "game/metagame/handlers/energy_handler.h"

#include <utility>

#include "base/fields.h"

namespace karvex::metagame {

// The base call comes first and is explicit because this method hides it.
void GetEnergiesResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("energies", energies);
}

EnergyHandler::EnergyHandler(IMetagameCommunication& communication) : _socketHandler(&communication) {}

void EnergyHandler::GetEnergies(ResultCallback<EnergyInfos> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(getEnergies),
                                net::JsonObjectInterfaceAdapter::FromClass(GetEnergiesRequest()),
                                TypedAnswer<GetEnergiesResponse>(
                                    [callback = std::move(callback)](bool success, const GetEnergiesResponse& answer) {
                                        // The map belongs to the answer; copy it to keep it after
                                        // the callback.
                                        if (callback) callback(success, answer.energies);
                                    }));
}

}  // namespace karvex::metagame
