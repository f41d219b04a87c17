/*
 * Listens to the application's metagame event hub and checks which store, energy and weapon
 * actions reach it, and with which currency. The fixture subscribes once the application exists,
 * and its handlers turn each event into a line of text. Heard hands over the lines and empties the
 * list, so an assertion sees only what happened since the previous one. The tests act on the store
 * and the user and never raise a hub event themselves.
 */
#include <string>
#include <vector>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_refill_store_item.h"
#include "game/economy/energy/energy_service.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/records/energy_types.h"
#include "game/metagame/sync/event_hub.h"
#include "game/profile/profile.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::metagame {
namespace {

/// A consumable of a kind that the game server is not told about.
class Ticket final : public store::ConsumableItemData {};

/// Writes down every event of the application's hub, one line each.
class EventHub : public GameTest {
protected:
    // The application has to exist before its hub can be taken, and subscribing after SkipTo keeps
    // whatever is raised while skipping out of the list. The handlers hold this, so the hub must
    // not raise events once the fixture has gone.
    EventHub() {
        CreateApp();
        SkipTo(Veteran);
        MetagameEventHub& hub = App::MetagameEventHub();
        hub.ConsumableBought.Subscribe([this](store::IConsumableItem& item, Currency currency) {
            Note("consumable " + item.UniqueId() + " " + EnumName(currency));
        });
        hub.SpecialBulletOfferBought.Subscribe([this](store::IBuyable&, Currency) { Note("bullet offer"); });
        hub.WeaponUpgradeBought.Subscribe([this](weapons::UpgradablePart& part, Currency currency) {
            Note("upgrade bought " + part.PartName() + " " + EnumName(currency));
        });
        hub.WeaponUpgradeDelivered.Subscribe([this](weapons::UpgradablePart& part, Currency currency, TimeSpan left) {
            // Only a positive remaining time counts as early; zero or less, as for an overdue
            // order, is on time.
            Note("upgrade delivered " + part.PartName() + " " + EnumName(currency) +
                 (left > TimeSpan::Zero() ? " early" : " on time"));
        });
        hub.EnergyBought.Subscribe([this](store::IBuyable&, const std::string& type, Currency currency) {
            Note("energy " + type + " " + EnumName(currency));
        });
        hub.WeaponEquipped.Subscribe([this](const std::string& weaponId) { Note("equipped " + weaponId); });
    }

    void Note(std::string line) { _heard.push_back(std::move(line)); }

    std::vector<std::string> Heard() { return std::exchange(_heard, {}); }

    std::vector<std::string> _heard;
};

TEST_F(EventHub, EachPurchaseOfTheStoreIsToldByItsExactKindAndWhatWasPaid) {
    store::Store& store = App::Store();
    gear::DecalData& decal = *App::GearManager().AllDecals().at(0);
    weapons::UpgradablePart& part = *App::User().FirstWeapon().PartsUpgrades().at(0);
    Ticket ticket;

    // Four purchases give three lines. Hard is told as Gem, Soft as Gold and Generic as
    // GenericCurrency, while the ticket leaves no line even though it derives from
    // ConsumableItemData.
    store.ItemBought(decal, 1, store::Currency::Hard);
    store.ItemBought(ticket, 1, store::Currency::Soft);
    store.ItemBought(part, 1, store::Currency::Soft);
    store.ItemBought(decal, 1, store::Currency::Generic);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"consumable " + decal.UniqueId() + " Gem",
                                                 "upgrade bought " + part.PartName() + " Gold",
                                                 "consumable " + decal.UniqueId() + " GenericCurrency"}));
}

TEST_F(EventHub, ADeliveryIsToldOnceReadyAndPaidInGemsOnlyWhenItCameEarly) {
    store::Store& store = App::Store();
    weapons::UpgradablePart& part = *App::User().FirstWeapon().PartsUpgrades().at(0);
    const DateTime now = core::TrustedClock::UtcNow();

    const store::Store::OrderPtr waiting = store.GetOrCreatePendinOrderForItem(part);
    waiting->SetReadyTime(now.AddSeconds(100));
    // An update of an order that is still waiting tells nothing; only the delivery does, and 100
    // seconds ahead of time it is told as paid in Gem.
    store.OrderUpdated(*waiting, false);
    EXPECT_TRUE(Heard().empty());
    store.DeliverOrder(waiting);
    EXPECT_EQ(Heard(), std::vector<std::string>{"upgrade delivered " + part.PartName() + " Gem early"});

    const store::Store::OrderPtr due = store.GetOrCreatePendinOrderForItem(part);
    // The clock was read at the start, so one second before that reading is in the past however
    // long the test has taken. The delivery is then due and its currency is None.
    due->SetReadyTime(now.AddSeconds(-1));
    store.DeliverOrder(due);
    EXPECT_EQ(Heard(), std::vector<std::string>{"upgrade delivered " + part.PartName() + " None on time"});
}

TEST_F(EventHub, AnEnergyRefillIsPaidOnlyWhenItUsedNoFreeRefillAndHadAPrice) {
    Connect();
    economy::IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy(EnergyTypes::SinglePlayer);
    ASSERT_TRUE(energy);
    Game().Seconds(3);
    // The expected lines rest on exactly one free refill: the first purchase uses it up and is
    // told as None, the second finds none left and is told as Gem, although both are reported to
    // the store as Hard.
    ASSERT_EQ(energy->FreeRefills().FreeRefills(), 1);
    economy::EnergyRefillStoreItem& refill = energy->StoreItem();

    // As the store buys it: the item is applied, then the purchase is told.
    refill.BuyApply(1);
    App::Store().ItemBought(refill, 1, store::Currency::Hard);
    refill.BuyApply(1);
    App::Store().ItemBought(refill, 1, store::Currency::Hard);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"energy singlePlayer None", "energy singlePlayer Gem"}));
}

TEST_F(EventHub, OnlyAWeaponWithAnIdIsToldAsEquipped) {
    const Ref<weapons::WeaponData> weapon = &App::User().FirstWeapon();
    App::User().SelectedWeaponChanged(weapon, nullptr);
    EXPECT_TRUE(Heard().empty());
    // The second argument is the weapon that gets told, so clearing the selection, as in the call
    // before, raises no event.
    App::User().SelectedWeaponChanged(nullptr, weapon);
    EXPECT_EQ(Heard(), std::vector<std::string>{"equipped " + weapon->UniqueId()});
}

}  // namespace
}  // namespace karvex::metagame
