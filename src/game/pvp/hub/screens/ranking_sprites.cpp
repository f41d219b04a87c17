/*
 * Answers which picture belongs to a league, division, clan emblem, ranking place, feature or
 * currency, and builds the league names shown beside them. The table classes hold rows of keys and
 * sprite names; the providers load a table at the first look-up and turn its names into Sprite
 * objects, kept in vectors parallel to the rows or to an enum's values. Provider getters must
 * therefore go through Table() before they touch those vectors. A key without a picture gives an
 * empty optional, and a missing gradient gives plain white. LeagueLocalization stands apart and
 * uses only the localized texts.
 */
#include "game/pvp/hub/screens/ranking_sprites.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/screens/asset_table_loader.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::pvp {

KARVEX_ASSET(LeagueSpriteTable);
KARVEX_ASSET(ClanSpriteTable);
KARVEX_ASSET(RankingSpriteTable);
KARVEX_ASSET(LeagueBigSpriteTable);
KARVEX_ASSET(FeatureSpriteTable);
KARVEX_ASSET(CurrencySpriteTable);

namespace {

/// A table of "Tables" in the built-in resources. A table missing from the resources leaves its provider answering no
/// picture, rather than failing at every look-up and taking the screen down with it; the next look-up tries again.
template <class T>
Ref<T> LoadTable() {
    return AssetTableLoader<T>(std::string(T::AssetName), "Tables").GetAssetTable();
}

template <class T>
Ref<T> LoadUncached(std::string_view assetName) {
    // The result goes straight to the caller and not into a provider's _cachedReference, so
    // loading a table by name leaves the pictures that the provider's getters answer unchanged.
    return AssetTableLoader<T>(std::string(T::AssetName), "Tables").LoadAsset(assetName);
}

std::optional<Sprite> SpriteOf(std::string_view name) {
    // An empty name means that the table has no picture for the key. It becomes an empty optional
    // here, so no Sprite is ever made from a blank name.
    return name.empty() ? std::nullopt : std::optional<Sprite>(std::string(name));
}

const std::optional<Sprite>& None() {
    // Static because the getters return references: a local optional would be gone by the time the
    // caller reads it.
    static const std::optional<Sprite> none;
    return none;
}

/// A sprite for each name, none for an empty one.
std::vector<std::optional<Sprite>> SpritesOf(const std::vector<std::string>& names) {
    std::vector<std::optional<Sprite>> sprites;
    sprites.reserve(names.size());
    // An empty name still takes a slot, which keeps index and position in step: three names with a
    // blank second one give three slots, the second without a sprite.
    for (const std::string& name : names) sprites.push_back(name.empty() ? std::nullopt : std::optional<Sprite>(name));
    return sprites;
}

/// The lists are empty while the table is missing, and an emblem or league number read from the server may lie
/// beyond them: none then.
const std::optional<Sprite>& At(const std::vector<std::optional<Sprite>>& sprites, int index) {
    // The lower bound matters as much as the upper, since a negative index would turn into a huge
    // one in the cast below. With seven sprites, 0 to 6 are answered, while -1 and 7 give none.
    if (index < 0 || index >= static_cast<int>(sprites.size())) return None();
    return sprites[static_cast<std::size_t>(index)];
}

const Gradient& EvenWhite() {
    // White at both ends, so it tints nothing. Static for the same reason as None(): callers
    // receive a reference.
    static const Gradient white = Gradient::Between(Color::White, Color::White);
    return white;
}

}  // namespace

Ref<LeagueSpriteTable> LeagueSpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<LeagueSpriteTable>(assetName);
}

Ref<LeagueBigSpriteTable> LeagueBigSpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<LeagueBigSpriteTable>(assetName);
}

Ref<FeatureSpriteTable> FeatureSpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<FeatureSpriteTable>(assetName);
}

Ref<CurrencySpriteTable> CurrencySpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<CurrencySpriteTable>(assetName);
}

Ref<RankingSpriteTable> RankingSpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<RankingSpriteTable>(assetName);
}

Ref<ClanSpriteTable> ClanSpriteProvider::LoadAsset(std::string_view assetName) const {
    return LoadUncached<ClanSpriteTable>(assetName);
}

void LeagueSpriteTable::LeagueSpritePair::Describe(Fields& fields) {
    fields("League", League);
    fields("LeagueSprite", LeagueSprite);
}

