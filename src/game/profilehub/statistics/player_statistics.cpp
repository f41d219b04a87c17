/*
 * Counts the local player's kills and fatal headshots for each pair of level and weapon, and saves
 * and loads those counts. When a level controller is created, the statistics build a wrapper
 * around an arena source and a level source, which turn the controller's signals into one plain
 * event. That event raises the totals of the current pair and a counter for the current run, from
 * which the best run is taken. When the controller is about to go, the statistics and the sources
 * unsubscribe. Saving flattens the entries into numbered keys, and loading rebuilds them from the
 * stored count.
 */
#include "game/profilehub/statistics/player_statistics.h"

#include <algorithm>
#include <string>

#include "framework/core/save/save_value.h"
#include "framework/core/services/service_locator.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/hit_list_service.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_player.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

namespace {

// The key of a counted kill or headshot: the level being played and the weapon selected at that moment. Either part
// is empty when there is none to name (a match run without level data, a profile with no weapon selected), so that the
// kill still counts.
MissionWeaponId CurrentKey() {
    MissionWeaponId key;
    if (const Ref<campaign::LevelData> level = App::CurrentLevel()) key.MissionId = level->UniqueId();
    if (const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon()) key.WeaponId = weapon->UniqueId();
    return key;
}

bool CountsThisLevel() {
    // Asked once, when a level's controller is created: a tutorial completed during a level starts
    // the counting with the next one.
    return App::Tutorial().IsCompleted();
}

// "DataCount" and the keys of each entry: MissionId0, WeaponId0, Kills0...
template <class Tag, class Data, class Fill>
core::SaveValue SaveEntries(const OrderedMap<MissionWeaponId, Data>& entries, Fill fill) {
    // Two entries give a DataCount of 2 and keys that end in 0 and 1. LoadEntries counts from 0 up
    // to DataCount, so the numbers must run without a gap. The fill callback adds the counts that
    // differ between kills and headshots, under the same suffix.
    core::SaveObject node;
    node.Set(Tag::DataCount, static_cast<int>(entries.size()));
    int index = 0;
    for (const auto& [key, data] : entries) {
        const std::string suffix = std::to_string(index++);
        node.Set(std::string(EnumName(Tag::MissionId)) + suffix, key.MissionId);
        node.Set(std::string(EnumName(Tag::WeaponId)) + suffix, key.WeaponId);
        fill(node, suffix, data);
    }
    return node;
}

int NumberOrZero(const core::SaveObject& node, const std::string& key) {
    const core::SaveValue& value = node[key];
    return value.IsNumber() ? value.AsInt() : 0;
}

std::string TextOrEmpty(const core::SaveObject& node, const std::string& key) {
    const core::SaveValue& value = node[key];
    return value.IsString() ? value.AsString() : std::string();
}

// False, and the entries stay, when the node is no object with a "DataCount".
template <class Tag, class Data, class Read>
bool LoadEntries(const core::SaveValue& value, OrderedMap<MissionWeaponId, Data>& entries, Read read) {
    if (!value.IsObject() || !value.AsObject().Has(Tag::DataCount)) return false;
    const core::SaveObject& node = value.AsObject();
    // Cleared only after the check above, so a node that cannot be read costs no counts. From here
    // the load replaces rather than merges: a DataCount of 0, or one that is no number, leaves the
    // table empty.
    entries.clear();
    const int count = NumberOrZero(node, std::string(EnumName(Tag::DataCount)));
    for (int i = 0; i < count; ++i) {
        const std::string suffix = std::to_string(i);
        // An id that is no text reads as empty, which is also how CurrentKey marks a missing level
        // or weapon.
        MissionWeaponId key{TextOrEmpty(node, std::string(EnumName(Tag::MissionId)) + suffix),
                            TextOrEmpty(node, std::string(EnumName(Tag::WeaponId)) + suffix)};
        // A pair that a hand-edited file holds twice keeps the later entry's counts.
        Data& data = entries.insert_or_assign(key, Data{}).first->second;
        read(node, suffix, data);
    }
    return true;
}

}  // namespace

LevelEventProvider::LevelEventProvider(level::LevelController* levelController) : _levelController(levelController) {}

// Leaves the destruction signal only. The derived part is already gone at this point, so Release
// cannot be called from here, and each derived destructor has to leave its own signal itself.
LevelEventProvider::~LevelEventProvider() {
    if (_listening) level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
}

// Derived constructors call this after subscribing to their own signal. One that subscribed to
// nothing must not call it, as the flag set here is what leads to Release later.
void LevelEventProvider::ListenForDestruction() {
    _listening = true;
    level::LevelController::LevelControllerWillBeDestroyed().Subscribe(this,
                                                                       &LevelEventProvider::WillDestroyLevelController);
}

