#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/gradient.h"
#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/store/currency.h"

namespace karvex::pvp {

/// The small league badges and the division numerals, by the theme's sprite names.
class LeagueSpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "LeagueSpriteTable";

    struct LeagueSpritePair {
        LeagueType League = LeagueType::Steel;
        std::string LeagueSprite;

        void Describe(Fields& fields);
    };
    struct DivisionSpritePair {
        LeagueDivisionType Division = LeagueDivisionType::NONE;
        std::string DivisionSprite;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The first row's; empty when no row has the league.
    std::string_view GetLeagueSprite(LeagueType leagueType) const;
    std::string_view GetDivisionSprite(LeagueDivisionType divisionType) const;

    std::vector<LeagueSpritePair> leagueSpritePairs;
    std::vector<DivisionSpritePair> divisionSpritePairs;
};

/// The squads' emblems.
class ClanSpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "ClanSpriteTable";

    struct ClanSpritePair {
        clans::ClanEmblem ClanEmblem = clans::ClanEmblem::None;
        std::string ClanSprite;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    std::string_view GetClanSprite(clans::ClanEmblem clanEmblem) const;

    std::vector<ClanSpritePair> clanSpritePairs;
};

/// The medals of the ranking's first positions, position 1 first; the last serves every position beyond.
class RankingSpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "RankingSpriteTable";

    void Describe(Fields& fields) override;
    /// Throws MissingReferenceError for a position below 1, OutOfRangeError for a table without medals.
    std::string_view GetRankingMedalSprite(int position) const;

    std::vector<std::string> rankingMedalSprites;
};

/// The small league badges and division numerals as the hub's views ask for them.
class ILeagueSpriteProvider {
public:
    virtual ~ILeagueSpriteProvider() = default;
    /// None when there is none for the league.
    virtual const std::optional<Sprite>& GetLeagueSprite(LeagueType leagueType) const = 0;
    /// None for NONE, and for a division without a numeral.
    virtual const std::optional<Sprite>& GetDivisionSprite(LeagueDivisionType divisionType) const = 0;
};

/// The providers answer from sprites made once, so that a look-up allocates nothing.
class LeagueSpriteProvider final : public ILeagueSpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<LeagueSpriteTable> LoadAsset(std::string_view assetName) const;
    /// None when the table has none for the league.
    const std::optional<Sprite>& GetLeagueSprite(LeagueType leagueType) const override;
    /// None for NONE, and for a division the table lacks.
    const std::optional<Sprite>& GetDivisionSprite(LeagueDivisionType divisionType) const override;

private:
    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const LeagueSpriteTable* Table() const;

    mutable Ref<LeagueSpriteTable> _cachedReference;
    /// By the enumerations' values.
    mutable std::vector<std::optional<Sprite>> _leagues;
    mutable std::vector<std::optional<Sprite>> _divisions;
};

/// The large league pictures of the promotion and league popups, with the colours of their clouds and rays.
class LeagueBigSpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "LeagueBigSpriteTable";

    struct LeagueSpritePair {
        LeagueType League = LeagueType::Steel;
        std::string LeagueSprite;
        Gradient CloudColor;
        Gradient RayColor;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The first row's; empty, or no gradient, when no row has the league.
    std::string_view GetLeagueSprite(LeagueType leagueType) const;
    const Gradient* GetCloudGradient(LeagueType leagueType) const;
    const Gradient* GetRayGradient(LeagueType leagueType) const;

    std::vector<LeagueSpritePair> leagueSpritePairs;
};

/// The large league pictures and their clouds' and rays' colours.
class ILeagueBigSpriteProvider {
public:
    virtual ~ILeagueBigSpriteProvider() = default;
    virtual const std::optional<Sprite>& GetLeagueSprite(LeagueType leagueType) const = 0;
    virtual const Gradient& GetCloudGradient(LeagueType leagueType) const = 0;
    virtual const Gradient& GetRayGradient(LeagueType leagueType) const = 0;
};

class LeagueBigSpriteProvider final : public ILeagueBigSpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<LeagueBigSpriteTable> LoadAsset(std::string_view assetName) const;
    const std::optional<Sprite>& GetLeagueSprite(LeagueType leagueType) const override;
    /// An even white for a league the table lacks: the promotion popup tints its clouds and rays from these at
    /// once, and a league missing from the designers' table would otherwise leave it nothing to tint with.
    const Gradient& GetCloudGradient(LeagueType leagueType) const override;
    const Gradient& GetRayGradient(LeagueType leagueType) const override;

private:
    const LeagueBigSpriteTable::LeagueSpritePair* Find(LeagueType leagueType) const;

    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const LeagueBigSpriteTable* Table() const;

    mutable Ref<LeagueBigSpriteTable> _cachedReference;
    mutable std::vector<std::optional<Sprite>> _sprites;
};

/// The kinds of a currency's picture. Declared beside the currency table rather than nested in it as `SpriteType`: its
/// rows' field of that name would hide the type inside the table.
KARVEX_ENUM(CurrencySpriteType, Regular, GrayScale, IconRegular, IconGrayScale);

/// The big pictures and the icons of the features that trophies unlock.
class FeatureSpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "FeatureSpriteTable";

    struct FeatureSpritePair {
        UnlockableFeature::FeatureType Feature = UnlockableFeature::FeatureType::Squad;
        std::string FeatureBigSprite;
        std::string FeatureIconSprite;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    std::string_view GetBigSprite(UnlockableFeature::FeatureType featureType) const;
    std::string_view GetIconSprite(UnlockableFeature::FeatureType featureType) const;

    std::vector<FeatureSpritePair> featureSpritePairs;
};

