#include "game/liveevents/live_events_localization.h"

#include "engine/text/markup.h"
#include "framework/localization/localization.h"

namespace karvex::liveevents {
namespace {

using localization::Localization;

}  // namespace

std::string LiveEventsLocalization::Get(std::string_view eventLocalizationKey, std::string_view key) {
    std::string composed = "LiveEvent";
    composed += eventLocalizationKey;
    composed += key;
    std::string text = Localization::Get(composed);
    if (text != composed) return text;
    composed = "LiveEvent";
    composed += key;
    text = Localization::Get(composed);
    if (text != composed) return text;
    return Localization::Get(key);
}

std::string LiveEventsLocalization::LocalizePlayEligibility(std::string_view eventLocalizationKey,
                                                            LiveEventPlayEligibility playEligibility) {
    return Get(eventLocalizationKey, EnumName(playEligibility));
}

std::string LiveEventsLocalization::LocalizeWeaponCategory(weapons::Category category) {
    switch (category) {
        case weapons::Category::DeziveRifle: return Localization::Get("WeaponCategoryDezive");
        case weapons::Category::AssaultRifle: return Localization::Get("WeaponCategoryAssault");
        case weapons::Category::Shotgun: return Localization::Get("WeaponCategoryShotgun");
        case weapons::Category::Pistol: return Localization::Get("WeaponCategoryPistol");
        default: return Localization::Get("WeaponNameSingular");
    }
}

std::string LiveEventsLocalization::LocalizeGameModes(LiveEventGameMode gameMode) {
    switch (gameMode) {
        case LiveEventGameMode::Arena: return Localization::Get("ArenaTitle");
        case LiveEventGameMode::Halloween: return StripMarkup(Localization::Get("LiveEventHalloweenTitle"));
        case LiveEventGameMode::Xmas: return StripMarkup(Localization::Get("LiveEventChristmasTitle"));
        case LiveEventGameMode::ZivazAru: return Localization::Get("TournamentTitle");
        default: return Localization::Get("MissionsButton");
    }
}

}  // namespace karvex::liveevents
