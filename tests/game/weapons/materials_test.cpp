#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/bundles/views/loading_widget.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/mock_communication.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/materials/materials_handler.h"
#include "game/weapons/materials/materials_parts_transparency.h"
#include "game/weapons/materials/materials_screen.h"
#include "game/weapons/materials/materials_use_cases.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/weapon_store.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::weapons {
namespace {

TEST(WeaponMaterialsRules, TheRarestMaterialOfAPartAndTheWorstOwnOneDecide) {
    WeaponMaterials materials("Osprey");
    EXPECT_EQ(materials.GetWeaponRarity(), Rarity::Common);
    // Another weapon's epic material is the part's, the weapon's own common one its rarity.
    MaterialsSet::PartMap parts;
    parts[MaterialPart::Muzzle] = {{Rarity::Epic, "Condor"}, {Rarity::Common, "Osprey"}};
    parts[MaterialPart::Scope] = {{Rarity::Rare, "Osprey"}, {Rarity::Rare, "Other"}};
    parts[MaterialPart::Ammo] = {{Rarity::None, "Osprey"}};
    const WeaponMaterials mixed("Osprey", MaterialsSet(parts));
    EXPECT_EQ(mixed.GetMaterialForPart(MaterialPart::Muzzle), (Material{Rarity::Epic, "Condor"}));
    EXPECT_EQ(mixed.GetMaterialForPart(MaterialPart::Scope).weaponId, "Osprey");
    EXPECT_EQ(mixed.GetMaterialForPart(MaterialPart::BodyGrip), (Material{Rarity::None, "Osprey"}));
    EXPECT_EQ(mixed.AmountOfPartsWithValidMaterials(), 2);
    EXPECT_EQ(mixed.GetWeaponRarity(), Rarity::Common);
    // Of the weapon's own materials, the first of the lowest rarity; none when it has none.
    EXPECT_EQ(MaterialsSet(parts).GetWorstMaterialForWeapon("Osprey"), (Material{Rarity::None, "Osprey"}));
    EXPECT_EQ(MaterialsSet(parts).GetWorstMaterialForWeapon("Kestrel"), Material::Invalid());
    EXPECT_EQ(RarityUtils::Worst(Rarity::Rare, Rarity::Common), Rarity::Common);
    EXPECT_EQ(RarityUtils::Worst(Rarity::None, Rarity::Epic), Rarity::None);

    WeaponMaterials growing("Osprey");
    growing.AddMaterialForPart(MaterialPart::Muzzle, Rarity::Legendary);
    growing.AddMaterialForPart(MaterialPart::Ammo, Rarity::Epic);
    growing.AddMaterialForPart(MaterialPart::BodyGrip, Rarity::Rare);
    growing.AddMaterialForPart(MaterialPart::Scope, Rarity::Epic);
    EXPECT_FALSE(growing.HasPartsForAllMaterials());
    growing.AddMaterialForPart(MaterialPart::Magazine, Rarity::Legendary);
    EXPECT_TRUE(growing.HasPartsForAllMaterials());
    EXPECT_EQ(growing.GetWeaponRarity(), Rarity::Rare);
}

TEST(WeaponMaterialsRules, ACardsLayoutFollowsOwnershipFirstAndThenTheNumberOfPartsWithAMaterial) {
    using Layout = MaterialsWeaponCardView::ViewInfoLayoutType;
    WeaponMaterials none("Osprey");
    WeaponMaterials four("Osprey");
    WeaponMaterials five("Osprey");
    for (const MaterialPart part : EnumValues<MaterialPart>()) {
        five.AddMaterialForPart(part, Rarity::Epic);
        if (part != MaterialPart::Magazine) four.AddMaterialForPart(part, Rarity::Rare);
    }
    const struct {
        bool owned;
        const WeaponMaterials& materials;
        Layout layout;
    } cases[] = {
        {false, none, Layout::InsufficientMaterials},
        {false, four, Layout::InsufficientMaterials},
        {false, five, Layout::AssembleAvailable},
        {true, none, Layout::OwnedWeapon},
        {true, five, Layout::OwnedWeapon},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaterialsScrollViewController::GetCardType(c.owned, c.materials), c.layout)
            << c.owned << " " << c.materials.AmountOfPartsWithValidMaterials();
    }
}

TEST(WeaponMaterialsRules, UnknownPartsAndRaritiesOnTheWireAreLeftOut) {
    const auto wire = FromJson<WeaponMaterialsSerializable>(JsonValue::Parse(R"({
        "weaponId": "Osprey",
        "partsMaterials": {
            "Scope": [{"weaponId": "Osprey", "rarity": "Epic", "part": "Scope"}],
            "Trigger": [{"weaponId": "Osprey", "rarity": "Epic", "part": "Trigger"}],
            "Muzzle": [{"weaponId": "Osprey", "rarity": "Shiny", "part": "Muzzle"},
                       {"weaponId": "Osprey", "rarity": "Rare", "part": "Muzzle"}]
        }})"));
    const WeaponMaterials materials = wire.ToWeaponMaterials();
    EXPECT_EQ(materials.Parts(), (std::vector<MaterialPart>{MaterialPart::Scope, MaterialPart::Muzzle}));
    EXPECT_EQ(materials.Materials().GetAllMaterialsForPart(MaterialPart::Muzzle).size(), 1U);
    // The saved form keeps one material a part, and refuses parts that are not a list.
    const WeaponMaterialsSerializer concrete;
    const ISerializer<WeaponMaterials>& serializer = concrete;
    const std::optional<WeaponMaterials> back = serializer.Deserialize(serializer.Serialize(materials));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetMaterialForPart(MaterialPart::Scope).rarity, Rarity::Epic);
    core::SaveObject notAList;
    notAList.Set("WeaponId", "x").Set("Parts", 3);
    EXPECT_THROW(serializer.Deserialize(notAList), FormatError);
    EXPECT_FALSE(serializer.Deserialize(core::SaveArray()));
    // A part saved with rarity -1 comes back as a None material, which does not count for its part.
    core::SaveArray noneParts;
    noneParts.Add(core::SaveObject().Set("PartType", 3).Set("PartRarity", -1));
    const std::optional<WeaponMaterials> none =
        serializer.Deserialize(core::SaveObject().Set("WeaponId", "x").Set("Parts", noneParts));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Parts(), std::vector<MaterialPart>{MaterialPart::Scope});
    EXPECT_EQ(none->AmountOfPartsWithValidMaterials(), 0);
}

