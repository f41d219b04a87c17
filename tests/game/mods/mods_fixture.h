#pragma once

#include "game/app/app.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "support/game/menus_test.h"

namespace karvex::mods {

/// A player far enough on to have gear, and with it the mods, in the menus with their tutorials done.
class ModsMenusTest : public menus::MenusTest {
protected:
    void SetUp() override {
        // Gear comes with PvP, which opens after the fifth primary mission.
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        App::User().SetHasSeenModsTutorial(true);
    }

    static ModManager& Manager() { return App::ModManager(); }
    /// Gives the player a mod of that id and level, and answers it.
    static ModItemPtr Own(const char* id, int level, int xp = 0) {
        Manager().AddOwnedMod(*Manager().GetModFromId(id), level, xp);
        for (const ModItemPtr& mod : Manager().OwnedMods()) {
            if (mod->ModInfo()->UniqueId() == id && mod->CurrentLevel() == level) return mod;
        }
        return nullptr;
    }
};

}  // namespace karvex::mods
