/*
 * Checks the currency service, the top bar's counters, the patent multipliers, the shard and
 * ticket bundles and the drawing tables, mainly through a game with a scripted server. A test
 * changes the server's world or scripts a reply, triggers a fetch, then runs the game until the
 * answer has been taken in. Amounts changed on the client are stored and outlive a relaunch, but
 * the server's answer replaces them. Services are taken from App again after a relaunch.
 * Configurations and overrides are set after Open() and before the call that reads them.
 */
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "economy_fixture.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/analytics/facade/game_state.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/currency/generic_currency_service.h"
#include "game/economy/currency/shards_and_tickets.h"
#include "game/economy/currency/show_player_currency.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/apple_test.h"
#include "support/framework/logged_events.h"

namespace karvex::economy {
namespace {

using Currencies = EconomyTest;

// The stored amounts are a stopgap: they bridge the time until the server answers, and its answer
// wins even over a larger local amount.
TEST_F(Currencies, AreClampedAndKeptUntilTheServerAnswers) {
    Open();
    App::ServicesProvider().GetCurrencyService().UpdateCurrencies({{"shards", 30}, {"tickets", 2147483640}});
    // 30 - 50 would be -20 and stops at 0. 2147483640 + 10 would pass 2147483647, the largest int,
    // and stops there instead of wrapping round to a negative amount.
    App::ServicesProvider().GetCurrencyService().UpdateCurrencies({{"shards", -50}, {"tickets", 10}});

    Relaunch();
    CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // Read before Connect(), so these values come from what the first run stored.
    EXPECT_EQ(currencies.GetCurrencyValue("shards"), 0);
    EXPECT_EQ(currencies.GetCurrencyValue("tickets"), std::numeric_limits<int>::max());
    Connect();
    Game().Seconds(1);
    // The server's player holds no tickets, so the stored maximum gives way to 0.
    EXPECT_EQ(currencies.GetCurrencyValue("tickets"), 0);
}

TEST_F(Currencies, AnEmptyGrantStoresNothingSoAnUnstoredChangeIsLostWithTheRun) {
    Open();
    CurrencyService& before = App::ServicesProvider().GetCurrencyService();
    before.UpdateCurrencies({{"shards", 30}});
    // The false keeps this change in memory, out of the stored amounts.
    before.UpdateCurrency("shards", 12, false);
    // If an empty grant stored the amounts anyway, it would carry the unstored change along, and
    // the relaunched game would not read 30.
    before.UpdateCurrencies({});

    Relaunch();
    EXPECT_EQ(App::ServicesProvider().GetCurrencyService().GetCurrencyValue("shards"), 30);
}

// A fetch is two requests in a row: the configuration, then the player's amounts. A failure of the
// first has to hold back the second, and the retry has to begin with the first again.
TEST_F(Currencies, ARefusedConfigurationAsksNoAmountsAndTheRetryStartsOverWithIt) {
    Open();
    CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.genericCurrencies.insert_or_assign("tickets", 7); });
    // The medals exist on the client alone, so their disappearance later marks the moment when the
    // server's amounts have replaced the local ones.
    currencies.UpdateCurrencies({{"medals", 5}});
    const auto asked = [&](const char* route) { return Game().Server().Requests(route).size(); };
    // Forgets what was asked while the game opened, so the counts below belong to this fetch and
    // its retry.
    Game().Server().ForgetRequests();
    Game().Server().Script("metagame.genericCurrenciesHandler.getAllCurrencies",
                           backend::Reply::Refuse("KVX-500").Times(1));

    currencies.Refetch();
    // Waits for the error itself and not for a fixed time, so that the counts are read after the
    // failure and before the retry.
    ASSERT_TRUE(Game().RunUntil([&] { return currencies.GetCurrencyDataFetcher().GetError() == "KVX-500"; }, 20));
    EXPECT_EQ(asked("getAllCurrencies"), 1U);
    EXPECT_EQ(asked("getPlayerCurrencies"), 0U) << "the amounts wait for the configuration";