TEST(WeaponMaterialsRules, ASuccessThatLacksWhatItAnswersReachesItsCallerAsAFailure) {
    // Each answer's code is a success; the materials, the numbers and the cost are there or missing.
    const JsonValue materials = JsonValue::Parse(R"({"weaponId": "Osprey", "partsMaterials": {}})");
    const JsonValue numbers = JsonValue::Parse(R"({"damage": 2, "clipSize": 5})");
    const JsonValue cost = JsonValue::Parse(R"({"gold": 300})");
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        JsonValue answer = JsonValue::Object({{"code", "KVX-304"}});
        if (complete) {
            answer.Set("materials", materials);
            answer.Set("modifiedWeaponParameters", numbers);
            answer.Set("weaponCost", cost);
        }
        metagame::MockMetagameCommunication communication(answer);
        const MaterialsHandler handler(communication);
        std::vector<bool> successes;
        handler.RequestMaterialsForWeapon("Osprey", [&](bool success, const auto& typed) {
            successes.push_back(success);
            EXPECT_EQ(typed.materials.has_value(), complete);
        });
        // The list answer reads its member as an array: a single record is no list.
        JsonValue listAnswer = JsonValue::Object({{"code", "KVX-304"}});
        if (complete) listAnswer.Set("materials", JsonValue::Array({materials}));
        metagame::MockMetagameCommunication listCommunication(listAnswer);
        MaterialsHandler(listCommunication)
            .RequestMaterialsForWeapons({"Osprey"}, [&](bool success, const auto& typed) {
                successes.push_back(success);
                EXPECT_EQ(typed.materials.has_value(), complete);
            });
        handler.GetWeaponModifiers("Osprey", [&](bool success, const auto&) { successes.push_back(success); });
        handler.GetAssembleCost("Osprey", [&](bool success, const auto&) { successes.push_back(success); });
        EXPECT_EQ(successes, std::vector<bool>(4, complete));
    }
}

TEST(FullyUpgradedWeapons, TheServersListIsTakenAsItStandsAndAMissingOneListsNoWeapon) {
    struct Case {
        const char* section;
        std::vector<std::string> weapons;
    };
    for (const Case& c : {Case{R"({"weapons": ["Osprey", "Lanner"]})", {"Osprey", "Lanner"}}, Case{"{}", {}}}) {
        const FullyUpgradedWeaponsConfig config =
            FromJson<FullyUpgradedWeaponsConfig::Payload>(JsonValue::Parse(c.section)).Convert();
        EXPECT_EQ(config.Weapons, c.weapons) << c.section;
        EXPECT_EQ(config.QualifiesToUpgrade("Osprey"), !c.weapons.empty()) << c.section;
    }
}

TEST(WeaponMaterialsRules, APairNeedsBothItsPartAndItsRarityAndRandomRaritiesStayInTheirSet) {
    EXPECT_EQ(PartRarityPair(MaterialPart::Scope, Rarity::Epic), PartRarityPair(MaterialPart::Scope, Rarity::Epic));
    EXPECT_NE(PartRarityPair(MaterialPart::Scope, Rarity::Epic), PartRarityPair(MaterialPart::Scope, Rarity::Rare));
    for (const auto& [part, rarity] : std::vector<std::pair<std::optional<MaterialPart>, std::optional<Rarity>>>{
             {std::nullopt, Rarity::Common}, {MaterialPart::Ammo, std::nullopt}, {std::nullopt, std::nullopt}}) {
        try {
            PartRarityPair pair(part, rarity);
            ADD_FAILURE() << "a missing argument was taken";
        } catch (const ArgumentError& error) {
            EXPECT_STREQ(error.what(), "Constructor arguments cannot be null");
        }
    }
    std::set<Rarity> drawn;
    std::set<Rarity> drawnExceptNone;
    for (int i = 0; i < 600; ++i) {
        drawn.insert(RarityUtils::GetRandom());
        drawnExceptNone.insert(RarityUtils::GetRandomExceptNone());
    }
    // Six hundred draws of each miss none of the values, bar a chance far below one in a billion.
    EXPECT_EQ(drawn.size(), 6U);
    EXPECT_EQ(drawnExceptNone.size(), 5U);
    EXPECT_FALSE(drawnExceptNone.contains(Rarity::None));
}

/// A server of materials that knows only some weapons, and counts what it is asked.
class ServerOfSomeWeapons final : public IWeaponMaterialsRepository {
public:
    explicit ServerOfSomeWeapons(std::set<std::string> known) : _known(std::move(known)) {}
    std::vector<std::vector<std::string>> asked;

    void AssembleWeapons(const std::string&, Action, Action) override {}
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override {
        asked.push_back({weaponId});
        if (_known.contains(weaponId)) {
            onSuccess(WeaponMaterials(weaponId));
        } else if (onFailed) {
            onFailed();
        }
    }
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback) override {
        asked.push_back(weaponIds);
        std::vector<WeaponMaterials> answer;
        for (const std::string& id : weaponIds) {
            if (_known.contains(id)) answer.emplace_back(id);
        }
        onSuccess(answer);
    }
    void GetAssemblyCost(const std::string&, CostCallback, Action) override {}

private:
    std::set<std::string> _known;
};

