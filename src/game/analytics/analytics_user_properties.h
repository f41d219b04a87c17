/*
 * Keeps the spelling of the user property keys in one place for the code that sets them. Keys
 * known in advance are compile-time strings, while those that depend on a gear slot or a currency
 * are built by functions that return a new string. Only the text is sent: renaming a constant
 * changes nothing in the reports, but editing its text starts a different property.
 * DailyStatisticsService, for one, uses both kinds side by side in a single set of properties.
 */
#pragma once

#include <string>
#include <string_view>

namespace karvex::analytics {

/// The keys of the user properties, which travel with every event sent after they are set.
struct AnalyticsUserProperties {
    static constexpr const char* AbTests = "ab_tests";
    static constexpr const char* AbTestsServer = "ab_tests_server";
    static constexpr const char* BanStatus = "ban_status";
    static constexpr const char* ClanId = "clan_id";
    static constexpr const char* ClanName = "clan_name";
    static constexpr const char* ClanRank = "clan_rank";
    static constexpr const char* CurrentCity = "current_city";
    // Counts days on which the game was in use, not days since installation: a gap of a week adds
    // one.
    static constexpr const char* DaysPlayed = "days_played";
    // Carries -1 for a player without a purchase, so it can't be averaged as it stands.
    static constexpr const char* DaysSinceLastPurchase = "days_since_last_purchase";
    // A number of days with purchases, not an amount of money.
    static constexpr const char* DaysSpent = "days_spent";
    static constexpr const char* EquippedGearRating = "equipped_gear.rating";
    static constexpr const char* EquippedGears = "equipped_gears";
    static constexpr const char* EquippedWeaponName = "equipped_weapon.name";
    static constexpr const char* EquippedWeaponDamage = "equipped_weapon.damage";
    static constexpr const char* GearInventory = "gear_inventory";
    // The text differs from the constant's name: reports have to look for login_social.
    static constexpr const char* LoginEmail = "login_social";
    static constexpr const char* LoginFacebook = "login_facebook";
    static constexpr const char* MaxGearTier = "max_gear_tier";
    static constexpr const char* MaxWeaponTier = "max_weapon_tier";
    static constexpr const char* PlayerName = "player_name";
    static constexpr const char* PlayerXp = "player_xp";
    static constexpr const char* PlayerLevel = "player_level";
    static constexpr const char* PlayerTrophies = "pvp_trophies";
    static constexpr const char* PlayerHighestTrophies = "pvp_highest_trophies";
    static constexpr const char* PlayerMu = "pvp_player_mu";
    static constexpr const char* PlayerSigma = "pvp_player_sigma";
    static constexpr const char* PvpPatent = "pvp_patent";
    static constexpr const char* PvpLeague = "pvp_league";
    static constexpr const char* PvpHighestLeague = "pvp_highest_league";
    static constexpr const char* PvpWins = "pvp_wins";
    static constexpr const char* PvpKills = "pvp_kills";
    static constexpr const char* PvpDeaths = "pvp_deaths";
    static constexpr const char* PvpLegacyTrophies = "pvp_legacy_trophies";
    static constexpr const char* PvpK2dRatio = "pvp_k2d_ratio";
    static constexpr const char* SettingsAudioOn = "settings.audio_on";
    static constexpr const char* SettingsBloodOn = "settings.blood_on";
    static constexpr const char* SettingsControlType = "settings.control_type";
    static constexpr const char* SettingsInvertYAxis = "settings.invert_y_axis";
    static constexpr const char* SettingsMusicOn = "settings.music_on";
    static constexpr const char* SubscriberStatus = "subscriber_status";
    // Unlike the other keys, this one is not in lower case with underscores.
    static constexpr const char* UserId = "UserId";
    static constexpr const char* WeaponInventory = "weapon_inventory";
    static constexpr const char* ConsumablesInventory = "consumables_inventory";
    static constexpr const char* SpecialBulletsInventory = "bullets_inventory";
    static constexpr const char* AccountCreationDate = "account_creation_date";

    // For a slot "head" the key is equipped_gear.slot.head; the extra part keeps slots apart from
    // equipped_gear.rating.
    static std::string EquippedGearSlotName(std::string_view slot);
    static std::string CurrencyBalance(std::string_view currency);
    // The highest balance of one day, set together with the lowest once that day is over.
    static std::string CurrencyBalanceDailyMax(std::string_view currency);
    static std::string CurrencyBalanceDailyMin(std::string_view currency);
};

}  // namespace karvex::analytics
