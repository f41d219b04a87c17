#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"

namespace karvex {
class SceneObject;
}

namespace karvex::level {
class LevelController;
}

namespace karvex::pvp {
class IArenaPlayer;
}

namespace karvex::profilehub {

/// A mission (the level's unique id) and the weapon used there (its unique id).
struct MissionWeaponId {
    std::string MissionId;
    std::string WeaponId;

    bool operator==(const MissionWeaponId&) const = default;
};

struct KillData {
    std::int32_t Kills = 0;
    std::int32_t BestKillCount = 0;
};

struct HeadshotData {
    std::int32_t Headshots = 0;
    std::int32_t BestHeadshotCount = 0;
};

}  // namespace karvex::profilehub

template <>
struct std::hash<karvex::profilehub::MissionWeaponId> {
    std::size_t operator()(const karvex::profilehub::MissionWeaponId& id) const noexcept {
        return std::hash<std::string>()(id.MissionId + id.WeaponId);
    }
};

namespace karvex::profilehub {

/// Raises `TargetKilled` for each kill that the local player makes in the level it was built for. The event is reached
/// through a subscribe and an unsubscribe, as an interface holds no signal, so that a wrapper hands each handler on to
/// every provider it holds.
class IKillEventProvider {
public:
    virtual ~IKillEventProvider() = default;
    virtual void SubscribeTargetKilled(const Tracked* owner, std::function<void()> handler) = 0;
    virtual void UnsubscribeTargetKilled(const Tracked* owner) = 0;
};

/// Raises `FatalHeadShot` for each headshot that kills, by the local player, in the level it was built for; reached as
/// `IKillEventProvider`'s event is.
class IHeadShotEventProvider {
public:
    virtual ~IHeadShotEventProvider() = default;
    virtual void SubscribeFatalHeadShot(const Tracked* owner, std::function<void()> handler) = 0;
    virtual void UnsubscribeFatalHeadShot(const Tracked* owner) = 0;
};

/// A source of one level's events that lets go of it when that level's controller goes.
class LevelEventProvider : public Tracked {
public:
    explicit LevelEventProvider(level::LevelController* levelController);
    ~LevelEventProvider() override;

    void WillDestroyLevelController(level::LevelController& levelController);

protected:
    /// Called once, with the controller that the provider listens to.
    virtual void Release(level::LevelController& levelController) = 0;
    void ListenForDestruction();

    /// Held weakly: a provider may outlive its level's controller, and then has nothing to leave.
    Ref<level::LevelController> _levelController;

private:
    bool _listening = false;
};

/// Every target that the level eliminates.
class SinglePlayerKillEventProvider final : public LevelEventProvider, public IKillEventProvider {
public:
    explicit SinglePlayerKillEventProvider(level::LevelController* levelController);
    ~SinglePlayerKillEventProvider() override;

    Signal<> TargetKilled;
    void SubscribeTargetKilled(const Tracked* owner, std::function<void()> handler) override {
        TargetKilled.Subscribe(owner, std::move(handler));
    }
    void UnsubscribeTargetKilled(const Tracked* owner) override { TargetKilled.UnsubscribeAll(owner); }
    void OnTargetEliminated(SceneObject& target, int targetsLeft);

private:
    void Release(level::LevelController& levelController) override;
};

/// Every headshot that the level counts.
class SinglePlayerHeadShotProvider final : public LevelEventProvider, public IHeadShotEventProvider {
public:
    explicit SinglePlayerHeadShotProvider(level::LevelController* levelController);
    ~SinglePlayerHeadShotProvider() override;

    Signal<> FatalHeadShot;
    void SubscribeFatalHeadShot(const Tracked* owner, std::function<void()> handler) override {
        FatalHeadShot.Subscribe(owner, std::move(handler));
    }
    void UnsubscribeFatalHeadShot(const Tracked* owner) override { FatalHeadShot.UnsubscribeAll(owner); }
    void OnHeadShotScored();

private:
    void Release(level::LevelController& levelController) override;
};

/// In an arena match, the kills whose shooter is the local player.
class PvpKillEventProvider final : public LevelEventProvider, public IKillEventProvider {
public:
    explicit PvpKillEventProvider(level::LevelController* levelController);
    ~PvpKillEventProvider() override;