    // The retry asks for the configuration again, then for the amounts, which replace the ones changed here.
    ASSERT_NE(currencies.PlayerCurrencies().Find("medals"), nullptr);
    ASSERT_TRUE(Game().RunUntil([&] { return currencies.PlayerCurrencies().Find("medals") == nullptr; }, 20))
        << "a name that the server does not hold goes";
    // One refused request and one from the retry. The amounts were asked for once, after the
    // second.
    EXPECT_EQ(asked("getAllCurrencies"), 2U);
    EXPECT_EQ(asked("getPlayerCurrencies"), 1U);
    // An empty text means no error, so the success has cleared the earlier one.
    EXPECT_EQ(currencies.GetCurrencyDataFetcher().GetError(), "");
    EXPECT_EQ(currencies.GetCurrencyValue("tickets"), 7);
}

// Covers the state of a waiting retry. If the success in between left a retry marked as pending,
// the next failure could take it for its own and would never be tried again.
TEST_F(Currencies, ASuccessWhileARetryWaitsLeavesTheNextFailureRetried) {
    Open();
    CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    const auto asked = [&] { return Game().Server().Requests("getAllCurrencies").size(); };
    // Refuses a single request, so the one after it gets the server's ordinary answer. It has to
    // be called again before each failure.
    const auto refuseOnce = [&] {
        Game().Server().Script("metagame.genericCurrenciesHandler.getAllCurrencies",
                               backend::Reply::Refuse("KVX-500").Times(1));
    };
    const auto failed = [&] { return currencies.GetCurrencyDataFetcher().GetError() == "KVX-500"; };
    Game().Server().ForgetRequests();
    refuseOnce();
    currencies.Refetch();
    ASSERT_TRUE(Game().RunUntil(failed, 20));
    // A fetch of its own succeeds while the retry still waits, and takes that retry with it.
    currencies.Refetch();
    ASSERT_TRUE(Game().RunUntil([&] { return currencies.GetCurrencyDataFetcher().GetError().empty(); }, 20));
    // The refused request and the successful one. A third would mean that the old retry had fired
    // as well.
    ASSERT_EQ(asked(), 2U);

    refuseOnce();
    currencies.Refetch();
    ASSERT_TRUE(Game().RunUntil(failed, 20));
    // The requests are refused, answered, then refused again, which makes three. The fourth can
    // come only from the retry, as nothing calls Refetch() after the last failure.
    EXPECT_TRUE(Game().RunUntil([&] { return asked() == 4U; }, 20)) << "the failure after it is tried again";
}

// Analytics takes its generic currency names and balances from the service's amounts.
TEST_F(Currencies, AreTheAnalyticsBalancesOfTheirNames) {
    Open();
    App::ServicesProvider().GetCurrencyService().UpdateCurrencies({{"shards", 30}, {"tickets", 2}});
    EXPECT_EQ(analytics::GenericCurrencyTypes(), (std::vector<std::string>{"shards", "tickets"}));
    EXPECT_EQ(analytics::CurrencyBalance("tickets"), 2);
    // A name without an amount has no balance at all, which differs from a balance of 0.
    EXPECT_EQ(analytics::CurrencyBalance("medals"), std::nullopt);
}

// The last entry of RelevantCurrencies() is the free place. A selected generic currency takes it
// from SoftCurrency, and the default selection gives it back.
TEST_F(Currencies, ASelectionTakesTheTopBarsOneFreePlace) {
    Open();
    // Has shards drawn by the hard currency's entry, which is why their icon is the diamond at the
    // end.
    configs::CurrencyConfig::SaveConfig({{"shards", {"hardcurrency"}}});
    CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    currencies.SelectCurrency("shards");
    EXPECT_EQ(currencies.RelevantCurrencies().back(), "shards");
    EXPECT_EQ(std::ranges::count(currencies.RelevantCurrencies(), "SoftCurrency"), 0);
    currencies.SelectDefaultCurrency();
    currencies.SelectCurrency("PvpCurrency");  // on a wide screen it has a place of its own
    EXPECT_EQ(currencies.RelevantCurrencies().back(), "SoftCurrency");
    // The name stays with the last generic currency selected; neither the default nor the PvP
    // selection changes it.
    EXPECT_EQ(currencies.GetCurrentCurrencyName(), "shards");
    EXPECT_EQ(CurrencyBundleProvider().GetIconSprite("shards"), Sprite("diamond"));
}

