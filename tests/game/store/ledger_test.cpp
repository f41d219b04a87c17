#include <random>

#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/store/iap/iap_handler.h"
#include "store_fixture.h"

namespace karvex::store {
namespace {

constexpr const char* RedeemRoute = "metagame.iapHandler.redeem";
constexpr std::array ReportRoutes{"metagame.itemHandler.purchaseWeapon", "metagame.itemHandler.upgradeWeapon",
                                  "metagame.itemHandler.claimWeaponUpgrade", "metagame.playerHandler.buyEnergy"};
constexpr std::array<const char*, 5> PartNames{"Muzzle", "Ammo", "Scope", "Clip", "Silencer"};
constexpr std::array<const char*, 4> WeaponNames{"Goshawk", "Harrier", "Hornet", "Peregrine"};

/// Plays at random and keeps its own account of what the player should have.
class Ledger : public StoreTest {
protected:
    void SetUp() override { Open(_gold, _gems); }

    void Act() {
        // Now and then the connection dies on the next report of a weapon, an upgrade, a delivery or a refill.
        if (Roll(6) == 0) {
            Game().Server().Script(ReportRoutes[Roll(ReportRoutes.size())], backend::Reply::Disconnect().Times(1));
        }
        switch (Roll(12)) {
            case 0: return Disconnect();
            case 1: return Reopen();
            case 2:
            case 3: return Reconnect();
            case 4: return BuyPack();
            case 5: return BuyWeapon();
            case 6: return Wait();
            case 7: return Refill();
            default: return Upgrade();
        }
    }

    void Reconnect() {
        Connect();
        // A receipt left from before a relaunch is sent again once the connection is up, and may wait behind the
        // first sending's delayed answer.
        Game().RunUntil([] { return IapReceipt::Unsettled().empty(); }, 10);
        Game().Seconds(0.3);
        _gold += std::exchange(_goldOwed, 0);
        _gems += std::exchange(_gemsOwed, 0);
    }

    void Audit() {
        ASSERT_EQ(App::User().SoftCurrency(), _gold);
        ASSERT_EQ(App::User().HardCurrency(), _gems);
        ASSERT_GE(_gold, 0);
        ASSERT_GE(_gems, 0);
        if (IsOnline()) ASSERT_EQ(ServerGems(), _gems);
        for (const char* name : PartNames) {
            const bool isOrdered = App::Store().GetPendingOrderForItem(&Part(name)) != nullptr;
            ASSERT_EQ(Part(name).Level() + isOrdered, _paidFor[name]) << name;
        }
        for (const char* name : WeaponNames) ASSERT_EQ(Weapon(name).Amount(), _paidFor[name]) << name;
    }

private:
    int Roll(unsigned sides) { return static_cast<int>(_random() % sides); }
    static bool IsOnline() { return App::MetagameStatus().IsConnected(); }
    static weapons::UpgradablePart& Part(const char* name) { return *App::User().FirstWeapon().GetPartUpgrade(name); }

    void Wait() {
        Game().Pause();
        Game().Seconds(Roll(300));
        Game().Resume();
        Reconnect();
    }

    /// Sometimes the connection, or the game, dies between the payment and the server's answer.
    void BuyPack() {
        const bool isGems = Roll(2) == 0;
        const int mishap = Roll(3);
        if (IsOnline()) {
            isGems ? _gemsOwed += 20 : _goldOwed += 4000;
            if (mishap == 1) Game().Server().Script(RedeemRoute, backend::Reply::Disconnect().Times(1));
            if (mishap == 2) Game().Server().Script(RedeemRoute, backend::Reply::Delay(5).Times(1));
        }
        for (int tap = 0; tap < 2; ++tap) {
            App::Store().Buy(&Pack(isGems ? "HardCurrencyPack1" : "SoftCurrencyPack1"), {}, Currency::Iap);
        }
        Game().Frames(5);
        if (mishap == 2) Reopen();
        Reconnect();
    }

