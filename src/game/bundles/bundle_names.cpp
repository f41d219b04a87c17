/*
 * Builds bundle names by putting a content name into a fixed pattern, and gives fixed lists of
 * names for whole screens. Nothing here keeps state or checks that a bundle of the name exists.
 * The names are matched as text with those of the packed bundles, so a changed pattern needs
 * bundles packed under the new name.
 */
#include "game/bundles/bundle_names.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/format.h"

#include "game/campaign/model/level_data.h"

namespace karvex::bundles::BundleNames {

std::string Weapon(std::string_view weaponName) {
    return fmt::format("Weapon{0}", weaponName);
}

std::string WeaponTexture(std::string_view weaponName) {
    return fmt::format("WeaponTexturesPersp{0}", weaponName);
}

std::string WeaponStandardizedTexture(std::string_view weaponName) {
    return fmt::format("WeaponTexturesFlat{0}", weaponName);
}

std::string Scenery(std::string_view sceneName) {
    return fmt::format("Scenery{0}", sceneName);
}

std::string DetachedScenes(std::string_view missionScene) {
    return fmt::format("DetachedScenes{0}", missionScene);
}

std::string TournamentScenes(std::string_view sceneryScene) {
    return fmt::format("Tournament{0}Scenes", sceneryScene);
}

std::string TimeLimitedScenes(std::string_view eventDataName) {
    // The event's name comes first and nothing else marks the result as an event's: data named
    // "Pvp" would give "PvpScenes", the name that the `PvpScenes` constant already holds.
    return fmt::format("{0}Scenes", eventDataName);
}

std::string TimeLimitedPictures(std::string_view eventDataName) {
    return fmt::format("{0}Pictures", eventDataName);
}

std::string RegionPictures(std::string_view regionName) {
    return fmt::format("RegionPictures{0}", regionName);
}

std::string ImageLockedTexture(std::string_view imageName) {
    return fmt::format("RegionImageLocked_{0}", imageName);
}

std::string AchievementBadge(std::string_view name) {
    return Format("Achievement_{0}", std::string(name));
}

std::string AudioClipsBundle(std::string_view name) {
    return fmt::format("AudioClipsBundle_{0}", name);
}

std::string FontBundle(std::string_view fontName) {
    return fmt::format("FontBundle_{0}", fontName);
}

std::string PopupBundle(std::string_view popupName) {
    return fmt::format("{0}PopupBundle", popupName);
}

std::string WeaponVariant(std::string_view weaponName, bool high) {
    // The quality follows a dot: "Viper" gives "WeaponVariantViper.high" or
    // "WeaponVariantViper.low".
    return fmt::format("WeaponVariant{0}.{1}", weaponName, high ? "high" : "low");
}

std::string RegionHomeBackground(int tier) {
    // Shares its prefix with `RegionPictures`: tier 3 gives "RegionPicturesCity3", as a region
    // named "City3" would there, so no region may be named that way.
    return fmt::format("RegionPicturesCity{0}", tier);
}

std::string SharedScene(std::string_view missionScene, std::string_view sceneryScene) {
    // Both parameters have the same type, so the compiler does not notice a swap: "Heist" and
    // "Dock" give "SharedSceneHeistSceneryDock", and the other order names a different bundle.
    return fmt::format("SharedScene{0}Scenery{1}", missionScene, sceneryScene);
}

Names SharedScenes(const campaign::LevelData& level, std::string_view sceneryScene) {
    Names names;
    // Keeps the order of the missions and drops no duplicates: two missions that play in one scene
    // give the same name twice.
    for (const auto* mission : level.GetMissionInfos())
        names.push_back(SharedScene(mission->SceneName(), sceneryScene));
    return names;
}

Names SceneryContent(std::string_view sceneName) {
    // Without this check an empty name would yield the bare prefixes "Scenery", "SceneryScenes"
    // and "SceneryCommonScenes" as if they were bundles.
    if (sceneName.empty()) return {};
    return {Scenery(sceneName), fmt::format("SceneryScenes{0}", sceneName),
            fmt::format("SceneryCommonScenes{0}", sceneName)};
}

Names RegionContent(std::string_view regionName) {
    return {RegionPictures(regionName), fmt::format("RegionScenes{0}", regionName)};
}

Names HomeScreen() {
    // The picture entries cannot be made by adding a suffix to the slots: "packs-slot" stands
    // beside "pack-slot-images".
    return {"homescreen-containers",
            "homescreen-backgrounds",
            "character-preview-slot",
            "campaign-slot",
            "events-slot",
            "hit-list-slot",
            "squad-wars-slot",
            "pvp-slot",
            "pvp-slot-images",
            "daily-deal-slot",
            "shooting-range-slot",
            "piggybank-slot",
            "piggybank-slot-images",
            "zaru-slot",
            "special-offer-slot",
            "packs-slot",
            "pack-slot-images",
            "daily-deal-slot-images",
            "subscription-slot",
            "daily-bonus-slot",
            "hamburger-menu-containers",
            "config-button-slot",
            "inbox-button-slot",
            "invite-friend-button-slot",
            "events-hub-slot"};
}

Names HitList() {
    return {"hit-list-remote", "battle-pass-screen", "hit-list-pass-card"};
}

Names LiveEvents() {
    // Listed by hand, unlike the names that `TimeLimitedPictures` derives from an event's data, so
    // another event's bundle joins only by being added here.
    return {"EventsHubUI",         "event-slot-image-data", "CrowGearEventHubThumbnail",
            "event-marksman",      "event-halloween",       "event-winter",
            "event-squad",         "event-zivazaru",        "event-headhunters",
            "SquadWarsLiveEventUI"};
}

}  // namespace karvex::bundles::BundleNames
