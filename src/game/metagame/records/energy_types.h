#pragma once

#include <string>

#include "base/signal.h"
#include "game/app/app_state.h"

namespace karvex::metagame {

/// The names of the energies, and which of them the top bar shows.
class EnergyTypes {
public:
    static constexpr const char* SinglePlayer = "singlePlayer";
    static constexpr const char* Arena = "arena";
    static constexpr const char* ZivazAru = "zivazAru";
    static constexpr const char* Halloween = "halloween";
    static constexpr const char* Christmas = "christmas";

    static std::string GetEnergyTypeForGameMode(GameMode mode);
    static GameMode GetGameMode(const std::string& energyType);

    static const std::string& CurrentEnergyType();
    static void SetCurrentEnergyType(const std::string& type);
    /// Raised with the old type and the new. It needs no placeholder subscriber: raising a signal that nobody has
    /// subscribed to does nothing.
    static Signal<const std::string&, const std::string&>& OnEnergyTypeChanged();
};

}  // namespace karvex::metagame
