#pragma once

#include <any>
#include <deque>
#include <utility>

#include "game/menus/menus_screen.h"

namespace karvex::home {

/// The screens that the menus must open when they load again after a mission.
class AppMenusNavigationInfo {
public:
    struct ScreenToShow {
        menus::MenusScreen Screen{};
        std::any Param;
    };

    std::deque<ScreenToShow> NextScreensToShow;

    bool HasScreenToShowFromGame() const { return !NextScreensToShow.empty(); }
    void ClearNextScreenToShow() { NextScreensToShow.clear(); }

    void SetNextScreenToShow(menus::MenusScreen screen, std::any param = {}) {
        NextScreensToShow.push_back({screen, std::move(param)});
    }
};

}  // namespace karvex::home