TEST_F(Currencies, ThoseThatTheServerKeepsAreSelectedAsItsOwn) {
    Open();
    // The 40 are set on the server alone, so a 40 announced on selection must have come through
    // the fetch.
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.genericCurrencies["redBuckShardCurrency"] = 40; });
    CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    Tracked listener;
    std::vector<std::pair<std::string, int>> updated;
    // Subscribed before Refetch(), so that the fetch's announcement is recorded.
    currencies.OnPlayerCurrenciesUpdated.Subscribe(
        &listener, [&](const std::string& name, int value) { updated.emplace_back(name, value); });
    currencies.Refetch();
    Game().Seconds(1);
    // Nothing selected yet: the fetch is announced under no name, which the amounts do not take in.
    EXPECT_EQ(updated, (std::vector<std::pair<std::string, int>>{{"", 0}}));
    EXPECT_EQ(currencies.PlayerCurrencies().Find(""), nullptr);

    std::vector<std::tuple<bool, std::string, int>> selected;
    currencies.OnCurrencySelected.Subscribe(&listener, [&](bool isGeneric, const std::string& name, int value) {
        selected.emplace_back(isGeneric, name, value);
    });
    currencies.SelectCurrency("redBuckShardCurrency");
    // A copy, so the list before the second selection can be compared with the list after it.
    const std::vector<std::string> once = currencies.RelevantCurrencies();
    currencies.SelectCurrency("redBuckShardCurrency");
    EXPECT_EQ(currencies.RelevantCurrencies(), once) << "the same currency again keeps its one place";
    currencies.SelectDefaultCurrency();
    // The first value tells a generic currency from a built-in one. Selecting the same currency
    // again is announced a second time although the list stays as it was.
    EXPECT_EQ(selected,
              (std::vector<std::tuple<bool, std::string, int>>{
                  {true, "redBuckShardCurrency", 40}, {true, "redBuckShardCurrency", 40}, {false, "SoftCurrency", 0}}));
    EXPECT_EQ(currencies.GetCurrentCurrencyName(), "redBuckShardCurrency");
    EXPECT_EQ(currencies.RelevantCurrencies().back(), "SoftCurrency");
}

TEST_F(Currencies, TheTopBarsCountersFollowTheProfileUnlessHeldAndThePvpOneShowsAsItIsEnabled) {
    // The 25 given here appear on the hard counter as 250, ten times as many.
    Open(25);
    const Ref<SceneObject> bar = Instantiate(Resources::Load<SceneObject>("home/TopBarView"));
    Game().Frames(1);
    // Each counter sits on its balance's counting label.
    const auto counter = [&](std::string_view name) -> ShowPlayerCurrency& {
        for (const Ref<ShowPlayerCurrency>& found : bar->GetComponentsInChildren<ShowPlayerCurrency>(true)) {
            if (found->GetTransform().Parent()->GetSceneObject().Name() == name) return *found;
        }
        // Throws with the name, so a renamed object in the bar shows up as that and not as a wrong
        // value.
        throw Error("no counter " + std::string(name));
    };
    // The goal is the number that the label counts towards, so the checks need not wait for the
    // counting to finish.
    const auto goal = [&](std::string_view name) {
        return counter(name).GetComponent<ui::AnimatedNumericalText>()->GoalValue();
    };
    EXPECT_EQ(goal("Hard"), 250);  // in display units

    profile::Profile& user = App::User();
    counter("Soft").StopAnimation(-1);
    // Read after the stop, so the check rests solely on the 40 added coins not moving the goal.
    const std::int64_t held = goal("Soft");
    user.SetSoftCurrency(user.SoftCurrency() + 40);
    EXPECT_EQ(goal("Soft"), held);
    // Ends the hold and catches up with the profile, including the change made meanwhile.
    counter("Soft").PlayAnimation();
    EXPECT_EQ(goal("Soft"), user.SoftCurrency());
    // A stop with 7 puts the goal at 7, whatever the profile holds.
    counter("Soft").StopAnimation(7);
    EXPECT_EQ(goal("Soft"), 7);

    // The rules of the PvP currency are handed over as the counter is made (at its first activation), and read each
    // time it is enabled only.
    ShowPlayerCurrency& pvp = counter("Pvp");
    SceneObject& container = pvp.GetTransform().Parent()->GetSceneObject();
    for (const bool switchedOn : {false, true}) {
        SCOPED_TRACE(switchedOn);
        App::AppleTest().SetEnabled(switchedOn);
        // Asked before the setting is flipped below, so this is the answer that the counter should
        // have read when it was enabled.
        const bool shown = App::BattleTokensInteractor().ShouldShow();
        // Switching the container off and on enables the counter again, which is when it reads the
        // rule and settles whether the container stays on.
        container.SetActive(false);
        container.SetActive(true);
        EXPECT_EQ(container.ActiveSelf(), shown);
        // Flips the setting while the counter stays enabled: the container must keep the state it
        // took before.
        App::AppleTest().SetEnabled(!switchedOn);
        EXPECT_EQ(container.ActiveSelf(), shown);
    }
    // Here the expected state is a plain true, so the test cannot pass with ShouldShow() giving
    // false for both settings.
    App::AppleTest().SetEnabled(true);
    container.SetActive(false);
    container.SetActive(true);
    EXPECT_TRUE(container.ActiveSelf());
    // Compared by address: the counter has to hold the app's own interactor.
    EXPECT_EQ(pvp.GetDependency(), &App::BattleTokensInteractor());
}