void LeagueSpriteTable::DivisionSpritePair::Describe(Fields& fields) {
    fields("Division", Division);
    fields("DivisionSprite", DivisionSprite);
}

void LeagueSpriteTable::Describe(Fields& fields) {
    fields("leagueSpritePairs", leagueSpritePairs);
    fields("divisionSpritePairs", divisionSpritePairs);
}

std::string_view LeagueSpriteTable::GetLeagueSprite(LeagueType leagueType) const {
    // The first matching row wins, so a later row for the same league has no effect. The loop
    // takes rows by reference because the returned view points into the row; it must not outlive
    // the table.
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return pair.LeagueSprite;
    }
    return {};
}

std::string_view LeagueSpriteTable::GetDivisionSprite(LeagueDivisionType divisionType) const {
    for (const DivisionSpritePair& pair : divisionSpritePairs) {
        if (pair.Division == divisionType) return pair.DivisionSprite;
    }
    // An empty view stands for "no row", the same answer as a row whose name is blank. SpriteOf
    // turns both into no sprite.
    return {};
}

void ClanSpriteTable::ClanSpritePair::Describe(Fields& fields) {
    fields("ClanEmblem", ClanEmblem);
    fields("ClanSprite", ClanSprite);
}

void ClanSpriteTable::Describe(Fields& fields) {
    fields("clanSpritePairs", clanSpritePairs);
}

std::string_view ClanSpriteTable::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    // An emblem without a row is not an error; it ends in the empty view below.
    for (const ClanSpritePair& pair : clanSpritePairs) {
        if (pair.ClanEmblem == clanEmblem) return pair.ClanSprite;
    }
    return {};
}

void RankingSpriteTable::Describe(Fields& fields) {
    fields("rankingMedalSprites", rankingMedalSprites);
}

std::string_view RankingSpriteTable::GetRankingMedalSprite(int position) const {
    if (position < 1) throw MissingReferenceError("Position must be greater than 0");
    // Must come before the index is worked out: with no medals the minimum below would be 0, and 0
    // - 1 would index far outside the list.
    if (rankingMedalSprites.empty()) throw OutOfRangeError("The ranking table has no medals");
    const auto count = static_cast<int>(rankingMedalSprites.size());
    // Positions count from 1 and the last medal serves every place after it. With four medals,
    // position 1 reads index 0, and position 9 reads min(9, 4) - 1 = 3.
    return rankingMedalSprites[static_cast<std::size_t>(std::min(position, count) - 1)];
}

const LeagueSpriteTable* LeagueSpriteProvider::Table() const {
    // Once loaded, the table and the sprites built from it are reused. A failed load leaves the
    // reference empty, so the next look-up gets past this line and loads again.
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<LeagueSpriteTable>();
    // Cleared before the null check, so that a failed reload leaves no sprites of an earlier
    // table, and a successful one does not append to them.
    _leagues.clear();
    _divisions.clear();
    if (!_cachedReference) return nullptr;
    // One slot per enum value, not per row, as the getters index by the enum's number. This holds
    // only while EnumValues gives the values in order from 0 without gaps. A league without a row
    // still gets its empty slot.
    for (const LeagueType league : EnumValues<LeagueType>())
        _leagues.push_back(SpriteOf(_cachedReference->GetLeagueSprite(league)));
    for (const LeagueDivisionType division : EnumValues<LeagueDivisionType>())
        _divisions.push_back(SpriteOf(_cachedReference->GetDivisionSprite(division)));
    return _cachedReference.Get();
}

const std::optional<Sprite>& LeagueSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    // Called for its effect of filling _leagues; its result is not needed, because a missing table
    // leaves the vector empty and At then answers none. The returned reference points into that
    // vector, so it lasts only until the next refill.
    Table();
    return At(_leagues, static_cast<int>(leagueType));
}

const std::optional<Sprite>& LeagueSpriteProvider::GetDivisionSprite(LeagueDivisionType divisionType) const {
    // The same pattern as for leagues: fill first, then let At deal with a missing table or an
    // unknown number.
    Table();
    return At(_divisions, static_cast<int>(divisionType));
}

void LeagueBigSpriteTable::LeagueSpritePair::Describe(Fields& fields) {
    fields("League", League);
    fields("LeagueSprite", LeagueSprite);
    fields("CloudColor", CloudColor);
    fields("RayColor", RayColor);
}

