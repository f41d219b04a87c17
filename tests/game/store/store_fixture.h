/*
 * Puts a running game with a buy panel in front of each store test and wraps the common steps:
 * buying, tapping and reading the server's gems. Open creates the app, connects it and sets the
 * balances before ShowPanel builds the UI. Reopen relaunches and builds the UI again but does not
 * connect, so a test that needs the server afterwards calls Connect itself. The panel and the
 * shortfall controller are tied to the scene last built, so ShowPanel replaces both.
 */
#pragma once

#include <memory>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/shortfall/view_controller.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::store {

/// A connected player past the tutorial, in front of a buy panel.
class StoreTest : public GameTest {
protected:
    void Open(std::int64_t gold, int gems, drive::DriverOptions options = {}) {
        CreateApp(std::move(options));
        SkipTo(Veteran);
        Connect();
        Game().Seconds(0.5);
        App::User().SetSoftCurrency(gold);
        App::User().SetHardCurrency(gems);
        // The server keeps a gem count of its own, so it gets the same number; otherwise the two
        // sides would start apart and comparisons with ServerGems would mean nothing.
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
        ShowPanel();
    }

    void Reopen() {
        // The controller was made from the old scene's popups, so it goes before the relaunch
        // replaces them.
        _shortfall.reset();
        Relaunch();
        ShowPanel();
    }

    void Disconnect() {
        App::MetagameConnection().Disconnect();
        Game().Frames(2);
    }

    /// And lets the transitions end and the server answer.
    void Press(std::string_view name) {
        Game().Tap(name);
        Game().Seconds(0.5);
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    BuyResult Buy(IBuyable& item, Currency currency, int quantity = 1) {
        // The callback shares ownership of the slot, so an answer that comes after the wait has
        // ended still has somewhere to be written. With no answer by then, value() throws.
        const auto answer = std::make_shared<std::optional<BuyResult>>();
        App::Store().Buy(&item, [answer](BuyResult result) { *answer = result; }, currency, quantity);
        Game().RunUntil([&] { return answer->has_value(); });
        return answer->value();
    }

    static weapons::WeaponData& Weapon(const std::string& name) {
        return *Resources::Load<weapons::WeaponData>("weapons/" + name);
    }
    static StoreItemPackData& Pack(const std::string& name) {
        return *Resources::Load<StoreItemPackData>("packs/" + name);
    }

    /// A part of the first weapon, brought to the first level that has to be delivered.
    static weapons::UpgradablePart& SlowPart() {
        // The levels without a wait are applied straight to the part, past the store, so no order
        // or price is involved. Calling it again changes nothing while the next level still has a
        // wait.
        weapons::UpgradablePart& part = *App::User().FirstWeapon().GetPartUpgrade("Muzzle");
        while (!part.IsMaxedOut() && part.DeliveryTime() == TimeSpan()) part.BuyApply(1);
        return part;
    }

    BuyPanel& Panel() { return *_panel; }
    /// In place of the scene's own.
    void UseShortfall(std::unique_ptr<shortfall::ViewController> controller) { _shortfall = std::move(controller); }

private:
    void ShowPanel() {
        const Ref<SceneObject> root = Instantiate(Resources::Load<SceneObject>("ui/UiRoot"));
        const Ref<SceneObject> panel =
            Instantiate(Resources::Load<SceneObject>("store/BuyPanel"), root->GetTransform().Find("SafeArea/Windows"));
        _panel = panel->GetComponent<BuyPanel>();
        ui::PopupFactory& popups = *root->GetComponentInChildren<ui::PopupFactory>();
        _shortfall = std::make_unique<shortfall::ViewController>(
            popups.GetLazy<NotEnoughCurrencyPopup>(), popups.GetPreloaded<SubscriptionBundlePopup>(),
            &economy::CollectRewardsPopupPlayer::Of(popups), popups.GetPreloaded<menus::DialogPopup>());
        Game().Frames(1);
    }

    Ref<BuyPanel> _panel;
    std::unique_ptr<shortfall::ViewController> _shortfall;
};

}  // namespace karvex::store
