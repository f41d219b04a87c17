#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Texture;
}

namespace karvex::clans {

/// The emblems a clan can choose; `None` for a clan without one.
KARVEX_ENUM(ClanEmblem, None, Emblem1, Emblem2, Emblem3, Emblem4, Emblem5, Emblem6, Emblem7, Emblem8, Emblem9, Emblem10,
            Emblem11, Emblem12, Emblem13, Emblem14, Emblem15, Emblem16, Emblem17, Emblem18, Emblem19, Emblem20,
            Emblem21, Emblem22, Emblem23, Emblem24, Emblem25, Emblem26, Emblem27, Emblem28, Emblem29, Emblem30,
            Emblem31, Emblem32, Emblem33, Emblem34, Emblem35, Emblem36, Emblem37, Emblem38, Emblem39, Emblem40,
            Emblem41, Emblem42, Emblem43, Emblem44);

/// A country, with its flag's picture: one asset per country ("clans/flags/" and its code), which the PvP manager
/// lists. Its read-outs give it as players see it: in the China-compliant edition every flag reads as China's, but for
/// its code.
class FlagData : public Asset {
public:
    KARVEX_ENUM(Continent, Europe, AfricaMiddleEastAndIndia, LatinAmericaAndTheCaribbean, AsiaPacific,
                UnitedStatesCanadaAndPuertoRico, Other);

    void Describe(Fields& fields) override;

    /// A fixed text for each continent; empty for a value outside them.
    static std::string ContinentName(Continent continent);

    /// China's localized name in the China-compliant edition; else the flag's own.
    std::string CountryName() const;
    /// Upper case; never overridden.
    const std::string& Code() const { return _countryCode; }
    Continent FlagContinent() const;
    /// China's flag in the China-compliant edition; else this flag.
    const FlagData& ChinaFlagDataOverrider() const;
    /// The picture at the sprite path of `ChinaFlagDataOverrider`; none when there is none.
    karvex::Sprite Sprite() const;
    /// The picture's texture; none without a picture.
    Ref<karvex::Texture> Texture() const;

    /// The flag of a code that no asset names, made while the game runs (see `GameCountries`).
    void SetCountry(std::string countryName, std::string countryCode, Continent continent);

private:
    std::string _countryName;
    std::string _countryCode;
    Continent _continent = Continent::Other;
    std::string _spritePath;
};

/// Helpers over lists of flags.
struct FlagDataExtensions {
    /// The flags of a continent, in order; the China-compliant edition judges each by China's continent. Collected at
    /// once rather than followed lazily: a caller may pass a list that its own getter returns, which a lazy view would
    /// outlive.
    static std::vector<Ref<FlagData>> OfContinent(const std::vector<Ref<FlagData>>& items,
                                                  FlagData::Continent continent);
    /// The first flag whose code equals the given one in upper case; null when none does.
    static Ref<FlagData> Get(const std::vector<Ref<FlagData>>& items, const std::string& countryCode);
};

/// A country of the squad form's picker.
struct FlagInfo {
    std::string CountryName;
    std::string CountryCode;
    karvex::Sprite CountryIcon;

    FlagInfo() = default;
    explicit FlagInfo(const FlagData& flag)
        : CountryName(flag.CountryName()), CountryCode(flag.Code()), CountryIcon(flag.Sprite()) {}
};

/// The names by which earlier versions of the game stored a player's country, each with the flag it stands for:
/// "clans/LegacyCountriesToFlag". The two lists run side by side.
class LegacyCountriesToFlag : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Sets each legacy name's flag in the table, in list order, replacing an entry of the same key.
    void FillDictionary(std::map<std::string, Ref<FlagData>>& flags) const;
    int LegacyCountryNamesCount() const { return static_cast<int>(_legacyCountryNames.size()); }

private:
    std::vector<std::string> _legacyCountryNames;
    std::vector<Ref<FlagData>> _matchingFlagDatas;
};

/// The countries of the squad forms and the flags of players and squads, through the PvP manager's list.
struct GameCountries {
    /// The PvP manager's flag of a code or legacy country name, its default flag for anything else; null without the
    /// manager.
    static Ref<FlagData> GetFlagByCountryCode(const std::string& countryCode);
    /// Every country, the local player's first. The list's one read-out: the PvP manager builds it at each call, as the
    /// player may change country during the run, so no kept `CountryFlags` list stands beside it.
    static std::vector<FlagInfo> GetCountries();
    /// All countries for an empty text; else those whose names hold the text, ignoring case, or all when none does.
    static std::vector<FlagInfo> SearchCountries(const std::string& countryName);
    static std::optional<FlagInfo> SearchCountryByCountryCode(const std::string& countryCode);
    /// A known country of exactly that name.
    static bool IsValidCountry(const std::optional<FlagInfo>& country);
    /// Looked up in the list at each call, as the list itself is built at each call.
    static std::optional<FlagInfo> China();
};

}  // namespace karvex::clans
