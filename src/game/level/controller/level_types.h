#pragma once

// The types that the level controller holds or answers with.

namespace karvex {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace karvex

namespace karvex::campaign {
class DailyMissionWeaponPopup;
class LevelData;
class RegionData;
enum class LevelType;
}  // namespace karvex::campaign

namespace karvex::core {
class SimpleSceneObjectPool;
class AudioClipInfo;
}  // namespace karvex::core

namespace karvex::economy {
class BuyEnergy;
class LevelUp;
struct RewardInfo;
}  // namespace karvex::economy

namespace karvex::level {
class Briefing;
class GameUiControl;
class ISinglePlayerGameplayDataTracker;
class GoalUIFeedback;
class HUD;
class ILevelControllerAnalyticsTracker;
class LostMission;
class OlympicLights;
class Paused;
class TournamentEndScreen;
class LimitedTimeEventEndScreen;
class WinChooser;
struct Event;
}  // namespace karvex::level

namespace karvex::menus {
class ButtonDialogPopup;
enum class MenusScreen;
}  // namespace karvex::menus

namespace karvex::metagame {
struct LevelRewards;
}

namespace karvex::shooting {
class CharacterFocus;
class CharacterShooter;
class Hitable;
class KillCam;
struct HitInfo;
}  // namespace karvex::shooting

namespace karvex::store {
class OneTimeOfferPopup;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::world {
class LinkedWaypoint;
class Person;
class RunawayPoint;
}  // namespace karvex::world