TEST_F(Currencies, TheServersMultipliersFollowThePlayersPatent) {
    Open();
    // emplace() puts a fresh configuration in the override, and the next line switches on both the
    // region's and the patent's factors.
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.RegionCurrency = config.PatentCurrency = true;
    using Manager = CurrencyMultiplierManager;
    Manager& multipliers = App::CurrencyMultiplierManager();
    // Changes the patent on the server, fetches the factors anew and gives the answer half a
    // second to arrive before reading the cost factor of the hard currency.
    const auto patentAt = [&](int patent) {
        Game().Server().WithWorld(
            [&](backend::World& world) { world.players.begin()->second.info.currentPatent = patent; });
        multipliers.PopulateCurrencyMultiplierConfig();
        Game().Seconds(0.5);
        return multipliers.GetMultiplierBasedOnPatent(Manager::CurrencyType::Hard, Manager::MultiplierType::Cost);
    };
    EXPECT_FLOAT_EQ(patentAt(0), 1);
    // Differs from the 1 read for patent 0, so it shows that the second fetch replaced the first
    // one's factors.
    EXPECT_FLOAT_EQ(patentAt(12), 1.5F);
    EXPECT_FLOAT_EQ(
        multipliers.GetMultiplierBasedOnPatent(Manager::CurrencyType::Token, Manager::MultiplierType::Reward), 1.5F);
    EXPECT_FLOAT_EQ(multipliers.GetMultiplierBasedOnRegion(Manager::MultiplierType::Cost), 1) << "the first region";
}

// The first answer would give a cost factor of 3 and the second gives 1.5. The later request has
// to decide, or the player would keep the factors of a patent already left.
TEST_F(Currencies, OfTwoFetchesInFlightTheLastAnswerAloneGivesTheMultipliers) {
    Open();
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.PatentCurrency = true;
    using Manager = CurrencyMultiplierManager;
    Manager& multipliers = App::CurrencyMultiplierManager();
    // The first request is answered with the factors of a rank that the player has since left.
    Game().Server().Script("metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig",
                           backend::Reply::Answer(JsonValue::Parse(R"({"currencyMultiplierConfigs": [
                               {"property_type": "Patent", "currency_type": "Hard", "cost": 3, "reward": 3, "iap": 3}]})"))
                               .Times(1));
    // The scripted reply is used up by the first request, so the second is answered by the
    // server's ordinary handler, from this patent.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.currentPatent = 12; });
    multipliers.PopulateCurrencyMultiplierConfig();
    // Follows at once, without running the game in between, so the first request is still
    // unanswered when this one is made.
    multipliers.PopulateCurrencyMultiplierConfig();
    const auto hardCost = [&] {
        return multipliers.GetMultiplierBasedOnPatent(Manager::CurrencyType::Hard, Manager::MultiplierType::Cost);
    };
    // An exact comparison works here because 1.5 has an exact float value.
    EXPECT_TRUE(Game().RunUntil([&] { return hardCost() == 1.5F; }, 20)) << "stuck at " << hardCost();
}