void LevelEventProvider::WillDestroyLevelController(level::LevelController& levelController) {
    // Released once: a provider that never subscribed, or already let go, has nothing to remove.
    if (!_listening) return;
    // The flag falls before the rest, so a second call returns early and the destructor does not
    // unsubscribe again.
    _listening = false;
    level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
    Release(levelController);
}

SinglePlayerKillEventProvider::SinglePlayerKillEventProvider(level::LevelController* levelController)
    : LevelEventProvider(levelController) {
    // The controller must not be null here. The arena providers tolerate null, as their cast
    // passes it through and they then return.
    _levelController->TargetEliminated.Subscribe(this, &SinglePlayerKillEventProvider::OnTargetEliminated);
    ListenForDestruction();
}

SinglePlayerKillEventProvider::~SinglePlayerKillEventProvider() {
    // The weak reference is empty once the controller is gone, and then there is no signal left to
    // reach.
    if (_levelController) _levelController->TargetEliminated.UnsubscribeAll(this);
}

void SinglePlayerKillEventProvider::OnTargetEliminated(SceneObject&, int) {
    // The target and the number left are ignored: any elimination that the level reports counts as
    // one kill.
    TargetKilled();
}

void SinglePlayerKillEventProvider::Release(level::LevelController& levelController) {
    levelController.TargetEliminated.UnsubscribeAll(this);
}

SinglePlayerHeadShotProvider::SinglePlayerHeadShotProvider(level::LevelController* levelController)
    : LevelEventProvider(levelController) {
    _levelController->HeadshotScored.Subscribe(this, &SinglePlayerHeadShotProvider::OnHeadShotScored);
    ListenForDestruction();
}

SinglePlayerHeadShotProvider::~SinglePlayerHeadShotProvider() {
    if (_levelController) _levelController->HeadshotScored.UnsubscribeAll(this);
}

void SinglePlayerHeadShotProvider::OnHeadShotScored() {
    // The level's signal carries no arguments, so each headshot it scores is passed on as it
    // comes.
    FatalHeadShot();
}

void SinglePlayerHeadShotProvider::Release(level::LevelController& levelController) {
    levelController.HeadshotScored.UnsubscribeAll(this);
}

namespace {

pvp::ArenaLevelController* AsArena(level::LevelController* levelController) {
    // Gives null for a level that is no arena, and for a null controller. The arena providers use
    // this to tell whether they have anything to listen to.
    return dynamic_cast<pvp::ArenaLevelController*>(levelController);
}

}  // namespace

PvpKillEventProvider::PvpKillEventProvider(level::LevelController* levelController)
    : LevelEventProvider(levelController) {
    pvp::ArenaLevelController* arena = AsArena(levelController);
    // In any other level this provider stays silent: it has subscribed to nothing, and since it
    // never began listening for destruction, Release is not called either.
    if (!arena) return;
    arena->OnArenaPlayerKill.Subscribe(this, &PvpKillEventProvider::ArenaPlayerKill);
    ListenForDestruction();
}

PvpKillEventProvider::~PvpKillEventProvider() {
    // The cast covers both cases with nothing to leave: a controller already gone and a level that
    // is no arena.
    if (pvp::ArenaLevelController* arena = AsArena(_levelController.Get()))
        arena->OnArenaPlayerKill.UnsubscribeAll(this);
}

void PvpKillEventProvider::ArenaPlayerKill(const pvp::IArenaPlayer& shooter, const pvp::IArenaPlayer&, bool) {
    // The arena reports the kills of all its players, so the shooter decides; a kill made by
    // another player, the local one's own death included, is passed over.
    if (shooter.IsLocal()) TargetKilled();
}

void PvpKillEventProvider::Release(level::LevelController& levelController) {
    if (pvp::ArenaLevelController* arena = AsArena(&levelController)) arena->OnArenaPlayerKill.UnsubscribeAll(this);
}

PvpHeadShotProvider::PvpHeadShotProvider(level::LevelController* levelController)
    : LevelEventProvider(levelController) {
    pvp::ArenaLevelController* arena = AsArena(levelController);
    if (!arena) return;
    // The same signal that PvpKillEventProvider listens to, as the arena marks a headshot with a
    // flag on the kill.
    arena->OnArenaPlayerKill.Subscribe(this, &PvpHeadShotProvider::ArenaPlayerKill);
    ListenForDestruction();
}

PvpHeadShotProvider::~PvpHeadShotProvider() {
    if (pvp::ArenaLevelController* arena = AsArena(_levelController.Get()))
        arena->OnArenaPlayerKill.UnsubscribeAll(this);
}

