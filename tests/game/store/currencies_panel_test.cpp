#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/enum.h"
#include "game/app/app.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/panel_providers.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// A veteran whose first real-money purchase would be doubled, before and after the server's packs have come.
class CurrenciesPanel : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        SkipTo(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("firstIapDouble", JsonValue::Object({{"enabled", true}}));
        });
    }

    void ConnectAndFetch() {
        Connect();
        ASSERT_TRUE(Game().RunUntil([] {
            return metagame::StoreHandler::Items() != nullptr && ShardsAndTicketsInStoreConfig::Get().Enabled &&
                   App::FirstIapDoubleClient().CanBeShown();
        }));
    }

    static metagame::StoreCatalogue& Catalogue() { return *metagame::StoreHandler::Items(); }

    static std::vector<std::string> Described(const std::vector<PanelInfo>& panels) {
        std::vector<std::string> described;
        for (const PanelInfo& panel : panels)
            described.push_back(std::string(EnumName(panel.Category)) + " " + std::string(EnumName(panel.Type)));
        return described;
    }
};

// Before the server's packs there is no panel at all; then a header, then a panel a currency, the tokens' only when
// offered; a progressive sale in a group makes that group's panel regular while the header and the others stay
// subtitled for the doubled first purchase; the subsections follow the panels made.
TEST_F(CurrenciesPanel, ShowsNothingBeforeTheServersPacksThenOnePanelACurrencyAndTheirSubsections) {
    CurrenciesPanelProvider withTokens(App::FirstIapDoubleClient(), true);
    CurrenciesPanelProvider withoutTokens(App::FirstIapDoubleClient(), false);
    const std::optional<std::vector<PanelInfo>> before = withTokens.GetPanelsInfo();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->empty());

    ConnectAndFetch();
    ASSERT_TRUE(Catalogue().contains("shards") && Catalogue().contains("tickets"));
    Catalogue()["gems"]["item3"].itemModifier = metagame::ItemModifier{"sale1", "progressiveSales", 2};
    EXPECT_EQ(Described(*withTokens.GetPanelsInfo()),
              (std::vector<std::string>{"Currencies Subtitled", "SoftCurrency Subtitled", "HardCurrency Regular",
                                        "PvP Subtitled", "Shards Subtitled", "Tickets Subtitled"}));
    EXPECT_EQ(PanelInfo::Subsections(), (std::vector<Category>{Category::SoftCurrency, Category::HardCurrency,
                                                               Category::PvP, Category::Shards, Category::Tickets}));

    // Without the tickets' group there is no tickets panel; a group without packs says there are no more.
    Catalogue().erase("tickets");
    EXPECT_EQ(Described(*withoutTokens.GetPanelsInfo()),
              (std::vector<std::string>{"Currencies Subtitled", "SoftCurrency Subtitled", "HardCurrency Regular",
                                        "Shards Subtitled"}));
    EXPECT_EQ(PanelInfo::Subsections(),
              (std::vector<Category>{Category::SoftCurrency, Category::HardCurrency, Category::Shards}));
    Catalogue()["tickets"];
    const PanelInfo tickets = withoutTokens.GetTicketsPanel();
    EXPECT_EQ(tickets.Type, PanelType::Regular);
    ASSERT_TRUE(tickets.CardInfos && tickets.CardInfos->size() == 1);
    EXPECT_EQ(tickets.CardInfos->front().Type, CardType::NoMoreItems);

    const PanelInfo hard = withTokens.GetHardCurrencyPanel();
    EXPECT_EQ(hard.TopBarColor, TopBarColor::Diamond);
    EXPECT_EQ(hard.Title, "HardCurrencyName");
    ASSERT_TRUE(hard.CardInfos);
    std::vector<int> places;
    for (const CardInfo& card : *hard.CardInfos) {
        places.push_back(card.Position);
        EXPECT_EQ(card.Type, CardType::HardCurrency);
        EXPECT_EQ(card.Size, CardSize::Small);
        EXPECT_EQ(card.CurrencyType, Currency::Iap);
    }
    EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A shards pack priced in gems costs them, whole, and holds its shards; one priced free holds them for nothing; one
// with neither is sold for money and holds nothing of its own; one bought once already says so.
TEST_F(CurrenciesPanel, AShardsPackIsSoldForGemsGivenFreeOrSoldForMoneyByItsPrice) {
    ConnectAndFetch();
    const struct {
        float gems;
        float free;
        bool bought;
        std::optional<int> cost;
        bool isFree;
        bool contents;
    } cases[] = {
        {40.9F, 0, false, 40, false, true},
        {0, 1, false, std::nullopt, true, true},
        {0, 0, false, std::nullopt, false, false},
        {0, 1, true, std::nullopt, true, true},
    };
    metagame::StoreItem item = Catalogue()["shards"]["item0"];
    ASSERT_FALSE(item.name.empty());
    item.items.genericCurrencies = {{item.name, 12}};
    for (const auto& [gems, free, bought, cost, isFree, contents] : cases) {
        item.price = {.iap = 4.99F, .gems = gems, .free = free};
        item.uniquePurchaseDone = bought;
        const CardInfo card = CurrenciesPanelProvider::CreateCurrencyCardInfoForShardsAndTickets(
            item, CardType::Shards, "shardpack1", Category::Shards, {}, item.id);
        const StoreItemPackBuyable& pack = *card.Item;
        const std::string label = std::to_string(gems) + "/" + std::to_string(free);
        EXPECT_EQ(pack.Cost ? std::optional<int>(pack.Cost->gems) : std::nullopt, cost) << label;
        EXPECT_EQ(pack.Free(), isFree) << label;
        EXPECT_EQ(pack.AlreadyPurchased, bought) << label;
        ASSERT_EQ(pack.Contents.has_value(), contents) << label;
        if (contents) {
            EXPECT_EQ(pack.Contents->GenericCurrencies().size(), 1U) << label;
            EXPECT_EQ(pack.Contents->GenericCurrencies().at(item.name), 12) << label;
        }
    }
    EXPECT_EQ(CurrenciesPanelProvider::SuffixOf("com.brisvale.karvex.shardpack1"), "shardpack1");
    EXPECT_EQ(CurrenciesPanelProvider::SuffixOf("shardpack1"), "shardpack1");
}

}  // namespace
}  // namespace karvex::store