void LeagueBigSpriteTable::Describe(Fields& fields) {
    fields("leagueSpritePairs", leagueSpritePairs);
}

std::string_view LeagueBigSpriteTable::GetLeagueSprite(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return pair.LeagueSprite;
    }
    return {};
}

const Gradient* LeagueBigSpriteTable::GetCloudGradient(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        // Points into the table's own row, so the gradient is valid only as long as the table.
        // Null means no row here; the provider's getter of the same name answers white instead.
        if (pair.League == leagueType) return &pair.CloudColor;
    }
    return nullptr;
}

const Gradient* LeagueBigSpriteTable::GetRayGradient(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return &pair.RayColor;
    }
    return nullptr;
}

const LeagueBigSpriteTable* LeagueBigSpriteProvider::Table() const {
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<LeagueBigSpriteTable>();
    _sprites.clear();
    if (!_cachedReference) return nullptr;
    for (const auto& pair : _cachedReference->leagueSpritePairs) {
        // One slot per table row, unlike the enum-indexed vectors of LeagueSpriteProvider. A row
        // without a name must still push an empty slot, or the sprites after it would belong to
        // the wrong rows.
        _sprites.push_back(pair.LeagueSprite.empty() ? std::nullopt : std::optional<Sprite>(pair.LeagueSprite));
    }
    return _cachedReference.Get();
}

const LeagueBigSpriteTable::LeagueSpritePair* LeagueBigSpriteProvider::Find(LeagueType leagueType) const {
    // Going through Table() also fills _sprites, which GetLeagueSprite relies on when it indexes
    // by the row found here.
    const LeagueBigSpriteTable* table = Table();
    if (!table) return nullptr;
    for (const auto& pair : table->leagueSpritePairs) {
        if (pair.League == leagueType) return &pair;
    }
    return nullptr;
}

const std::optional<Sprite>& LeagueBigSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    // Subtracting the start of the rows from the row's address gives its index, which is also its
    // slot in _sprites. If the table lists Gold and then Silver, Silver's row is data() + 1 and
    // its sprite is _sprites[1]. Changing the loaded rows without rebuilding _sprites would break
    // this.
    return pair ? _sprites[static_cast<std::size_t>(pair - _cachedReference->leagueSpritePairs.data())] : None();
}

const Gradient& LeagueBigSpriteProvider::GetCloudGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    // The caller always gets a usable gradient: a missing table and a league without a row both
    // give white.
    return pair ? pair->CloudColor : EvenWhite();
}

const Gradient& LeagueBigSpriteProvider::GetRayGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? pair->RayColor : EvenWhite();
}

void FeatureSpriteTable::FeatureSpritePair::Describe(Fields& fields) {
    fields("Feature", Feature);
    fields("FeatureBigSprite", FeatureBigSprite);
    fields("FeatureIconSprite", FeatureIconSprite);
}

void FeatureSpriteTable::Describe(Fields& fields) {
    fields("featureSpritePairs", featureSpritePairs);
}

std::string_view FeatureSpriteTable::GetBigSprite(UnlockableFeature::FeatureType featureType) const {
    // Each row carries two names for its feature, and this look-up and the icon one read different
    // fields of the same first match.
    for (const FeatureSpritePair& pair : featureSpritePairs) {
        if (pair.Feature == featureType) return pair.FeatureBigSprite;
    }
    return {};
}

std::string_view FeatureSpriteTable::GetIconSprite(UnlockableFeature::FeatureType featureType) const {
    for (const FeatureSpritePair& pair : featureSpritePairs) {
        if (pair.Feature == featureType) return pair.FeatureIconSprite;
    }
    return {};
}

const FeatureSpriteTable* FeatureSpriteProvider::Table() const {
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<FeatureSpriteTable>();
    _big.clear();
    _icons.clear();
    if (!_cachedReference) return nullptr;
    // The table's own lookups, so that both answer alike.
    const auto sprite = [](std::string_view name) {
        return name.empty() ? std::nullopt : std::optional<Sprite>(std::string(name));
    };
    for (const auto& pair : _cachedReference->featureSpritePairs) {
        // Looked up by feature, not read from this row, so repeated rows all get the first one's
        // picture: if rows 0 and 2 name the same feature, slot 2 holds the sprite of row 0. Both
        // vectors grow once per row and stay the same length.
        _big.push_back(sprite(_cachedReference->GetBigSprite(pair.Feature)));
        _icons.push_back(sprite(_cachedReference->GetIconSprite(pair.Feature)));
    }
    return _cachedReference.Get();
}

