/*
 * Invokes a screen's handler lists when it is enabled or disabled; a briefing adds exactly one
 * further list, chosen by the current level's kind after the general enable handlers have run.
 */
#include "game/level/screens/screen_events.h"

#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {

KARVEX_COMPONENT(GameScreen);
KARVEX_COMPONENT(BriefingScreen);

void GameScreen::Describe(Fields& fields) {
    fields("onEnable", _onEnable);
    fields("onDisable", _onDisable);
}

void GameScreen::CheckContent(ContentReport& report) {
    _onEnable.Check(*this, report);
    _onDisable.Check(*this, report);
}

void BriefingScreen::Describe(Fields& fields) {
    GameScreen::Describe(fields);
    fields("onSinglePlayer", _onSinglePlayer);
    fields("onZivazAru", _onZivazAru);
    fields("onPvp", _onPvp);
}

void BriefingScreen::CheckContent(ContentReport& report) {
    GameScreen::CheckContent(report);
    for (const Handlers* handlers : {&_onSinglePlayer, &_onZivazAru, &_onPvp}) handlers->Check(*this, report);
}

void BriefingScreen::OnEnable() {
    GameScreen::OnEnable();
    const Ref<campaign::LevelData> level = LevelController::Data();
    // The order decides for a level of several kinds: one that is both PvP and tournament invokes
    // only the PvP list. With no level, both tests fail and the single-player list runs.
    if (level && (level->IsArena() || level->IsPvp())) {
        _onPvp.Invoke(*this);
    } else if (level && level->IsTournament()) {
        _onZivazAru.Invoke(*this);
    } else {
        _onSinglePlayer.Invoke(*this);
    }
}

}  // namespace karvex::level