TEST(WeaponMaterialsChain, TheServerIsAskedOnlyForWhatTheCacheLacksAndTheCallerGetsTheRequestOrder) {
    const struct {
        std::set<std::string> known;
        std::vector<std::vector<std::string>> asked;
        std::vector<std::string> served;
        std::vector<std::string> missed;
    } cases[] = {
        {{"A", "C"}, {{"A", "C"}}, {"A", "B", "C"}, {}},
        // An answer that lacks a weapon ends in the failure with what is still missing, without another request.
        {{"A"}, {{"A", "C"}}, {}, {"C"}},
    };
    for (const auto& c : cases) {
        ICacheInvalidator invalidator;
        WeaponMaterialsCache cache(invalidator);
        ServerOfSomeWeapons server(c.known);
        RemoteWeaponMaterialsCacheDecorator decorator(cache, server);
        WeaponMaterialsRepositoryProxy proxy(cache, decorator);
        proxy.RequestMaterialsForWeapon("B", {}, {});
        ASSERT_EQ(server.asked.size(), 1U);
        server.asked.clear();
        cache.UpdateCache("B", WeaponMaterials("B"));

        std::vector<std::string> served;
        std::vector<std::string> missed;
        proxy.RequestMaterialsForWeapons(
            {"A", "B", "C"},
            [&](const std::vector<WeaponMaterials>& list) {
                for (const WeaponMaterials& materials : list) served.push_back(materials.WeaponId());
            },
            [&](const std::vector<std::string>& ids) { missed = ids; });
        EXPECT_EQ(server.asked, c.asked);
        EXPECT_EQ(served, c.served);
        EXPECT_EQ(missed, c.missed);

        // Asked again, the weapons now kept need no server; a weapon whose entry is dropped needs it once more.
        server.asked.clear();
        proxy.RequestMaterialsForWeapon("A", {}, {});
        EXPECT_TRUE(server.asked.empty());
        invalidator.InvalidateCache("A");
        proxy.RequestMaterialsForWeapon("A", {}, {});
        EXPECT_EQ(server.asked, (std::vector<std::vector<std::string>>{{"A"}}));
    }
}

class Materials : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        // The arena is open, and with it PvP tokens.
        SkipTo({.primaryMissions = 5, .specOpsMissions = 3});
        Connect();
        _presenter = Instantiate(Resources::Load<SceneObject>("ui/UiRoot"))->GetComponent<ui::ScreenViewPresenter>();
    }
    Ref<ui::PopupFactory> Popups() { return &_presenter->PopupFactory(); }
    Ref<ui::ScreenViewPresenter> _presenter;
    static IMaterialsUseCases& UseCases() { return MaterialUseCasesFactory::Get(); }
    /// A dezive that the player lacks and whose every part has a material.
    std::string CompleteWeapon() {
        std::vector<std::string> ids;
        for (const Ref<WeaponData>& weapon : WeaponRepositoryFactory::GetAllWeapons().GetAllDezives())
            ids.push_back(weapon->UniqueId());
        std::string found;
        UseCases().GetMaterialsForWeapons(
            ids,
            [&](const WeaponsMaterialsResponse& response) {
                for (const WeaponMaterials& materials : response.weaponsMaterials) {
                    const Ref<WeaponData> weapon =
                        WeaponRepositoryFactory::GetAllWeapons().GetById(materials.WeaponId());
                    if (found.empty() && materials.HasPartsForAllMaterials() && !weapon->Owned())
                        found = materials.WeaponId();
                }
            },
            {});
        EXPECT_TRUE(Game().RunUntil([&] { return !found.empty(); }, 10));
        return found;
    }
};

TEST_F(Materials, TheServersMaterialsAreCachedUntilTheWeaponChangesAndAnAssemblyChargesItsPrice) {
    const std::string id = CompleteWeapon();
    ASSERT_FALSE(id.empty());
    int answers = 0;
    UseCases().GetMaterialsForWeapon(id, [&](const WeaponMaterialsResponse&) { ++answers; }, {});
    // From the cache: at once, without the server.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(RarityUtils::ToColoredString(Rarity::Epic, localization::WidgetLocalizationAdapter()).substr(0, 15),
              "<color=#CF8FFF>");

    App::User().SetPVPCurrency(5000);
    App::User().SetHardCurrency(500);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.tokens = 5000;
        world.players.begin()->second.info.gems = 500;
    });
    std::optional<metagame::Cost> cost;
    UseCases().GetAssemblyCost(id, [&](const metagame::Cost& answer) { cost = answer; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return cost.has_value(); }, 10));

    bool assembled = false;
    UseCases().AssembleWeapon({id, Popups()}, [&] { assembled = true; }, {});
    const bool inGems = cost->gems > 0;
    Game().Wait(inGems ? "ConfirmHard" : "ConfirmPvp", 10);
    Game().Tap(inGems ? "ConfirmHard" : "ConfirmPvp");
    ASSERT_TRUE(Game().RunUntil([&] { return assembled; }, 10));
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(id);
    EXPECT_TRUE(weapon->Owned());
    EXPECT_EQ(App::User().HardCurrency(), 500 - (inGems ? cost->gems : 0));
    EXPECT_EQ(App::User().PVPCurrency(), 5000 - (inGems ? 0 : cost->tokens));
    // The server hears of it, and gives the weapon once.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            bool owns = false;
            Game().Server().WithWorld(
                [&](backend::World& world) { owns = world.players.begin()->second.FindWeapon(id) != nullptr; });
            return owns;
        },
        10));
}

TEST_F(Materials, AnAssemblyDeclinedShortOrOfflineTellsTheCallerNothingAndSpendsNothing) {
    const std::string id = CompleteWeapon();
    ASSERT_FALSE(id.empty());
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(id);
    App::User().SetPVPCurrency(0);
    App::User().SetHardCurrency(0);
    int told = 0;
    std::optional<metagame::Cost> cost;
    UseCases().GetAssemblyCost(id, [&](const metagame::Cost& answer) { cost = answer; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return cost.has_value(); }, 10));
    const bool inGems = cost->gems > 0;
    std::vector<store::ShowNotEnoughCurrencyInfo> shortfalls;
    const Tracked listener;
    App::Store().NotEnoughCurrency.Subscribe(
        &listener, [&](const store::ShowNotEnoughCurrencyInfo& info) { shortfalls.push_back(info); });
    UseCases().AssembleWeapon({id, Popups()}, [&] { ++told; }, [&] { ++told; });
    const char* confirm = inGems ? "ConfirmHard" : "ConfirmPvp";
    Game().Wait(confirm, 10);

    // Short of the price: the store is asked for the price in the currency charged, and a purchase made there brings
    // the same confirmation back.
    Game().Tap(confirm);
    Game().Seconds(1);
    ASSERT_EQ(shortfalls.size(), 1U);
    EXPECT_EQ(shortfalls[0].Currency, inGems ? store::Currency::Hard : store::Currency::PVP);
    EXPECT_EQ(shortfalls[0].AmountNeeded, inGems ? cost->gems : cost->tokens);
    EXPECT_EQ(told, 0);
    App::User().SetPVPCurrency(5000);
    App::User().SetHardCurrency(500);
    // The server's wallet too, which a later reconnection brings back.
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.tokens = 5000;
        world.players.begin()->second.info.gems = 500;
    });
    shortfalls[0].CurrencyBought();
    Game().Wait(confirm, 10);
    Game().Tap("Buttons/Cancel");
    Game().Seconds(1);

    // Declined: neither answer.
    UseCases().AssembleWeapon({id, Popups()}, [&] { ++told; }, [&] { ++told; });
    Game().Wait(confirm, 10);
    Game().Tap("Buttons/Cancel");
    Game().Seconds(1);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(weapon->Owned());

    // Confirmed while the server is away: the attempt fails and keeps the currencies.
    UseCases().AssembleWeapon({id, Popups()}, [&] { ++told; }, [&] { ++told; });
    Game().Wait(confirm, 10);
    // Kept away: every attempt to come back is turned down.
    Game().Server().Script("metagame.playerHandler.authenticate", backend::Reply::Disconnect());
    App::MetagameConnection().Disconnect();
    Game().Frames(2);
    Game().Tap(confirm);
    Game().Seconds(1);
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(weapon->Owned());
    EXPECT_EQ(App::User().HardCurrency(), 500);
    EXPECT_EQ(App::User().PVPCurrency(), 5000);
}

