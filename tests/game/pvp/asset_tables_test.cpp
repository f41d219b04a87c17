/*
 * Checks the sprite tables that PvP screens read: the shipped ones through AssetTableLoader, and
 * small ones built in code or added as resources. A table maps a key to a sprite name, and a
 * provider sits on top of it, loading the table when first asked and turning the name into an
 * optional Sprite. The tests pin down what comes back for a missing key, a wrong type or a bad
 * position, and when a provider reads its resource.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/errors.h"
#include "engine/widgets/sprite.h"
#include "game/pvp/hub/screens/asset_table_loader.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

using PvpAssetTables = EngineTest;

// Turns an absent sprite into "-", so a comparison with an expected name fails with a readable
// message instead of reading an empty optional.
std::string NameOf(const std::optional<Sprite>& sprite) {
    return sprite ? sprite->Name() : std::string("-");
}

TEST_F(PvpAssetTables, EveryShippedTableLoadsFromTablesAndItsSpritesExist) {
    EXPECT_TRUE((AssetTableLoader<LeagueSpriteTable>("LeagueSpriteTable", "Tables").GetAssetTable()));
    EXPECT_TRUE((AssetTableLoader<ClanSpriteTable>("ClanSpriteTable", "Tables").GetAssetTable()));
    EXPECT_TRUE((AssetTableLoader<RankingSpriteTable>("RankingSpriteTable", "Tables").GetAssetTable()));
    EXPECT_TRUE((AssetTableLoader<LeagueBigSpriteTable>("LeagueBigSpriteTable", "Tables").GetAssetTable()));
    EXPECT_TRUE((AssetTableLoader<FeatureSpriteTable>("FeatureSpriteTable", "Tables").GetAssetTable()));
    EXPECT_TRUE((AssetTableLoader<CurrencySpriteTable>("CurrencySpriteTable", "Tables").GetAssetTable()));
    // An empty base path is the resources' root; a resource of another type is no table.
    AssetTableLoader<PvpAudioAssetTable> audio("PvpAudioAssetTable", "");
    EXPECT_TRUE(audio.GetAssetTable());
    // Asking the same loader twice must give the same table object.
    EXPECT_EQ(audio.GetAssetTable(), audio.GetAssetTable());
    // The resource exists, as the clan line above shows, but it holds another table type. The
    // loader answers with null and does not throw.
    EXPECT_FALSE((AssetTableLoader<LeagueSpriteTable>("ClanSpriteTable", "Tables").GetAssetTable()));

    const LeagueSpriteProvider leagues;
    // Walks the whole enum, so a league added without a sprite fails here. The first check is an
    // ASSERT because the next line dereferences the result.
    for (const LeagueType league : EnumValues<LeagueType>()) {
        ASSERT_TRUE(leagues.GetLeagueSprite(league)) << EnumName(league);
        EXPECT_TRUE(Sprite::Exists(leagues.GetLeagueSprite(league)->Name())) << EnumName(league);
    }
    EXPECT_FALSE(leagues.GetDivisionSprite(LeagueDivisionType::NONE));
    EXPECT_EQ(NameOf(leagues.GetDivisionSprite(LeagueDivisionType::THREE)), "LeagueDivision3");
    const ClanSpriteProvider clans;
    EXPECT_FALSE(clans.GetClanSprite(clans::ClanEmblem::None));
    EXPECT_EQ(NameOf(clans.GetClanSprite(clans::ClanEmblem::Emblem1)), "ClanEmblem1");
    EXPECT_EQ(NameOf(clans.GetClanSprite(clans::ClanEmblem::Emblem44)), "ClanEmblem44");
}

TEST_F(PvpAssetTables, TheFirstPositionsHaveTheirMedalsAndEveryLaterOneTheLast) {
    // Position 3 is the last one tested with a medal of its own, 4 already gets the shared one,
    // and 57 gets the same.
    const RankingSpriteProvider medals;
    const struct {
        int position;
        const char* medal;
    } table[] = {{1, "RankingMedal1"}, {3, "RankingMedal3"}, {4, "RankingMedalOther"}, {57, "RankingMedalOther"}};
    for (const auto& row : table)
        EXPECT_EQ(NameOf(medals.GetRankingMedalSprite(row.position)), row.medal) << row.position;
    // Positions count from 1, so 0 and below are refused with an error of their own, distinct from
    // the OutOfRangeError that a table without medals gives for the valid position 1.
    for (const int position : {0, -3}) {
        EXPECT_THROW(medals.GetRankingMedalSprite(position), MissingReferenceError) << position;
    }
    RankingSpriteTable empty;
    EXPECT_THROW(empty.GetRankingMedalSprite(1), OutOfRangeError);
}

// A provider reads its table at its first look-up, not when it is made, and keeps it.
TEST_F(PvpAssetTables, AProviderReadsItsTableAtItsFirstLookUpAndKeepsIt) {
    // Made before the resource is replaced: had the constructor read the table, the first look-up
    // would give the shipped "ClanEmblem1" and not "Mine".
    const ClanSpriteProvider clans;
    AddResource("Tables/ClanSpriteTable",
                R"({"type": "ClanSpriteTable", "clanSpritePairs": [{"ClanEmblem": "Emblem1", "ClanSprite": "Mine"}]})");
    EXPECT_EQ(NameOf(clans.GetClanSprite(clans::ClanEmblem::Emblem1)), "Mine");
    // The replacement lists Emblem1 alone, and there is no falling back to the shipped table for
    // the rest.
    EXPECT_FALSE(clans.GetClanSprite(clans::ClanEmblem::Emblem2));
    AddResource("Tables/ClanSpriteTable",
                R"({"type": "ClanSpriteTable", "clanSpritePairs": [{"ClanEmblem": "Emblem1", "ClanSprite": "New"}]})");
    EXPECT_EQ(NameOf(clans.GetClanSprite(clans::ClanEmblem::Emblem1)), "Mine");
}

// Beside its own table a provider loads another asset of "Tables" by name, and keeps its own.
TEST_F(PvpAssetTables, AProviderLoadsAnotherAssetOfTablesByName) {
    const ClanSpriteProvider clans;
    AddResource(
        "Tables/OtherClanTable",
        R"({"type": "ClanSpriteTable", "clanSpritePairs": [{"ClanEmblem": "Emblem2", "ClanSprite": "Other"}]})");
    // The name is given without the folder, as the provider looks in "Tables" itself. The returned
    // table answers with plain sprite names, while the provider's own look-up below still yields
    // the shipped "ClanEmblem2".
    const Ref<ClanSpriteTable> other = clans.LoadAsset("OtherClanTable");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetClanSprite(clans::ClanEmblem::Emblem2), "Other");
    EXPECT_EQ(NameOf(clans.GetClanSprite(clans::ClanEmblem::Emblem2)), "ClanEmblem2");
    // A name of another type, or none, loads nothing.
    EXPECT_FALSE(LeagueSpriteProvider().LoadAsset("ClanSpriteTable"));
    EXPECT_FALSE(RankingSpriteProvider().LoadAsset("NoSuchTable"));
}

TEST_F(PvpAssetTables, APairAnswersOnlyItsOwnKeyAndTheFirstOfTwoWins) {
    LeagueSpriteTable leagues;
    leagues.leagueSpritePairs = {{LeagueType::Gold, "first"}, {LeagueType::Gold, "second"}};
    EXPECT_EQ(leagues.GetLeagueSprite(LeagueType::Gold), "first");
    EXPECT_EQ(leagues.GetLeagueSprite(LeagueType::Silver), "");
    CurrencySpriteTable currency;
    // A currency pair has a two-part key, and both parts must match. Changing either the sprite
    // type or the currency alone gives the empty string, which is also how the league table
    // reports a key it lacks.
    currency.currencySpritePairs = {{store::CurrencyType::SoftCurrency, CurrencySpriteType::Regular, "gold"}};
    EXPECT_EQ(currency.GetSprite(store::CurrencyType::SoftCurrency, CurrencySpriteType::Regular), "gold");
    EXPECT_EQ(currency.GetSprite(store::CurrencyType::SoftCurrency, CurrencySpriteType::IconGrayScale), "");
    EXPECT_EQ(currency.GetSprite(store::CurrencyType::HardCurrency, CurrencySpriteType::Regular), "");
}

}  // namespace
}  // namespace karvex::pvp