void PvpHeadShotProvider::ArenaPlayerKill(const pvp::IArenaPlayer& shooter, const pvp::IArenaPlayer&, bool isHeadShot) {
    // A local headshot kill therefore raises both events, one from each provider, and counts as
    // one kill and one headshot.
    if (shooter.IsLocal() && isHeadShot) FatalHeadShot();
}

void PvpHeadShotProvider::Release(level::LevelController& levelController) {
    if (pvp::ArenaLevelController* arena = AsArena(&levelController)) arena->OnArenaPlayerKill.UnsubscribeAll(this);
}

PlayerKillProviderWrapper::PlayerKillProviderWrapper(level::LevelController* levelController) {
    // Both sources are made for every level, with no choice of mode here: outside an arena the
    // first one simply has nothing to report.
    _killProviders.push_back(std::make_unique<PvpKillEventProvider>(levelController));
    _killProviders.push_back(std::make_unique<SinglePlayerKillEventProvider>(levelController));
}

void PlayerKillProviderWrapper::SubscribeTargetKilled(const Tracked* owner, std::function<void()> handler) {
    // Every source gets its own copy of the handler. Nothing here merges their events, so a kill
    // reported by both would count twice; the sources must not overlap.
    for (const auto& provider : _killProviders) provider->SubscribeTargetKilled(owner, handler);
}

void PlayerKillProviderWrapper::UnsubscribeTargetKilled(const Tracked* owner) {
    for (const auto& provider : _killProviders) provider->UnsubscribeTargetKilled(owner);
}

PlayerHeadShotProviderWrapper::PlayerHeadShotProviderWrapper(level::LevelController* levelController) {
    // Built like the kill wrapper: the arena source does nothing in other levels, and the level
    // source needs a controller that is not null.
    _headShotProviders.push_back(std::make_unique<PvpHeadShotProvider>(levelController));
    _headShotProviders.push_back(std::make_unique<SinglePlayerHeadShotProvider>(levelController));
}

void PlayerHeadShotProviderWrapper::SubscribeFatalHeadShot(const Tracked* owner, std::function<void()> handler) {
    for (const auto& provider : _headShotProviders) provider->SubscribeFatalHeadShot(owner, handler);
}

void PlayerHeadShotProviderWrapper::UnsubscribeFatalHeadShot(const Tracked* owner) {
    for (const auto& provider : _headShotProviders) provider->UnsubscribeFatalHeadShot(owner);
}

// Both signals are static and may outlive this object, so it must leave them before it goes.
KillStatistics::~KillStatistics() {
    level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
}

KillStatistics::KillStatistics() {
    // Subscribed once for all levels to come. A level whose controller already exists is not
    // picked up, as its creation has been announced.
    level::LevelController::LevelControllerInstantiated().Subscribe(this,
                                                                    &KillStatistics::OnLevelControllerInstantiated);
    level::LevelController::LevelControllerWillBeDestroyed().Subscribe(this,
                                                                       &KillStatistics::OnLevelControllerDestroyed);
}

void KillStatistics::OnLevelControllerInstantiated(level::LevelController& levelController) {
    if (!CountsThisLevel()) return;
    // The previous level's provider is destroyed here, possibly long after its controller. Its
    // destructor relies on the weak reference to find that there is nothing to leave.
    _killProviders = std::make_unique<PlayerKillProviderWrapper>(&levelController);
    _killProviders->SubscribeTargetKilled(this, [this] { OnKill(); });
    // A run lasts as long as one controller, so a level played again starts from 0, while the best
    // count stays in its entry.
    _killsOnCurrentMission = 0;
}

void KillStatistics::OnLevelControllerDestroyed(level::LevelController&) {
    // Unsubscribes but keeps the provider until the next counted level replaces it. The provider
    // may itself be subscribed to the signal being raised now, so destroying it here would remove
    // a subscriber in the middle of the call.
    if (_killProviders) _killProviders->UnsubscribeTargetKilled(this);
}

void KillStatistics::OnKill() {
    // The first kill with a new pair creates its entry with zero counts.
    KillData& data = Data[CurrentKey()];
    ++data.Kills;
    // The run's counter covers all weapons, while the entry belongs to one. Three kills with
    // weapon A and then two with B, in a first run, leave A with Kills 3 and BestKillCount 3, and
    // B with Kills 2 and BestKillCount 5.
    ++_killsOnCurrentMission;
    data.BestKillCount = std::max(_killsOnCurrentMission, data.BestKillCount);
}

core::SaveValue KillStatistics::Save(const core::SaveDocument&) {
    // The run's counter is not saved, only the best value it has reached.
    return SaveEntries<SaveTag>(Data, [](core::SaveObject& node, const std::string& suffix, const KillData& data) {
        node.Set(std::string(EnumName(SaveTag::Kills)) + suffix, data.Kills);
        node.Set(std::string(EnumName(SaveTag::BestKillCount)) + suffix, data.BestKillCount);
    });
}

