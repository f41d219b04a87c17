#include "game/bundles/bundle_names.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/format.h"

#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"

namespace karvex::bundles::BundleNames {

std::string Weapon(std::string_view weaponName) {
    return fmt::format("Weapon{}", weaponName);
}

std::string WeaponTexture(std::string_view weaponName) {
    return fmt::format("WeaponTexturesPersp{}", weaponName);
}

std::string WeaponStandardizedTexture(std::string_view weaponName) {
    return fmt::format("WeaponTexturesFlat{}", weaponName);
}

std::string Scenery(std::string_view sceneName) {
    return fmt::format("Scenery{}", sceneName);
}

std::string DetachedScenes(std::string_view missionScene) {
    return fmt::format("DetachedScenes{}", missionScene);
}

std::string TournamentScenes(std::string_view sceneryScene) {
    return fmt::format("Tournament{}Scenes", sceneryScene);
}

std::string TimeLimitedScenes(std::string_view eventDataName) {
    return fmt::format("{}Scenes", eventDataName);
}

std::string TimeLimitedPictures(std::string_view eventDataName) {
    return fmt::format("{}Pictures", eventDataName);
}

std::string RegionPictures(std::string_view regionName) {
    return fmt::format("RegionPictures{}", regionName);
}

std::string ImageLockedTexture(std::string_view imageName) {
    return fmt::format("RegionImageLocked_{}", imageName);
}

std::string AchievementBadge(std::string_view name) {
    return Format("Achievement_{0}", std::string(name));
}

std::string AudioClipsBundle(std::string_view name) {
    return fmt::format("AudioClipsBundle_{}", name);
}

std::string FontBundle(std::string_view fontName) {
    return fmt::format("FontBundle_{}", fontName);
}

std::string PopupBundle(std::string_view popupName) {
    return fmt::format("{}PopupBundle", popupName);
}

std::string WeaponVariant(std::string_view weaponName, bool high) {
    return fmt::format("WeaponVariant{}.{}", weaponName, high ? "high" : "low");
}

std::string RegionHomeBackground(int tier) {
    return fmt::format("RegionPicturesCity{}", tier);
}

std::string SharedScene(std::string_view missionScene, std::string_view sceneryScene) {
    return fmt::format("SharedScene{}Scenery{}", missionScene, sceneryScene);
}

Names SharedScenes(const campaign::LevelData& level, std::string_view sceneryScene) {
    Names names;
    for (const auto* mission : level.GetMissionInfos()) names.push_back(SharedScene(mission->sceneName, sceneryScene));
    return names;
}

Names SceneryContent(std::string_view sceneName) {
    if (sceneName.empty()) return {};
    return {Scenery(sceneName), fmt::format("SceneryScenes{}", sceneName),
            fmt::format("SceneryCommonScenes{}", sceneName)};
}

Names RegionContent(std::string_view regionName) {
    return {RegionPictures(regionName), fmt::format("RegionScenes{}", regionName)};
}

Names Region(const campaign::RegionData& region) {
    const std::string sceneName = region.SceneName();
    Names names = SceneryContent(sceneName);
    if (const auto repetition = region.MainRepetitionLevelData()) {
        std::ranges::copy(SharedScenes(*repetition, sceneName), std::back_inserter(names));
    }
    std::ranges::copy(RegionContent(region.Name()), std::back_inserter(names));
    return names;
}

Names HomeScreen() {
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
    return {"EventsHubUI",         "event-slot-image-data", "CrowGearEventHubThumbnail",
            "event-marksman",      "event-halloween",       "event-winter",
            "event-squad",         "event-zivazaru",        "event-headhunters",
            "SquadWarsLiveEventUI"};
}

}  // namespace karvex::bundles::BundleNames
