/*
 * Starts the app for an economy test, takes its player past the tutorial and puts up the interface
 * root that popups and windows come from. Open must run before the other helpers, since it creates
 * the app and sets the popup factory that Popups and Windows dereference.
 */
#pragma once

#include <utility>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "support/game/game_test.h"

namespace karvex::economy {

/// A connected player past the tutorial, in front of an empty interface.
class EconomyTest : public GameTest {
protected:
    void Open(int gems = 0, drive::DriverOptions options = {}) {
        // Read first, because the options are moved away on the next line.
        const bool offline = options.offline;
        CreateApp(std::move(options));
        SkipTo(Veteran);
        if (!offline) Connect();
        Game().Seconds(0.5);
        App::User().SetHardCurrency(gems);
        // The server gets the same count as the game, so that both can be compared after a
        // purchase.
        if (!offline)
            Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
        _popups = Instantiate(Resources::Load<SceneObject>("ui/UiRoot"))->GetComponentInChildren<ui::PopupFactory>();
        Game().Frames(1);
    }

    /// And lets the transitions end and the server answer.
    void Press(std::string_view name) {
        Game().Tap(name);
        Game().Seconds(0.6);
    }

    void See(std::string_view text) {
        Game().Seconds(0.6);
        Game().ExpectText(text);
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    ui::PopupFactory& Popups() { return *_popups; }
    /// The window factory beside those popups.
    ui::WindowFactory& Windows() {
        // The window factory is not below the popup factory, so the search starts from their
        // common parent.
        return *_popups->GetTransform().Parent()->GetSceneObject().GetComponentInChildren<ui::WindowFactory>();
    }

private:
    Ref<ui::PopupFactory> _popups;
};

}  // namespace karvex::economy