// An answer that cannot be read is asked for again at once, three times at most, and a refusal not at all: it waits for
// the next change of patent or region.
TEST_F(Currencies, AnUnreadableMultiplierAnswerIsAskedForAgainThreeTimesAndARefusalNever) {
    Open();
    constexpr const char* Route = "metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig";
    CurrencyMultiplierManager& multipliers = App::CurrencyMultiplierManager();
    Game().Server().ForgetRequests();
    // Scripted without a number of times, so a retry would be refused as well and counted. One
    // request after two seconds shows that there was none.
    Game().Server().Script(Route, backend::Reply::Refuse("KVX-500"));
    multipliers.PopulateCurrencyMultiplierConfig();
    Game().Seconds(2);
    EXPECT_EQ(Game().Server().Requests(Route).size(), 1U);

    // Starts the count again, so that the refused request is not part of the sum below.
    Game().Server().ForgetRequests();
    Game().Server().Script(Route, backend::Reply::Answer(JsonValue::Parse(R"({"code": ""})")));
    multipliers.PopulateCurrencyMultiplierConfig();
    Game().Seconds(2);
    // The first request and three repeats make four. The script would answer further ones the same
    // way, so the limit lies in the manager.
    EXPECT_EQ(Game().Server().Requests(Route).size(), 4U);
}

// The new-patent celebration reports the patent's factors of diamonds and tokens, whatever the features' list says.
TEST_F(Currencies, ThePatentCelebrationReportsTheFactorsOfDiamondsAndTokens) {
    Open();
    CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.PatentCurrency = true;
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.currentPatent = 12; });
    // The factors have to be there before the event is logged, as it reports those that the
    // manager holds at that moment.
    App::CurrencyMultiplierManager().PopulateCurrencyMultiplierConfig();
    Game().Seconds(0.5);
    CurrencyMultiplierAnalytics::LogNewPatentCelebratoryScreenShow();
    const std::vector<JsonValue> shown = analytics::LoggedEvents("CelebratoryScreenShow");
    // An ASSERT, because shown[0] is read below and needs an element.
    ASSERT_EQ(shown.size(), 1U);
    std::vector<std::string> names;
    for (const auto& [name, value] : shown[0]["parameters"].Members()) names.push_back(name);
    // ElementsAre compares the order too, so a parameter that is added, dropped or moved fails
    // here.
    EXPECT_THAT(names, testing::ElementsAre("celebrationType", "patent", "newDiamondCostMultiplier",
                                            "newDiamondFeatureRewardsMultiplier", "newDiamondIAPRewardsMultiplier",
                                            "newTokensCostMultiplier", "newTokensFeatureRewardsMultiplier",
                                            "newTokensIAPRewardsMultiplier"));
    const JsonValue& parameters = shown[0]["parameters"];
    EXPECT_EQ(parameters["celebrationType"].AsString(), "patent");
    EXPECT_EQ(parameters["patent"].AsString(), EnumName(App::User().Patent()));
    // The factors are logged as text without trailing zeros: 1.5, 1.25 and a bare 1.
    EXPECT_EQ(parameters["newDiamondCostMultiplier"].AsString(), "1.5");
    EXPECT_EQ(parameters["newDiamondIAPRewardsMultiplier"].AsString(), "1.25");
    EXPECT_EQ(parameters["newTokensFeatureRewardsMultiplier"].AsString(), "1.5");
    EXPECT_EQ(parameters["newTokensIAPRewardsMultiplier"].AsString(), "1") << "the server sends none, so 1";
}

// A kind's bundle is taken in the first time the catalogue lists the kind, and a later catalogue
// with the same kinds adds nothing.
TEST_F(Currencies, TheShardAndTicketBundlesAreTakenInAsTheStoreFirstListsTheirKinds) {
    Open();
    // A provider made for this test, so its list of downloaders starts out empty and the sizes
    // below can be exact.
    GenericCurrencyBundleProvider provider(App::Bundles());
    const auto bundlesOf = [&](const char* name) -> std::vector<std::string> {
        const auto found = provider.CompositeBundleDownloaders().find(name);
        // An unknown name gives an empty list, so a missing bundle fails the comparison instead of
        // reading past the end.
        if (found == provider.CompositeBundleDownloaders().end()) return {};
        // What the container's downloader takes, which was made before the bundle was added.
        return found->second->Downloader()->BundleNames();
    };
    metagame::StoreCatalogue items;
    // The index expression alone adds the kind with nothing under it, and being listed is enough
    // for its bundle.
    items["tickets"];
    provider.RequestBundles(items);
    EXPECT_EQ(provider.CompositeBundleDownloaders().size(), 1U);
    EXPECT_EQ(bundlesOf("ShardsAndTickets_TicketsBundle"), std::vector<std::string>{"ShardsAndTickets_TicketsBundle"});

    items["shards"];
    // The same catalogue twice: a bundle added again would push the sizes below past 2 containers
    // or 1 bundle name.
    for (int list = 0; list < 2; ++list) provider.RequestBundles(items);
    EXPECT_EQ(provider.CompositeBundleDownloaders().size(), 2U);
    EXPECT_EQ(bundlesOf("ShardsAndTickets_ShardsBundle"), std::vector<std::string>{"ShardsAndTickets_ShardsBundle"});
    EXPECT_EQ(bundlesOf("ShardsAndTickets_TicketsBundle").size(), 1U);
}