    /// Free while the day's refills last, and then for gems: only a free one may fill the energy without a charge.
    void Refill() {
        App::User().SetEnergy(0);
        IBuyable& refill = *App::Store().FindItemById("EnergyType.singlePlayer");
        const bool isFree = refill.HardCurrencyCost() == 0;
        const int paid = _paidFor["Refill"];
        Purchase(refill, "Refill", Currency::Hard);
        const bool isFull = App::ServicesProvider().GetEnergyService().GetEnergy("singlePlayer")->Status().IsFull();
        EXPECT_TRUE(_paidFor["Refill"] > paid ? isFull : !isFull || isFree);
    }

    void BuyWeapon() {
        const char* name = WeaponNames[Roll(WeaponNames.size())];
        Purchase(Weapon(name), name, Roll(2) == 0 ? Currency::Soft : Currency::Hard);
    }

    void Upgrade() {
        const char* name = PartNames[Roll(PartNames.size())];
        const Store::OrderPtr order = App::Store().GetPendingOrderForItem(&Part(name));
        // Parts with a delivery time, and the silencer, are sold for gems too, and then delivered at once.
        if (!order) return Purchase(Part(name), name, Roll(3) == 0 ? Currency::Hard : Currency::Soft);

        Panel().Set(&Part(name), 1, BuyOptions::All, {}, 0, true);
        if (Panel().EnabledOptions() == BuyOptions::Delivery) return Press("Collect");
        Panel().BuyInstantDeliver();
        const int cost = order->GetInstantDeliveryCost(order->ReadyTime().AddSeconds(-1)).value_or(0);
        const int before = App::User().HardCurrency();
        const bool isOnline = IsOnline();
        if (!Answer("ConfirmInstant") || (!isOnline && App::Store().GetPendingOrderForItem(&Part(name)))) return;
        // The price falls by the second, so it is taken from the balance: at least the last second's, and once.
        EXPECT_GE(before - App::User().HardCurrency(), order->IsReady() ? 0 : cost);
        EXPECT_FALSE(App::Store().GetPendingOrderForItem(&Part(name)));
        _gems = App::User().HardCurrency();
    }

    void Purchase(IBuyable& item, const char* name, Currency currency) {
        const bool isSoft = currency == Currency::Soft;
        const std::optional<std::int64_t> price = CostIn(item, currency);
        const bool isPossible = price && *price <= (isSoft ? _gold : _gems) && item.CanBuyApply(1);
        const bool isOnline = IsOnline();
        Panel().Set(&item);
        for (int tap = Roll(2); tap < 2; ++tap) isSoft ? Panel().BuySoftCurrency() : Panel().BuyHardCurrency();
        if (!Answer(isSoft ? "ConfirmSoft" : "ConfirmHard") || !isPossible) return;
        // The game may have reconnected by itself meanwhile; the audit shows that the charge went with the weapon.
        if (!isSoft && !isOnline && item.CanBuyApply(1)) return;
        isSoft ? _gold -= * price : _gems -= static_cast<int>(*price);
        ++_paidFor[name];
    }

    /// Confirms or walks away, then closes whatever is open. Answers whether it confirmed.
    bool Answer(std::string_view confirmButton) {
        Game().Seconds(0.4);
        if (Game().Find("DialogPopup")) Press("DialogPopup/Ok");
        const bool confirms = Game().Find(confirmButton) && Roll(4) != 0;
        if (confirms) Press(confirmButton);
        for (const char* popup : {"BuyConfirmation", "BuyWeaponThanks", "NotEnoughCurrencyPopup"}) {
            if (!Game().Find(popup)) continue;
            Game().PressKey(Key::Escape);
            Game().Seconds(0.4);
        }
        return confirms;
    }

    std::mt19937 _random{11};
    std::int64_t _gold = 1500;
    int _gems = 20;
    std::int64_t _goldOwed = 0;
    int _gemsOwed = 0;
    std::map<std::string, int> _paidFor;
};

TEST_F(Ledger, EveryChargeIsGrantedExactlyOnce) {
    for (int step = 0; step < 150; ++step) {
        Act();
        ASSERT_NO_FATAL_FAILURE(Audit()) << "step " << step;
    }
    Reconnect();
    Audit();
    EXPECT_TRUE(IapReceipt::Unsettled().empty());
}

}  // namespace
}  // namespace karvex::store