/// The pictures of the features that trophies unlock.
class IFeatureSpriteProvider {
public:
    virtual ~IFeatureSpriteProvider() = default;
    virtual const std::optional<Sprite>& GetFeatureBigSprite(UnlockableFeature::FeatureType featureType) const = 0;
    virtual const std::optional<Sprite>& GetFeatureIconSprite(UnlockableFeature::FeatureType featureType) const = 0;
};

class FeatureSpriteProvider final : public IFeatureSpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<FeatureSpriteTable> LoadAsset(std::string_view assetName) const;
    const std::optional<Sprite>& GetFeatureBigSprite(UnlockableFeature::FeatureType featureType) const override;
    const std::optional<Sprite>& GetFeatureIconSprite(UnlockableFeature::FeatureType featureType) const override;

private:
    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const FeatureSpriteTable* Table() const;

    mutable Ref<FeatureSpriteTable> _cachedReference;
    /// By the table's rows.
    mutable std::vector<std::optional<Sprite>> _big;
    mutable std::vector<std::optional<Sprite>> _icons;
};

/// The currencies' pictures and icons, in colour and in grey.
class CurrencySpriteTable : public Asset {
public:
    static constexpr std::string_view AssetName = "CurrencySpriteTable";

    struct CurrencySpritePair {
        store::CurrencyType Currency = store::CurrencyType::SoftCurrency;
        CurrencySpriteType SpriteType = CurrencySpriteType::Regular;
        std::string CurrencySprite;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// A row matches only when both the currency and the kind of sprite do.
    std::string_view GetSprite(store::CurrencyType currencyType, CurrencySpriteType spriteType) const;

    std::vector<CurrencySpritePair> currencySpritePairs;
};

/// The currencies' pictures and icons, in colour and in grey.
class ICurrencySpriteProvider {
public:
    virtual ~ICurrencySpriteProvider() = default;
    virtual const std::optional<Sprite>& GetCurrencySprite(store::CurrencyType currencyType,
                                                           CurrencySpriteType spriteType) const = 0;
};

class CurrencySpriteProvider final : public ICurrencySpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<CurrencySpriteTable> LoadAsset(std::string_view assetName) const;
    /// A row matches only when both the currency and the kind of sprite do.
    const std::optional<Sprite>& GetCurrencySprite(store::CurrencyType currencyType,
                                                   CurrencySpriteType spriteType) const override;

private:
    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const CurrencySpriteTable* Table() const;

    mutable Ref<CurrencySpriteTable> _cachedReference;
    mutable std::vector<std::optional<Sprite>> _sprites;
};

/// The medals of the ranking's positions.
class IRankingSpriteProvider {
public:
    virtual ~IRankingSpriteProvider() = default;
    /// The medal of a position from 1; a position below 1 has none and is an error.
    virtual const std::optional<Sprite>& GetRankingMedalSprite(int position) const = 0;
};

class RankingSpriteProvider final : public IRankingSpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<RankingSpriteTable> LoadAsset(std::string_view assetName) const;
    /// The medal of a position from 1; throws MissingReferenceError for a position below 1.
    const std::optional<Sprite>& GetRankingMedalSprite(int position) const override;

private:
    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const RankingSpriteTable* Table() const;

    mutable Ref<RankingSpriteTable> _cachedReference;
    mutable std::vector<std::optional<Sprite>> _medals;
};

/// The squads' emblems.
class IClanSpriteProvider {
public:
    virtual ~IClanSpriteProvider() = default;
    virtual const std::optional<Sprite>& GetClanSprite(clans::ClanEmblem clanEmblem) const = 0;
};

class ClanSpriteProvider final : public IClanSpriteProvider {
public:
    /// Another asset of "Tables", loaded without being kept.
    Ref<ClanSpriteTable> LoadAsset(std::string_view assetName) const;
    /// None for `None` and for an emblem the table lacks.
    const std::optional<Sprite>& GetClanSprite(clans::ClanEmblem clanEmblem) const override;

private:
    /// The table, loaded at the first look-up and kept while the engine keeps it.
    const ClanSpriteTable* Table() const;

    mutable Ref<ClanSpriteTable> _cachedReference;
    /// By the emblem's value.
    mutable std::vector<std::optional<Sprite>> _emblems;
};

/// The names of leagues and divisions, looked up anew at each call.
class ILeagueLocalization {
public:
    virtual ~ILeagueLocalization() = default;
    /// The short name; "NONE" outside the leagues.
    virtual std::string GetLeagueName(LeagueType leagueType) const = 0;
    /// "" for no division, the numeral's text for divisions 1 to 5, else "NONE".
    virtual std::string GetDivisionDescription(LeagueDivisionType divisionType) const = 0;
    /// "Gold II", "Master".
    virtual std::string GetLeagueAndDivisionName(const PlayerLeague& playerLeague) const = 0;
};

class LeagueLocalization final : public ILeagueLocalization {
public:
    std::string GetLeagueName(LeagueType leagueType) const override;
    std::string GetDivisionDescription(LeagueDivisionType divisionType) const override;
    std::string GetLeagueAndDivisionName(const PlayerLeague& playerLeague) const override;
};

}  // namespace karvex::pvp
