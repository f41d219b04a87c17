/*
 * Times how long the mania service takes to work a new configuration through to the badge flags. A
 * session boots the game, fills a configuration with generated manias and installs it as the
 * default factory's override. The benchmark then tells the service that the remote configuration
 * changed and reads each flag through a table of member pointers. The session has to stay alive
 * for the whole loop, since its destructor takes the override away again.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/core/time/trusted_clock.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/upgrademania/upgrademania_config.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "once.h"
#include "support/game/game_test.h"

namespace karvex {
namespace {

using challenges::Mania;
using challenges::ManiaBuilder;
using challenges::ManiaConfig;

/// The shipped catalogue in the menus, offline, with manias of so many rules of so many ids each; every rule names
/// its ids among made-up ones and a few real weapons and gear items, so that lookups miss as often as they hit.
class ManiaSession : public GameTest {
public:
    // Boot comes first because the user and the gear manager are asked for their items right after
    // it. The override goes in last, once every mania is built.
    ManiaSession(int manias, int rules, int ids) {
        Boot(Veteran, {.offline = true});
        std::vector<std::string> real;
        for (const auto& weapon : App::User().AllWeapons()) real.push_back(weapon->UniqueId());
        for (const auto& gear : App::GearManager().AllGearList()) real.push_back(gear->UniqueId());
        challenges::UpgrademaniaConfig config;
        config.Enabled = true;
        config.Manias.emplace();
        // One moment serves all manias, so their running dates don't drift apart while the
        // configuration is built.
        const DateTime now = core::TrustedClock::UtcNow();
        for (int m = 0; m < manias; ++m) {
            ManiaBuilder mania = ManiaBuilder::Create();
            mania.WithId("mania" + std::to_string(m)).Enabled().WithRunningDates(now);
            for (int r = 0; r < rules; ++r) {
                ManiaConfig rule;
                // The list is optional and starts out unset, so it has to be created before the
                // first push_back.
                rule.ids.emplace();
                for (int i = 0; i < ids; ++i) {
                    // Spreads the picks over four times as many numbers as a rule has ids. With 50
                    // ids, mania 1, rule 2, id 3 gives (131 + 34 + 21) % 200 = 186. The step of 7
                    // shares no factor with 200, so the 50 picks of one rule all differ, while
                    // different rules can overlap.
                    const int pick = (m * 131 + r * 17 + i * 7) % (ids * 4);
                    // Numbers below the catalogue's size name a real item, and the rest become ids
                    // such as "item186". The share of hits therefore grows with the catalogue and
                    // shrinks as `ids` rises.
                    rule.ids->push_back(pick < static_cast<int>(real.size()) ? real[pick]
                                                                             : "item" + std::to_string(pick));
                }
                offers::AcquisitionDiscount acquisition;
                // Runs from 0.05 to 0.25 and repeats every five rules; rule 7 gets 0.05 * 3 =
                // 0.15.
                acquisition.gold = acquisition.gems = acquisition.tokens = 0.05F * static_cast<float>(1 + r % 5);
                rule.acquisitionDiscount = acquisition;
                offers::UpgradeDiscount upgrade;
                // Varies by mania instead of by rule, from 0.04 to 0.20, so items named by several
                // manias meet different upgrade discounts.
                upgrade.gold = upgrade.gems = 0.04F * static_cast<float>(1 + m % 5);
                upgrade.deliveryTimeMultiplier = 0.5F;
                rule.upgradeDiscount = upgrade;
                // Rules 0, 3, 6 and 9 of ten change the requirement too. Rule 0 is among them, so
                // even the smallest run has both a discount and a requirement change.
                if (r % 3 == 0) rule.acquisitionRequirementChange = challenges::ManiaAcquisitionChange{.premium = true};
                mania.WithConfig(rule);
            }
            config.Manias->push_back(mania.Build());
        }
        challenges::UpgrademaniaConfig::DefaultFactory().Override = config;
        items = static_cast<int>(App::User().AllWeapons().size() + App::GearManager().AllGearList().size());
    }
    // The factory is reached through a static call and not through the session, so an override
    // left in place would outlast it.
    ~ManiaSession() override { challenges::UpgrademaniaConfig::DefaultFactory().Override.reset(); }
    // GoogleTest leaves this pure virtual. The benchmark creates the fixture itself and needs only
    // its set-up, so the body stays empty.
    void TestBody() override {}

    int items = 0;
};

/// The badges' 32 flags, each read once a rebuild.
using Flag = challenges::CachedValue<bool>& (challenges::UpgrademaniaService::*)();
// Sixteen pairs, a discount flag followed by the requirement flag of the same group. The order has
// no effect on the result, which is only a count.
constexpr Flag Flags[] = {
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyWeapon,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyWeapon,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnySpecialWeapon,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnySpecialWeapon,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyNonSpecialDeziveRifle,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyNonSpecialDeziveRifle,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyNonSpecialAssaultRifle,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyNonSpecialAssaultRifle,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyNonSpecialShotgun,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyNonSpecialShotgun,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyNonSpecialPistol,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyNonSpecialPistol,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyFaceGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyFaceGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyEyesGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyEyesGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyJawGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyJawGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyHeadTopGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyHeadTopGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyBodyArmorGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyBodyArmorGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyTorsoGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyTorsoGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyHandsGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyHandsGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyLegsGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyLegsGear,
    &challenges::UpgrademaniaService::HasManiaDiscountOnAnyShoesGear,
    &challenges::UpgrademaniaService::HasManiaRequirementChangeOnAnyShoesGear,
};

/// A rebuild of every mania discount over the catalogue, and then the badges' 32 flags read once each.
void RebuildManiaFlags(benchmark::State& state) {
    // Built before the loop, so booting and generating stay out of the timing. It must also
    // precede the service lookup, which needs a booted game.
    ManiaSession session(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2)));
    challenges::UpgrademaniaService& service = App::ServicesProvider().GetUpgrademaniaService();
    int lit = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        service.OnBackendRemoteConfigChange();
        // Reset on each pass, so the counter reports the flags lit after the last rebuild and not
        // a sum over all passes.
        lit = 0;
        // The reads belong inside the timed span: whatever a cached value puts off until Get is
        // then counted as part of the rebuild.
        for (const auto flag : Flags) lit += (service.*flag)().Get() ? 1 : 0;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Manual timing needs this call in every iteration, and in seconds, which is what a
        // duration of double without a ratio holds.
        state.SetIterationTime(elapsed.count());
    }
    state.counters["items"] = session.items;
    state.counters["flags_lit"] = lit;
}
// The arguments are manias, rules and ids: 5 * 10 * 50 = 2500 named ids against a single one,
// which shows the cost that doesn't depend on the rules.
BENCHMARK(RebuildManiaFlags)
    ->Args({5, 10, 50})
    ->Args({1, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Times(50));

}  // namespace
}  // namespace karvex