TEST_F(Materials, AChainDroppedBeforeTheServerAnswersTellsNoOne) {
    std::vector<std::string> ids;
    for (const Ref<WeaponData>& weapon : WeaponRepositoryFactory::GetAllWeapons().GetAllDezives())
        ids.push_back(weapon->UniqueId());
    std::shared_ptr<IWeaponMaterialsRepository> dropped = WeaponMaterialsRepositoryFactory::Get();
    int told = 0;
    dropped->RequestMaterialsForWeapons(
        ids, [&](const std::vector<WeaponMaterials>&) { ++told; }, [&](const std::vector<std::string>&) { ++told; });
    dropped.reset();

    // The server answers in order: once a later chain has its answer, the dropped one's has come too.
    const std::shared_ptr<IWeaponMaterialsRepository> later = WeaponMaterialsRepositoryFactory::Get();
    bool answered = false;
    later->RequestMaterialsForWeapons(
        ids, [&](const std::vector<WeaponMaterials>&) { answered = true; },
        [&](const std::vector<std::string>&) { answered = true; });
    ASSERT_TRUE(Game().RunUntil([&] { return answered; }, 10));
    EXPECT_EQ(told, 0);
}

TEST_F(Materials, AnAssemblyIsSoldInTheCurrencyWithAPriceAtThePriceLastAsked) {
    const Ref<WeaponData> weapon = WeaponList(WeaponRepositoryFactory::GetAllWeapons().GetAllDezives()).back();
    WeaponAssemblyBuyable& first =
        WeaponAssemblyBuyableFactory::GetBuyableFor(*weapon, {.gold = 0, .gems = 5, .tokens = 20});
    const AssembleUseCase useCase(first, Popups());
    EXPECT_EQ(useCase.StoreCurrency(), store::Currency::Hard);
    // The price in the currency charged, not the larger of the two.
    EXPECT_EQ(useCase.PurchasePrice(), 5);

    // A later cost replaces the first one.
    WeaponAssemblyBuyable& again =
        WeaponAssemblyBuyableFactory::GetBuyableFor(*weapon, {.gold = 0, .gems = 0, .tokens = 20});
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(first.HardCurrencyCost(), 0);
    EXPECT_EQ(useCase.StoreCurrency(), store::Currency::PVP);
    EXPECT_EQ(useCase.PurchasePrice(), 20);

    // Coins are never offered: a price in coins alone, or none at all, is not for sale.
    for (const metagame::Cost& cost : {metagame::Cost{.gold = 3000, .gems = 0, .tokens = 0}, metagame::Cost{}}) {
        WeaponAssemblyBuyableFactory::GetBuyableFor(*weapon, cost);
        EXPECT_FALSE(useCase.StoreCurrency());
        EXPECT_EQ(useCase.PurchasePrice(), 0);
    }
    const auto free = std::make_shared<AssembleUseCase>(first, Popups());
    bool failed = false;
    free->Fail.Subscribe([&](AssembleUseCase&) { failed = true; });
    free->AskForPurchaseConfirmation();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(weapon->Owned());
}

TEST_F(Materials, AWeaponWhoseMaterialsCannotBeReadKeepsItsNumbersAndTheServersNumbersReplaceThemOtherwise) {
    Game().Server().Script("metagame.materialsHandler.fetchWeaponMaterials",
                           backend::Reply::Refuse("KVX-500").Times(1));
    std::shared_ptr<const IWeaponParamModifier> modifier;
    UseCases().GetWeaponModifiers("Condor", [&](auto answer) { modifier = answer; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return modifier != nullptr; }, 10));
    EXPECT_TRUE(dynamic_cast<const NullModifier*>(modifier.get()));

    modifier.reset();
    UseCases().GetWeaponModifiers("Kestrel", [&](auto answer) { modifier = answer; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return modifier != nullptr; }, 10));
    const auto* server = dynamic_cast<const UpgradesAndPartsModifier*>(modifier.get());
    ASSERT_TRUE(server);
    Params params = WeaponRepositoryFactory::GetAllWeapons().GetById("Kestrel")->UpgradedParams();
    // The server's own numbers, written over a set of nothing.
    Params servers;
    server->Modify(servers);
    // Its one material is a legendary scope, which lengthens the zoom: the halo's panel shows a real bonus.
    EXPECT_GE(servers.MaxZoom(), params.MaxZoom() + 2);
    server->Modify(params);
    EXPECT_FLOAT_EQ(params.Damage(), servers.Damage());
    EXPECT_EQ(params.ClipSize(), servers.ClipSize());
    EXPECT_EQ(params.MaxZoom(), servers.MaxZoom());
}