    Signal<> TargetKilled;
    void SubscribeTargetKilled(const Tracked* owner, std::function<void()> handler) override {
        TargetKilled.Subscribe(owner, std::move(handler));
    }
    void UnsubscribeTargetKilled(const Tracked* owner) override { TargetKilled.UnsubscribeAll(owner); }
    void ArenaPlayerKill(const pvp::IArenaPlayer& shooter, const pvp::IArenaPlayer& killed, bool isHeadShot);

private:
    void Release(level::LevelController& levelController) override;
};

/// In an arena match, the headshot kills whose shooter is the local player.
class PvpHeadShotProvider final : public LevelEventProvider, public IHeadShotEventProvider {
public:
    explicit PvpHeadShotProvider(level::LevelController* levelController);
    ~PvpHeadShotProvider() override;

    Signal<> FatalHeadShot;
    void SubscribeFatalHeadShot(const Tracked* owner, std::function<void()> handler) override {
        FatalHeadShot.Subscribe(owner, std::move(handler));
    }
    void UnsubscribeFatalHeadShot(const Tracked* owner) override { FatalHeadShot.UnsubscribeAll(owner); }
    void ArenaPlayerKill(const pvp::IArenaPlayer& shooter, const pvp::IArenaPlayer& killed, bool isHeadShot);

private:
    void Release(level::LevelController& levelController) override;
};

/// The arena's kills and the level's, for one level: each source reports only its own.
class PlayerKillProviderWrapper final : public IKillEventProvider {
public:
    explicit PlayerKillProviderWrapper(level::LevelController* levelController);

    void SubscribeTargetKilled(const Tracked* owner, std::function<void()> handler) override;
    void UnsubscribeTargetKilled(const Tracked* owner) override;

private:
    /// The arena's, then the level's.
    std::vector<std::unique_ptr<IKillEventProvider>> _killProviders;
};

class PlayerHeadShotProviderWrapper final : public IHeadShotEventProvider {
public:
    explicit PlayerHeadShotProviderWrapper(level::LevelController* levelController);

    void SubscribeFatalHeadShot(const Tracked* owner, std::function<void()> handler) override;
    void UnsubscribeFatalHeadShot(const Tracked* owner) override;

private:
    /// The arena's, then the level's.
    std::vector<std::unique_ptr<IHeadShotEventProvider>> _headShotProviders;
};

/// The kills of each mission and weapon, and the most made in one run of a level.
class KillStatistics final : public Tracked, public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, DataCount, MissionId, WeaponId, Kills, BestKillCount);

    /// Counts in every level from now on, for its whole life.
    KillStatistics();
    ~KillStatistics() override;

    /// In the order the keys were first counted. Entries are only added, but a load replaces them all.
    OrderedMap<MissionWeaponId, KillData> Data;

    void OnLevelControllerInstantiated(level::LevelController& levelController);
    void OnLevelControllerDestroyed(level::LevelController& levelController);
    void OnKill();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// Made only for a level whose kills count; a level that does not has none to leave when it ends.
    std::unique_ptr<IKillEventProvider> _killProviders;
    std::int32_t _killsOnCurrentMission = 0;
};

/// The fatal headshots of each mission and weapon, and the most made in one run of a level.
class HeadshotStatistics final : public Tracked, public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, DataCount, MissionId, WeaponId, Headshots, BestHeadshotCount);

    /// Counts in every level from now on, for its whole life.
    HeadshotStatistics();
    ~HeadshotStatistics() override;

    OrderedMap<MissionWeaponId, HeadshotData> Data;

    void OnLevelControllerInstantiated(level::LevelController& levelController);
    void OnLevelControllerDestroyed(level::LevelController& levelController);
    void OnFatalHeadShot();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// Made only for a level whose headshots count, as for the kills.
    std::unique_ptr<IHeadShotEventProvider> _headShotProvider;
    std::int32_t _headshotsOnCurrentMission = 0;
};

/// The player's kills and fatal headshots, by mission and weapon, counted in every level once the tutorial is done
/// and saved with the game (`App::PlayerStats`, the section PlayerStatistics).
class PlayerStatistics final : public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, KillStats, HeadshotStats);

    /// Every level is counted from now on.
    PlayerStatistics();
    PlayerStatistics(const PlayerStatistics&) = delete;
    PlayerStatistics& operator=(const PlayerStatistics&) = delete;

    KillStatistics& KillStats() { return _killStats; }
    const KillStatistics& KillStats() const { return _killStats; }
    HeadshotStatistics& HeadshotStats() { return _headshotStats; }
    const HeadshotStatistics& HeadshotStats() const { return _headshotStats; }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    KillStatistics _killStats;
    HeadshotStatistics _headshotStats;
    /// Both, in the order they are saved, under the names of their tags.
    OrderedMap<SaveTag, core::ISaveable*> _stats;
};

}  // namespace karvex::profilehub