TEST_F(Currencies, AreDrawnByTheirConfiguredEntryInAnyCaseOrByTheTablesDefaults) {
    Open();
    // "SoftCurrency" has an entry of its own; the server has it drawn as the hard currency.
    configs::CurrencyConfig::SaveConfig({{"SoftCurrency", {"hardcurrency"}}, {"medals", {}}});
    const CurrencyBundleProvider provider;
    // The reference for the defaultColors column: a currency counts as drawn by the defaults when
    // its primary colour equals this one.
    const GenericCurrencyColors defaults = provider.GetTable()->GetColors("");
    // Four ways to an entry: configured to use another's, found under its own name, configured
    // with none, and known to neither. The last two end at the puzzle picture and the default
    // colours.
    const struct {
        const char* name;
        Sprite icon;
        Sprite thumbnail;
        bool defaultColors;
    } cases[] = {
        {"SoftCurrency", "diamond", "packs/pictures/HardCurrencyPack3", false},
        {"legacyTrophies", "trophy", "trophy", false},  // no thumbnail: the icon
        {"medals", "puzzle", "puzzle", true},           // configured without an entry of its own
        {"unheardOf", "puzzle", "puzzle", true},
    };
    for (const auto& currency : cases) {
        SCOPED_TRACE(currency.name);
        EXPECT_EQ(provider.GetIconTexture(currency.name), currency.icon);
        EXPECT_EQ(provider.GetThumbnailSprite(currency.name), currency.thumbnail);
        EXPECT_EQ(provider.GetColors(currency.name).primaryColor == defaults.primaryColor, currency.defaultColors);
    }
    // Looking up names that are not configured must not add them, so the two saved entries are
    // still all there are.
    EXPECT_EQ(configs::CurrencyConfig::Count(), 2);
}

// A plain TEST without the fixture, since these names and indices need no opened game.
TEST(ShardsAndTickets, AreNamedAndNumberedByTheirKinds) {
    using Constants = ShardsAndTicketsBundleConstants;
    // Indices count from 0 in the order of the kinds' list, so a kind inserted in the middle moves
    // those after it.
    EXPECT_EQ(Constants::ShardToIndexInList("Annihilation"), 0);
    EXPECT_EQ(Constants::ShardToIndexInList("Ambush22"), 9);
    EXPECT_EQ(Constants::ShardToIndexInList("Glacier"), 11);
    EXPECT_EQ(Constants::TicketToIndexInList("Delta"), 3);
    // A name outside the list throws and gives no index such as -1, so a caller has to be sure of
    // the kind first.
    EXPECT_THROW(Constants::ShardToIndexInList("redBuck"), KeyNotFoundError);
    // The first letter is raised and the ending cut, but by different amounts: a shard loses all
    // of ShardCurrency, while a ticket loses Currency alone and keeps Ticket, as in AlphaTicket.
    EXPECT_EQ(Constants::ShardOrTicketNameToTextureName("redBuckShardCurrency"), "RedBuck");
    EXPECT_EQ(Constants::ShardOrTicketNameToTextureName("alphaTicketCurrency"), "AlphaTicket");
    EXPECT_FALSE(Constants::IsShard("redBuckShardCurrency")) << "a kind's name in its own case";
    // The Currency ending is optional for the kind checks: this name does without it, and the
    // ticket below has it.
    EXPECT_TRUE(Constants::IsShard("RedBuckShard"));
    EXPECT_TRUE(Constants::IsTicket("AlphaTicketCurrency"));
    // The same name under which the provider's test above finds the shards' container.
    EXPECT_EQ(Constants::BundleName(Constants::ShardsID), "ShardsAndTickets_ShardsBundle");
}

}  // namespace
}  // namespace karvex::economy