const std::optional<Sprite>& FeatureSpriteProvider::GetFeatureBigSprite(
    UnlockableFeature::FeatureType featureType) const {
    const FeatureSpriteTable* table = Table();
    // Needed because the loop below reads the table's rows directly; providers that index by enum
    // leave this case to At.
    if (!table) return None();
    for (std::size_t row = 0; row < table->featureSpritePairs.size(); ++row) {
        // The row number doubles as the slot in _big, since Table() pushed one entry per row.
        if (table->featureSpritePairs[row].Feature == featureType) return _big[row];
    }
    return None();
}

const std::optional<Sprite>& FeatureSpriteProvider::GetFeatureIconSprite(
    UnlockableFeature::FeatureType featureType) const {
    const FeatureSpriteTable* table = Table();
    if (!table) return None();
    for (std::size_t row = 0; row < table->featureSpritePairs.size(); ++row) {
        // The icon is judged on its own: a feature can have a big picture and still answer none
        // here if its icon name is blank.
        if (table->featureSpritePairs[row].Feature == featureType) return _icons[row];
    }
    return None();
}

void CurrencySpriteTable::CurrencySpritePair::Describe(Fields& fields) {
    fields("Currency", Currency);
    fields("SpriteType", SpriteType);
    fields("CurrencySprite", CurrencySprite);
}

void CurrencySpriteTable::Describe(Fields& fields) {
    fields("currencySpritePairs", currencySpritePairs);
}

std::string_view CurrencySpriteTable::GetSprite(store::CurrencyType currencyType, CurrencySpriteType spriteType) const {
    for (const CurrencySpritePair& pair : currencySpritePairs) {
        // Currency and sprite type form the key together, so one currency may have several rows,
        // one for each type. A row that matches only the currency is passed over.
        if (pair.Currency == currencyType && pair.SpriteType == spriteType) return pair.CurrencySprite;
    }
    return {};
}

const CurrencySpriteTable* CurrencySpriteProvider::Table() const {
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<CurrencySpriteTable>();
    _sprites.clear();
    if (!_cachedReference) return nullptr;
    for (const auto& pair : _cachedReference->currencySpritePairs) {
        // Blank names keep their slot here too, because GetCurrencySprite uses the row number as
        // the index.
        _sprites.push_back(pair.CurrencySprite.empty() ? std::nullopt : std::optional<Sprite>(pair.CurrencySprite));
    }
    return _cachedReference.Get();
}

const std::optional<Sprite>& CurrencySpriteProvider::GetCurrencySprite(store::CurrencyType currencyType,
                                                                       CurrencySpriteType spriteType) const {
    const CurrencySpriteTable* table = Table();
    if (!table) return None();
    for (std::size_t row = 0; row < table->currencySpritePairs.size(); ++row) {
        const auto& pair = table->currencySpritePairs[row];
        // The same two-part key and first-match rule as the table's GetSprite, but the answer is
        // the ready-made sprite of that row and no new one is built.
        if (pair.Currency == currencyType && pair.SpriteType == spriteType) return _sprites[row];
    }
    return None();
}

const RankingSpriteTable* RankingSpriteProvider::Table() const {
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<RankingSpriteTable>();
    _medals.clear();
    // Medals have no key of their own: their order in the table is the ranking order, so the list
    // is converted whole and slot 0 is first place.
    if (_cachedReference) _medals = SpritesOf(_cachedReference->rankingMedalSprites);
    return _cachedReference.Get();
}

const std::optional<Sprite>& RankingSpriteProvider::GetRankingMedalSprite(int position) const {
    // Checked before the table is loaded, so a position below 1 throws whether or not there are
    // any medals.
    if (position < 1) throw MissingReferenceError("Position must be greater than 0");
    Table();
    // A table without medals shows no medal rather than failing the ranking screen.
    if (_medals.empty()) return None();
    // Places beyond the list share the last medal: with three medals, position 10 gives min(10, 3)
    // - 1 = 2. The index is always in range here, because the list is not empty and the position
    // is at least 1.
    return At(_medals, std::min(position, static_cast<int>(_medals.size())) - 1);
}