void KillStatistics::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // The names and suffixes must match those written by Save, as a count not found as a number
    // loads as 0. The result is not used: a node that LoadEntries refuses leaves the present
    // counts in place.
    LoadEntries<SaveTag>(value, Data, [](const core::SaveObject& node, const std::string& suffix, KillData& data) {
        data.Kills = NumberOrZero(node, std::string(EnumName(SaveTag::Kills)) + suffix);
        data.BestKillCount = NumberOrZero(node, std::string(EnumName(SaveTag::BestKillCount)) + suffix);
    });
}

HeadshotStatistics::~HeadshotStatistics() {
    level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
}

HeadshotStatistics::HeadshotStatistics() {
    level::LevelController::LevelControllerInstantiated().Subscribe(this,
                                                                    &HeadshotStatistics::OnLevelControllerInstantiated);
    level::LevelController::LevelControllerWillBeDestroyed().Subscribe(this,
                                                                       &HeadshotStatistics::OnLevelControllerDestroyed);
}

void HeadshotStatistics::OnLevelControllerInstantiated(level::LevelController& levelController) {
    if (!CountsThisLevel()) return;
    // Starts the new run at 0. This counter is separate from the one for kills, though both start
    // again with the same controllers.
    _headshotsOnCurrentMission = 0;
    _headShotProvider = std::make_unique<PlayerHeadShotProviderWrapper>(&levelController);
    _headShotProvider->SubscribeFatalHeadShot(this, [this] { OnFatalHeadShot(); });
}

void HeadshotStatistics::OnLevelControllerDestroyed(level::LevelController&) {
    // The provider object stays until the next counted level, as for the kills.
    if (_headShotProvider) _headShotProvider->UnsubscribeFatalHeadShot(this);
}

void HeadshotStatistics::OnFatalHeadShot() {
    HeadshotData& data = Data[CurrentKey()];
    ++data.Headshots;
    // Shared by all weapons of the run, so an entry's best count can exceed the headshots made
    // with its own weapon.
    ++_headshotsOnCurrentMission;
    data.BestHeadshotCount = std::max(_headshotsOnCurrentMission, data.BestHeadshotCount);
    // The statistics are already up to date when the hit list hears of the headshot, and they
    // count just the same when no such service is registered.
    if (const auto hitList = core::ServiceLocator::GetService<challenges::IHitListService>()) {
        // The hit list counts headshots per level; one made with no level data has none to count it for.
        if (const Ref<campaign::LevelData> level = App::CurrentLevel()) hitList->NotifyHeadshot(*level);
    }
}

core::SaveValue HeadshotStatistics::Save(const core::SaveDocument&) {
    // Each lambda here must stay in step with the one in Load: a new count needs a line in both.
    return SaveEntries<SaveTag>(Data, [](core::SaveObject& node, const std::string& suffix, const HeadshotData& data) {
        node.Set(std::string(EnumName(SaveTag::Headshots)) + suffix, data.Headshots);
        node.Set(std::string(EnumName(SaveTag::BestHeadshotCount)) + suffix, data.BestHeadshotCount);
    });
}

void HeadshotStatistics::Load(const core::SaveValue& value, const core::SaveDocument&) {
    LoadEntries<SaveTag>(value, Data, [](const core::SaveObject& node, const std::string& suffix, HeadshotData& data) {
        data.Headshots = NumberOrZero(node, std::string(EnumName(SaveTag::Headshots)) + suffix);
        data.BestHeadshotCount = NumberOrZero(node, std::string(EnumName(SaveTag::BestHeadshotCount)) + suffix);
    });
}

PlayerStatistics::PlayerStatistics() {
    // The table points at this object's own members, which is why copying is deleted: a copy's
    // table would still point into the source. Save and Load both walk this table, so a new
    // statistic needs an entry here to be kept.
    _stats.insert_or_assign(SaveTag::KillStats, &_killStats);
    _stats.insert_or_assign(SaveTag::HeadshotStats, &_headshotStats);
}

core::SaveValue PlayerStatistics::Save(const core::SaveDocument& document) {
    core::SaveObject section;
    for (const auto& [tag, statistics] : _stats) section.Set(tag, statistics->Save(document));
    return section;
}

void PlayerStatistics::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    if (!value.IsObject()) return;
    const core::SaveObject& section = value.AsObject();
    // Each statistic judges its own part: when one is no object with a count, that statistic keeps
    // what it has and the other still loads.
    for (const auto& [tag, statistics] : _stats) statistics->Load(section[tag], document);
}

}  // namespace karvex::profilehub
