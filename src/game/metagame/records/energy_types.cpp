/*
 * Maps game modes to energy names and back, and holds the one current energy type that the whole
 * process shares, announcing each change of it.
 */
#include "game/metagame/records/energy_types.h"

#include "engine/scene/global.h"

namespace karvex::metagame {

namespace {

Global<std::string> currentType{[] { return std::string(EnergyTypes::SinglePlayer); }};
Global<Signal<const std::string&, const std::string&>> typeChanged;

}  // namespace

std::string EnergyTypes::GetEnergyTypeForGameMode(GameMode mode) {
    if (mode == GameMode::ZivazAru) return ZivazAru;
    return mode == GameMode::PVP ? Arena : SinglePlayer;
}

// Not a full inverse: "halloween" gives Default, which maps back to "singlePlayer".
GameMode EnergyTypes::GetGameMode(const std::string& energyType) {
    if (energyType == ZivazAru) return GameMode::ZivazAru;
    return energyType == Arena ? GameMode::PVP : GameMode::Default;
}

const std::string& EnergyTypes::CurrentEnergyType() {
    return *currentType;
}

void EnergyTypes::SetCurrentEnergyType(const std::string& type) {
    if (type == *currentType) return;
    // The new type is stored before the signal is raised, so a subscriber that reads
    // CurrentEnergyType() already sees it.
    const std::string previous = std::exchange(*currentType, type);
    OnEnergyTypeChanged()(previous, type);
}

Signal<const std::string&, const std::string&>& EnergyTypes::OnEnergyTypeChanged() {
    return *typeChanged;
}

}  // namespace karvex::metagame