const ClanSpriteTable* ClanSpriteProvider::Table() const {
    if (_cachedReference) return _cachedReference.Get();
    _cachedReference = LoadTable<ClanSpriteTable>();
    _emblems.clear();
    if (!_cachedReference) return nullptr;
    // Slots follow the emblem's number, as for leagues, so the values must run from 0 without
    // gaps. An emblem missing from the table gets an empty slot, which keeps the later ones in
    // place.
    for (const clans::ClanEmblem emblem : EnumValues<clans::ClanEmblem>())
        _emblems.push_back(SpriteOf(_cachedReference->GetClanSprite(emblem)));
    return _cachedReference.Get();
}

const std::optional<Sprite>& ClanSpriteProvider::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    Table();
    // An emblem number outside the enum, or a missing table, falls outside the vector and gives
    // none.
    return At(_emblems, static_cast<int>(clanEmblem));
}

namespace {

/// The league's long name; "" outside the leagues.
std::string LongLeagueName(LeagueType leagueType) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // league added without a name. A number outside the enum falls through to the empty text,
    // which GetLeagueAndDivisionName can join without showing a stray word.
    switch (leagueType) {
        case LeagueType::Steel: return PvpRevampLocalization::SteelLeague();
        case LeagueType::Copper: return PvpRevampLocalization::CopperLeague();
        case LeagueType::Silver: return PvpRevampLocalization::SilverLeague();
        case LeagueType::Gold: return PvpRevampLocalization::GoldLeague();
        case LeagueType::Platinum: return PvpRevampLocalization::PlatinumLeague();
        case LeagueType::Master: return PvpRevampLocalization::MasterLeague();
        case LeagueType::GrandMaster: return PvpRevampLocalization::GrandMasterLeague();
    }
    return {};
}

}  // namespace

std::string LeagueLocalization::GetLeagueName(LeagueType leagueType) const {
    // The short names, for use without a division. Unlike LongLeagueName, a number outside the
    // enum gives the visible text "NONE".
    switch (leagueType) {
        case LeagueType::Steel: return PvpRevampLocalization::Steel();
        case LeagueType::Copper: return PvpRevampLocalization::Copper();
        case LeagueType::Silver: return PvpRevampLocalization::Silver();
        case LeagueType::Gold: return PvpRevampLocalization::Gold();
        case LeagueType::Platinum: return PvpRevampLocalization::Platinum();
        case LeagueType::Master: return PvpRevampLocalization::Master();
        case LeagueType::GrandMaster: return PvpRevampLocalization::GrandMaster();
    }
    return "NONE";
}

std::string LeagueLocalization::GetLeagueAndDivisionName(const PlayerLeague& playerLeague) const {
    const std::string league = LongLeagueName(playerLeague.League);
    // Empty only for LeagueDivisionType::NONE. A number outside the enum comes back as "NONE",
    // which counts as a division and is joined to the league.
    const std::string division = GetDivisionDescription(playerLeague.Division);
    // With no division the join would only add the blank that the trim takes off again.
    if (division.empty()) return TrimEnd(league);
    // "{0} {1}" joins them; labels draw left to right, so the join is the language's own "TextWithValue" text, which
    // Arabic turns round to be read from the right as the league, then the division. Only the end is trimmed: a
    // division without a league keeps the blank before it.
    return TrimEnd(localization::Localization::Format("TextWithValue", league, division));
}

std::string LeagueLocalization::GetDivisionDescription(LeagueDivisionType divisionType) const {
    switch (divisionType) {
        // The empty text is what makes GetLeagueAndDivisionName leave out the join, so a league
        // without divisions is shown by its name alone.
        case LeagueDivisionType::NONE: return {};
        case LeagueDivisionType::ONE: return PvpRevampLocalization::DivisionOne();
        case LeagueDivisionType::TWO: return PvpRevampLocalization::DivisionTwo();
        case LeagueDivisionType::THREE: return PvpRevampLocalization::DivisionThree();
        case LeagueDivisionType::FOUR: return PvpRevampLocalization::DivisionFour();
        case LeagueDivisionType::FIVE: return PvpRevampLocalization::DivisionFive();
    }
    return "NONE";
}

}  // namespace karvex::pvp