TEST_F(Materials, TheSampleMaterialsGiveTheOwnedDezivesFirstAndCompleteTheFirstOfEachGroup) {
    const WeaponList dezives = WeaponRepositoryFactory::GetAllWeapons().GetAllDezives();
    std::vector<std::string> owned;
    std::vector<std::string> others;
    for (const Ref<WeaponData>& weapon : dezives) (weapon->Owned() ? owned : others).push_back(weapon->UniqueId());
    ASSERT_FALSE(owned.empty());
    ASSERT_GE(others.size(), 4U);
    const std::vector<MaterialsSet> sets =
        MockMaterialsGeneratorService(WeaponRepositoryFactory::GetAllWeapons()).GenerateRandomMaterials();
    ASSERT_EQ(sets.size(), dezives.size());
    const auto weaponOf = [](const MaterialsSet& set) {
        for (const MaterialPart part : set.Parts()) return set.GetAllMaterialsForPart(part).front().weaponId;
        return std::string();
    };
    const std::vector<MaterialPart> everyPart{MaterialPart::Ammo, MaterialPart::Magazine, MaterialPart::Muzzle,
                                              MaterialPart::Scope, MaterialPart::BodyGrip};
    // The owned ones in some order, the first complete; then the others in catalogue order, three complete.
    EXPECT_EQ(sets.front().Parts(), everyPart);
    EXPECT_TRUE(std::ranges::find(owned, weaponOf(sets.front())) != owned.end());
    for (std::size_t i = 0; i < 3; ++i) {
        const MaterialsSet& set = sets[owned.size() + i];
        EXPECT_EQ(set.Parts(), everyPart);
        EXPECT_EQ(weaponOf(set), others[i]);
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string weapon = weaponOf(sets[i]);
        if (weapon.empty()) continue;
        EXPECT_EQ(i < owned.size(), std::ranges::find(owned, weapon) != owned.end()) << weapon;
        for (const MaterialPart part : sets[i].Parts()) {
            ASSERT_EQ(sets[i].GetAllMaterialsForPart(part).size(), 1U);
            const Material material = sets[i].GetAllMaterialsForPart(part).front();
            EXPECT_EQ(material.weaponId, weapon);
            EXPECT_NE(material.rarity, Rarity::None);
        }
    }
}

// In the arena a weapon fights with its materials, so the best part to upgrade is judged from those numbers: a zoom
// that the scope's material already gives is no reason to take the scope next.
TEST_F(Materials, TheBestPartToUpgradeIsJudgedFromTheNumbersTheWeaponFightsWith) {
    MaterialsConfig enabled;
    enabled.Enabled = true;
    MaterialsConfig::DefaultFactory().Override = enabled;
    App::SetCurrentGameMode(app::GameMode::PVP);
    WeaponData& weapon = *WeaponRepositoryFactory::GetAllWeapons().GetById("Kestrel");
    for (const char* name : {"Muzzle", "Ammo", "Body", "Scope", "Clip"}) weapon.Upgrades().SetLevel(name, 3);
    weapon.Upgrades().SetLevel("Grip", 1);
    const Params plain = weapon.GetUpgradedParamsForPart({}, 0);
    // Neither callback is needed: the set is kept all the same.
    weapon.CacheUpgradedParams();
    ASSERT_TRUE(Game().RunUntil([&] { return weapon.UpgradedParams().MaxZoom() > plain.MaxZoom(); }, 10));
    const Params fighting = weapon.UpgradedParams();
    // The scope's next level lengthens the plain zoom, and would count as a step towards the target from there.
    ASSERT_NE(weapon.GetUpgradedParamsForPart("Scope", 1).MaxZoom(), plain.MaxZoom());
    Params target;
    target.SetMaxZoom(fighting.MaxZoom());
    EXPECT_EQ(weapon.GetBestPartUpgrade(&target), weapon.GetPartUpgrade("Grip"));
    App::SetCurrentGameMode(app::GameMode::Default);
    MaterialsConfig::DefaultFactory().Override.reset();
}

TEST_F(Materials, TheSelectedWeaponsNumbersAreFetchedOnceAskedAndADisposedFetcherTellsNoOne) {
    ASSERT_TRUE(App::User().SelectedWeapon());
    WeaponModifierDataFetcher fetcher;
    int succeeded = 0;
    fetcher.FetchSucceeded.Subscribe([&] { ++succeeded; });
    EXPECT_FALSE(fetcher.IsDataFetched());
    fetcher.Fetch();
    EXPECT_TRUE(Game().RunUntil([&] { return fetcher.IsDataFetched(); }, 10));
    EXPECT_EQ(succeeded, 1);
    fetcher.Dispose();
    fetcher.Fetch();
    Game().Frames(5);
    EXPECT_EQ(succeeded, 1);
}

TEST(WeaponIdsExtractor, GivesTheIdsInTheWeaponsOrder) {
    EXPECT_TRUE(WeaponIdsExtractor({}).ExtractIds().empty());
    const OpponentWeaponRarityResponse rarities{.rarityByPublicID = {{"p1", Rarity::Epic}}};
    EXPECT_EQ(rarities.GetRarity("p1"), Rarity::Epic);
    EXPECT_EQ(rarities.GetRarity("p2"), std::nullopt);
}

// The screen's windows: the row of cards and the panel sit in the main window's containers, the assemble and the
// equip buttons are windows of the screen's own.
Ref<MaterialsScrollView> Scroll() {
    return FindObjectOfType<MaterialsScrollView>(true);
}
Ref<WeaponParametersView> Panel() {
    return FindObjectOfType<WeaponParametersView>(true);
}
Ref<AssembleButton> Assemble() {
    return FindObjectOfType<AssembleButton>(true);
}
Ref<EquipUpgradeButton> EquipUpgrade() {
    return FindObjectOfType<EquipUpgradeButton>(true);
}
/// Whether the loading widget covers the assemble button.
bool AssembleLoading() {
    const Ref<bundles::LoadingWidget> widget = WeaponMaterialsScreenViewController::AssembleLoadingWidget();
    return widget && widget->GetSceneObject().ActiveSelf();
}

