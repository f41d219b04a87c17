#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvex::campaign {
class LevelData;
class RegionData;
}  // namespace karvex::campaign

/// The rules that give each piece of content the names of its bundles. The game and the packing tool share them.
namespace karvex::bundles::BundleNames {

using Names = std::vector<std::string>;

inline constexpr const char* Leagues = "LeagueBadgesBundle";
inline constexpr const char* Mods = "ModsBundle";
inline constexpr const char* PatternsAndDecals = "PatternsAndDecalsBundle";
inline constexpr const char* PvpScenes = "PvpScenes";
inline constexpr const char* PvpSounds = "weak-reference-sound-pvp";
inline constexpr const char* ScenerySharedScenes = "ScenerySharedScenes";
inline constexpr const char* SpecialBullets = "SpecialBulletsBundle";
/// The store's pictures of shard and ticket packs.
inline constexpr const char* ShardsPictures = "ShardsAndTickets_ShardsBundle";
inline constexpr const char* TicketsPictures = "ShardsAndTickets_TicketsBundle";

std::string Weapon(std::string_view weaponName);
std::string WeaponVariant(std::string_view weaponName, bool high);
std::string WeaponTexture(std::string_view weaponName);
std::string WeaponStandardizedTexture(std::string_view weaponName);

std::string Scenery(std::string_view sceneName);
/// That one, then the scenery's scenes and its common scenes; none for an empty name.
Names SceneryContent(std::string_view sceneName);
std::string SharedScene(std::string_view missionScene, std::string_view sceneryScene);
/// One for each mission that the level may play.
Names SharedScenes(const campaign::LevelData& level, std::string_view sceneryScene);
std::string DetachedScenes(std::string_view missionScene);
std::string TournamentScenes(std::string_view sceneryScene);
std::string TimeLimitedScenes(std::string_view eventDataName);
/// A time-limited event's pin, mission and banner pictures.
std::string TimeLimitedPictures(std::string_view eventDataName);

std::string RegionPictures(std::string_view regionName);
/// What only that region uses.
Names RegionContent(std::string_view regionName);
std::string RegionHomeBackground(int tier);
std::string ImageLockedTexture(std::string_view imageName);

std::string AchievementBadge(std::string_view name);
std::string AudioClipsBundle(std::string_view name);
std::string FontBundle(std::string_view fontName);
std::string PopupBundle(std::string_view popupName);

/// The home screen's containers, backgrounds and the bundle of each card, named like its slot.
Names HomeScreen();
/// The hit list's window, toasts, home card and mission icons, and the battle pass's screen and card.
Names HitList();
/// The events hub, the events card's pictures, the special gear thumbnails and the pictures of the served events.
Names LiveEvents();

}  // namespace karvex::bundles::BundleNames
