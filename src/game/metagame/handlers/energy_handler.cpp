#include "game/metagame/handlers/energy_handler.h"

namespace karvex::metagame {

EnergyHandler::EnergyHandler(IMetagameCommunication& communication) : Handler(communication, "energyHandler") {}

void EnergyHandler::GetEnergies(ResultCallback<EnergyInfos> callback) {
    SendQuery("getEnergies", JsonValue::Object(), "energies", std::move(callback));
}

}  // namespace karvex::metagame