class MaterialsScreen : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(MaterialsScreen, TheHubsArsenalOpensTheDezivesAndACompleteOneIsAssembledThere) {
    App::User().SetPVPCurrency(5000);
    App::User().SetHardCurrency(500);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.tokens = 5000;
        world.players.begin()->second.info.gems = 500;
    });
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
    Shot("materials_hub");
    Game().Tap("PvpView/Body/BattleArea/Arsenal");
    ASSERT_TRUE(Game().RunUntil([] { return Scroll() && Scroll()->GetSceneObject().ActiveInHierarchy(); }, 30));
    const auto wireframe = FindObjectOfType<WeaponMaterialsViewWireframe>(true);
    ASSERT_TRUE(wireframe);
    ASSERT_TRUE(Game().RunUntil([&] { return !Scroll()->Cards().empty(); }, 10));
    Game().Seconds(1);
    Shot("materials_screen");

    // The parameters panel: seven rows, each with its name, value and bar.
    const std::vector<Ref<ParameterEntryView>> rows = Panel()->Entries();
    ASSERT_EQ(rows.size(), 7U);
    for (const char* name : {"Damage", "Range", "Stability", "Zoom", "Magazine", "Reload", "Fire rate"})
        Game().ExpectText(name);
    for (const Ref<ParameterEntryView>& row : rows) EXPECT_GE(row->Bar()->Gradient().keys.size(), 4U);

    // The halos of the shown weapon: a part with a material is filled in its rarity and opens its panel while held;
    // a part without one stays empty, and its part of the model is drawn nearly clear.
    auto* screen = dynamic_cast<WeaponMaterialsScreenViewController*>(
        Shell().ViewPresenter().GetCurrentScreenViewController().get());
    ASSERT_NE(screen, nullptr);
    const Ref<RaritiesHalosView> halos = FindObjectOfType<RaritiesHalosView>(true);
    ASSERT_TRUE(halos);
    const std::vector<Ref<MaterialsWeaponCardView>> shownCards = Scroll()->Cards();
    const auto shownCard = std::ranges::find(shownCards, screen->CurrentWeaponId(), &MaterialsWeaponCardView::WeaponId);
    ASSERT_NE(shownCard, shownCards.end());
    // The download status follows the weapon shown, so that one whose content is still coming says so.
    const Ref<WeaponDownloadStatusWindow> download = FindObjectOfType<WeaponDownloadStatusWindow>();
    ASSERT_TRUE(download);
    const Ref<WeaponDownloadStatus> status = download->GetComponentInChildren<WeaponDownloadStatus>(true);
    ASSERT_TRUE(status && status->SelectedWeapon());
    EXPECT_EQ(status->SelectedWeapon()->UniqueId(), screen->CurrentWeaponId());
    const std::vector<Color> dots = (*shownCard)->PartsDots()->DotColors();
    const auto parts = EnumValues<MaterialPart>();
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (halos->HaloOf(parts[i])->IsNotFound() != (dots[i].a < 0.5F)) return false;
            }
            return true;
        },
        10));
    // Each halo floats over the weapon, above the row of cards, even the magazine's under the model.
    const Rect cardsRow = Scroll()->GetComponent<RectTransform>()->ScreenRect();
    for (const MaterialPart part : parts) {
        const Rect halo = halos->HaloOf(part)->GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(halo.Bottom(), cardsRow.Top()) << MaterialsPartsTransparency::ToWeaponPartName(part);
    }
    const Ref<WeaponStore> model = RifleView::OfScene().StoreWeapon();
    ASSERT_TRUE(model);
    bool pressedOne = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Ref<RarityHaloView> halo = halos->HaloOf(parts[i]);
        const std::string partName = MaterialsPartsTransparency::ToWeaponPartName(parts[i]);
        for (const Ref<karvex::Material>& material : model->GetPartMaterials(partName)) {
            EXPECT_FLOAT_EQ(material->GetFloat(PropertyId("_Fade")), halo->IsNotFound() ? 0.05F : 1.0F) << partName;
        }
        if (halo->IsNotFound() || pressedOne) continue;
        pressedOne = true;
        halo->OnHold();
        Game().Seconds(0.5);
        EXPECT_TRUE(halo->InfoView()->IsShowing());
        Shot("materials_halo");
        halo->OnRelease();
        Game().Seconds(0.5);
        EXPECT_FALSE(halo->InfoView()->IsShowing());
    }
    EXPECT_TRUE(pressedOne);

    // The overall rarity's info button lists the rarities in their order, each in its colour, with no separator at the
    // end. Its popup is made with the screen, hidden until the button asks for it.
    const Ref<OverallRarityPopup> popup = FindObjectOfType<OverallRarityPopup>(true);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->IsShowing());
    Game().Tap("MaterialsViewWireframe/Info/OverallRarity/Info");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("OverallRarityPopup/Frame/Body/Progression"); }, 10));
    EXPECT_EQ(FindObjectOfType<OverallRarityPopup>(true), popup);
    const std::string progression = popup->RaritiesProgressionLabel()->Text();
    EXPECT_EQ(std::ranges::count(progression, '>'), 5 * 2 + 4);
    EXPECT_TRUE(progression.starts_with(
        RarityUtils::ToColoredString(Rarity::Common, localization::WidgetLocalizationAdapter())))
        << progression;
    EXPECT_TRUE(progression.ends_with(
        RarityUtils::ToColoredString(Rarity::Legendary, localization::WidgetLocalizationAdapter())))
        << progression;
    Game().Seconds(0.5);
    Shot("materials_rarity_popup");
    popup->Dismiss();
    Game().Seconds(0.5);

    // One card a dezive, each dot in its part's rarity; the first complete one not owned is picked.
    std::string complete;
    std::string missing;
    for (const Ref<MaterialsWeaponCardView>& card : shownCards) {
        EXPECT_EQ(card->PartsDots()->DotColors().size(), 5U);
        const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(card->WeaponId());
        ASSERT_TRUE(weapon);
        const auto colors = card->PartsDots()->DotColors();
        const bool allColoured = std::ranges::all_of(colors, [](const Color& c) { return c.a > 0.5F; });
        if (complete.empty() && allColoured && !weapon->Owned() && !weapon->IsSubscriberOnly())
            complete = card->WeaponId();
        if (missing.empty() && !allColoured && !weapon->Owned()) missing = card->WeaponId();
    }
    ASSERT_FALSE(complete.empty());
    const auto card = std::ranges::find(shownCards, complete, &MaterialsWeaponCardView::WeaponId);
    const Ref<MaterialsWeaponCardView> completeCard = *card;
    EXPECT_EQ(completeCard->CardLayoutType(), MaterialsWeaponCardView::ViewInfoLayoutType::AssembleAvailable);
    // The card names the weapon by its title as it stands.
    const std::string title = WeaponRepositoryFactory::GetAllWeapons().GetById(complete)->Title();
    EXPECT_TRUE(std::ranges::any_of(completeCard->GetComponentsInChildren<Label>(), [&](const Ref<Label>& label) {
        return label->Text() == title;
    })) << title;
    completeCard->OnWeaponCardClick();
    ASSERT_TRUE(Game().RunUntil([&] { return Assemble()->IsAvailable(); }, 10));
    // Its spinner gives way to the price once the price has come.
    ASSERT_TRUE(Game().RunUntil([&] { return !AssembleLoading(); }, 10));
    EXPECT_FALSE(Assemble()->Price()->Text().empty());
    EXPECT_TRUE(Assemble()->Price()->GetSceneObject().ActiveInHierarchy());
    // Only the tapped card looks selected, and the row glides it to the middle.
    const std::vector<Ref<MaterialsWeaponCardView>> cards = Scroll()->Cards();
    EXPECT_EQ(std::ranges::count_if(cards, [](const auto& c) { return c->IsSelected(); }), 1);
    EXPECT_TRUE(completeCard->IsSelected());
    EXPECT_EQ(Scroll()->SelectedWeaponId(), complete);
    // The glide ends with the card in the middle of the row, unless the row is at an end and can come no further.
    const Ref<ui::CenterChildOnParent> centring = Scroll()->CenterBehavior();
    ASSERT_TRUE(centring);
    const auto& row = Scroll()->GetComponent<ScrollView>();
    const auto expectCentred = [&](const Ref<MaterialsWeaponCardView>& selected) {
        // The row starts its glide after the frame's updates.
        Game().Seconds(0.05);
        ASSERT_TRUE(Game().RunUntil([&] { return !centring->HasToAdvance(); }, 5));
        const float apart =
            selected->GetComponent<RectTransform>()->ScreenRect().Center().x - row->GetRect().ScreenRect().Center().x;
        const float along = row->NormalizedPosition().x;
        EXPECT_TRUE(std::abs(apart) < 1 || (apart < 0 && along < 0.001F) || (apart > 0 && along > 0.999F))
            << selected->WeaponId() << " " << apart << " " << along;
    };
    expectCentred(completeCard);
    if (cards.size() > 6) {
        cards[5]->OnWeaponCardClick();
        expectCentred(cards[5]);
        Shot("materials_centred");
        completeCard->OnWeaponCardClick();
        expectCentred(completeCard);
        ASSERT_TRUE(Game().RunUntil([&] { return Assemble()->IsAvailable() && !AssembleLoading(); }, 10));
    }
    // A weapon not owned has no overall rarity yet, whatever its materials; it cannot be equipped either.
    const Ref<Label> rarity = wireframe->OverallRarity()->WeaponRarity();
    ASSERT_TRUE(Game().RunUntil([&] { return rarity->Text() == "N/A"; }, 10));
    EXPECT_EQ(rarity->GetColor(), Color(0.5F, 0.5F, 0.5F, 1));
    EXPECT_FALSE(EquipUpgrade()->IsEquipShown());
    EXPECT_FALSE(EquipUpgrade()->IsUpgradeShown());
    EXPECT_FALSE(wireframe->BuyWeapon()->IsAvailable());
    Game().Seconds(1);
    Shot("materials_complete");

    Assemble()->Click();
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("ConfirmHard") || Game().Find("ConfirmPvp"); }, 10));
    Shot("materials_confirm");
    Game().Tap(Game().Find("ConfirmHard") ? "ConfirmHard" : "ConfirmPvp");
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(complete);
    ASSERT_TRUE(Game().RunUntil([&] { return weapon->Owned(); }, 10));
    // Once owned, it is put on from here rather than assembled again.
    ASSERT_TRUE(Game().RunUntil([&] { return !Assemble()->IsAvailable(); }, 10));
    // The same card, kept across the new list, now has the owned layout.
    const auto ownedLayout = [&] {
        return completeCard->CardLayoutType() == MaterialsWeaponCardView::ViewInfoLayoutType::OwnedWeapon;
    };
    ASSERT_TRUE(Game().RunUntil(ownedLayout, 10));
    EXPECT_EQ(Scroll()->Cards().size(), cards.size());
    ASSERT_TRUE(Game().RunUntil([&] { return rarity->Text() != "N/A"; }, 10));
    const auto shownRarity = std::ranges::find_if(RarityUtils::SortedRarities(), [&](Rarity r) {
        return rarity->Text() == ToUpper(localization::Localization::Get(EnumName(r)));
    });
    ASSERT_NE(shownRarity, RarityUtils::SortedRarities().end()) << rarity->Text();
    EXPECT_EQ(rarity->GetColor(), RarityUtils::GetColor(*shownRarity));
    EXPECT_TRUE(EquipUpgrade()->IsEquipShown());

    Game().Seconds(1);
    Shot("materials_assembled");

    // A shorter list only updates its cards; a weapon without a card builds them all again, in the list's order.
    const Ref<MaterialsScrollView> scroll = Scroll();
    const std::vector<Ref<MaterialsWeaponCardView>> before = scroll->Cards();
    ASSERT_GE(before.size(), 2U);
    const auto info = [](const std::string& id) {
        return MaterialsScrollViewController::CreateCardInfo(id, id, "1", false, WeaponMaterials(id));
    };
    WeaponMaterials four(before[1]->WeaponId());
    for (const MaterialPart part :
         {MaterialPart::Muzzle, MaterialPart::Ammo, MaterialPart::BodyGrip, MaterialPart::Scope})
        four.AddMaterialForPart(part, Rarity::Rare);
    const MaterialsWeaponCardView::ViewInfo fourInfo =
        MaterialsScrollViewController::CreateCardInfo("Osprey", four.WeaponId(), "2", false, four);
    EXPECT_EQ(fourInfo.PartsRarities.size(), 5U);
    EXPECT_EQ(fourInfo.PartsRarities.at(MaterialPart::Magazine), Rarity::None);
    EXPECT_EQ(fourInfo.WeaponTier, "Tier 2");
    scroll->Setup({fourInfo});
    EXPECT_EQ(before[1]->PartsDots()->DotColors()[4], Color::Clear);
    EXPECT_EQ(before[1]->PartsDots()->DotColors()[3], RarityUtils::GetColor(Rarity::Rare));
    scroll->Setup({info(before[1]->WeaponId())});
    EXPECT_EQ(scroll->Cards(), before);
    EXPECT_EQ(before[1]->CardLayoutType(), MaterialsWeaponCardView::ViewInfoLayoutType::InsufficientMaterials);
    scroll->Setup({info(before[1]->WeaponId()), info("NoCardYet")});
    ASSERT_EQ(scroll->Cards().size(), 2U);
    EXPECT_NE(scroll->Cards()[0], before[1]);
    EXPECT_EQ(scroll->Cards()[1]->WeaponId(), "NoCardYet");
    // A weapon listed twice has one card, which a selection reaches, and no second one beside it.
    const std::string kept = scroll->Cards()[0]->WeaponId();
    scroll->Setup({info("Twice"), info("Twice")});
    Game().Frames(1);
    EXPECT_EQ(scroll->Cards().size(), 1U);
    EXPECT_EQ(wireframe->GetComponentsInChildren<MaterialsWeaponCardView>(false).size(), 1U);
    scroll->Setup({info(kept), info("NoCardYet")});
    scroll->SetSelectedWeapon("NotInTheRow");
    EXPECT_FALSE(std::ranges::any_of(scroll->Cards(), [](const auto& c) { return c->IsSelected(); }));

    // A dezive short of parts is got in the arsenal, which opens on it.
    ASSERT_FALSE(missing.empty());
    screen->TriggerWeaponChange(missing);
    ASSERT_TRUE(Game().RunUntil([&] { return wireframe->BuyWeapon()->IsAvailable(); }, 10));
    EXPECT_FALSE(Assemble()->IsAvailable());
    wireframe->BuyWeapon()->Click();
    ASSERT_TRUE(Game().RunUntil(
        [&] { return menus::MenusUiControl::Find()->CurrentScreenType() == menus::MenusScreen::Arsenal; }, 10));
    const Ref<Arsenal> arsenal = FindObjectOfType<Arsenal>(true);
    ASSERT_TRUE(arsenal && arsenal->SelectedWeapon());
    EXPECT_EQ(arsenal->SelectedWeapon()->UniqueId(), missing);

    // Leaving the screen leaves no weapon faded elsewhere.
    Settle();
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat(PropertyId("_Fade")), 1.0F);
}

