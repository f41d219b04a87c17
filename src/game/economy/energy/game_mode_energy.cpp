#include "game/economy/energy/game_mode_energy.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::economy {

KARVEX_COMPONENT(EnergyIconAdapter);
KARVEX_COMPONENT(GameModeAdaptor);

std::optional<std::map<GameMode, profile::IEnergyHolder*>>& EnergyHolderGetter::holderPerMode() {
    static Global<std::optional<std::map<GameMode, profile::IEnergyHolder*>>> map;
    return *map;
}

void EnergyHolderGetter::InitializeHoldersPerMode() {
    holderPerMode() = std::map<GameMode, profile::IEnergyHolder*>{
        {GameMode::Default, &App::User()},
        {GameMode::ZivazAru, &App::TournamentManager()},
        {GameMode::PVP, &App::PvpManager()},
    };
}

profile::IEnergyHolder* EnergyHolderGetter::GetHolderForGameMode(GameMode mode) {
    auto& map = holderPerMode();
    // A restart replaces the holders the map was built from; handing out those of the run before would reach
    // destroyed objects, so a map that holds any holder other than the running game's is built again.
    const auto stale = [&map] {
        return map->at(GameMode::Default) != app::Holdings::Find<profile::Profile>() ||
               map->at(GameMode::ZivazAru) != app::Holdings::Find<challenges::TournamentManager>() ||
               map->at(GameMode::PVP) != app::Holdings::Find<pvp::MultiplayerManager>();
    };
    if (!map || stale()) InitializeHoldersPerMode();
    const auto found = map->find(mode);
    return found == map->end() ? nullptr : found->second;
}

void EnergyIconAdapter::Describe(Fields& fields) {
    fields("_defaultEnergySpriteName", _defaultEnergySpriteName);
    fields("_zivazAruEnergySpriteName", _zivazAruEnergySpriteName);
    fields("_pvpEnergySpriteName", _pvpEnergySpriteName);
}

void EnergyIconAdapter::OnCreate() {
    _retryButtonEnergySprite = GetComponent<Image>();
}

void EnergyIconAdapter::OnEnable() {
    const Ref<campaign::LevelData> level = level::LevelController::Data();
    // A button shown before a level is loaded keeps the icon of its template; one without a sprite has none to set.
    if (!_retryButtonEnergySprite || !level) return;
    const std::string& sprite = level->IsArena() || level->IsPvp() ? _pvpEnergySpriteName
                                : level->IsTournament()            ? _zivazAruEnergySpriteName
                                                                   : _defaultEnergySpriteName;
    _retryButtonEnergySprite->SetSprite(Sprite(sprite));
}

void GameModeAdaptor::Describe(Fields& fields) {
    fields("Default", _default);
    fields("PVP", _pvp);
    fields("ZivazAru", _zivazAru);
}

void GameModeAdaptor::OnCreate() {
    switch (const GameMode mode = App::CurrentGameMode()) {
        case GameMode::PVP: return _pvp.Invoke(*this);
        case GameMode::ZivazAru: return _zivazAru.Invoke(*this);
        case GameMode::Default: return _default.Invoke(*this);
        default: Log::Exception(OutOfRangeError("App.CurrentGameMode: " + EnumName(mode)));
    }
}

}  // namespace karvex::economy