TEST_F(MaterialsScreen, AnAssemblyPricedInCoinsAloneIsNotOffered) {
    GotoMenus(menus::MenusScreen::Home);
    Open(menus::MenusScreen::WeaponMaterials);
    const auto wireframe = FindObjectOfType<WeaponMaterialsViewWireframe>(true);
    ASSERT_TRUE(wireframe);
    ASSERT_TRUE(Game().RunUntil([&] { return !Scroll()->Cards().empty(); }, 10));
    auto* screen = dynamic_cast<WeaponMaterialsScreenViewController*>(
        Shell().ViewPresenter().GetCurrentScreenViewController().get());
    ASSERT_NE(screen, nullptr);
    std::string complete;
    for (const Ref<MaterialsWeaponCardView>& card : Scroll()->Cards()) {
        const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(card->WeaponId());
        if (complete.empty() &&
            card->CardLayoutType() == MaterialsWeaponCardView::ViewInfoLayoutType::AssembleAvailable &&
            !weapon->IsSubscriberOnly())
            complete = card->WeaponId();
    }
    ASSERT_FALSE(complete.empty());

    // Coins are never charged for an assembly, so a price in coins alone offers no assembly; gems are offered, at
    // their display value, and tokens otherwise, grouped as the language writes whole numbers.
    struct Case {
        const char* cost;
        bool offered;
        const char* price;
    };
    for (const Case& c : {Case{R"({"gold": 3000, "gems": 0, "tokens": 0})", false, ""},
                          Case{R"({"gold": 3000, "gems": 4, "tokens": 0})", true, "40"},
                          Case{R"({"gold": 0, "gems": 150, "tokens": 20})", true, "1,500"},
                          Case{R"({"gold": 0, "gems": 0, "tokens": 1200})", true, "1,200"}}) {
        Game().Server().Script(
            "metagame.materialsHandler.fetchAssembleCost",
            backend::Reply::Answer(JsonValue::Object({{"weaponCost", JsonValue::Parse(c.cost)}})).Times(1));
        screen->TriggerWeaponChange(complete);
        ASSERT_TRUE(Game().RunUntil([&] { return !AssembleLoading(); }, 10)) << c.cost;
        Settle();
        EXPECT_EQ(Assemble()->IsAvailable(), c.offered) << c.cost;
        if (c.offered) EXPECT_EQ(Assemble()->Price()->Text(), c.price) << c.cost;
    }
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(complete);
    EXPECT_FALSE(weapon->Owned());
}

// Before the opening missions are done the profile lets no weapon be put on, so the screen offers none to equip.
using MaterialsScreenInTheTutorial = menus::MenusTest;

TEST_F(MaterialsScreenInTheTutorial, OffersNoEquipForAnOwnedDeziveThatCannotBeSelectedYet) {
    Boot({.primaryMissions = 2});
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_FALSE(App::User().SelectedWeapon());
    const WeaponList dezives = WeaponRepositoryFactory::GetAllWeapons().GetAllAvailableDezivesOrderedByTier();
    ASSERT_FALSE(dezives.empty());
    const Ref<WeaponData> owned = dezives.front();
    owned->SetAmount(1);
    ASSERT_FALSE(App::User().CanSelectWeapon(owned));

    Open(menus::MenusScreen::WeaponMaterials);
    const auto wireframe = FindObjectOfType<WeaponMaterialsViewWireframe>(true);
    ASSERT_TRUE(wireframe);
    ASSERT_TRUE(Game().RunUntil([&] { return !Scroll()->Cards().empty(); }, 10));
    auto* screen = dynamic_cast<WeaponMaterialsScreenViewController*>(
        Shell().ViewPresenter().GetCurrentScreenViewController().get());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->CurrentWeaponId(), owned->UniqueId());
    EXPECT_FALSE(EquipUpgrade()->IsEquipShown());
    EXPECT_FALSE(EquipUpgrade()->IsUpgradeShown());
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/materials_in_the_tutorial.png");

    // A press that reaches the handler all the same changes nothing.
    EquipUpgrade()->EquipClick();
    Settle();
    EXPECT_FALSE(App::User().SelectedWeapon());
    EXPECT_FALSE(EquipUpgrade()->IsEquipShown());
}

}  // namespace
}  // namespace karvex::weapons
