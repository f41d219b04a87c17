#pragma once

#include <map>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/assets/weak_reference.h"
#include "game/mods/model/mod_data.h"

namespace karvex::world {
class Person;
}
namespace karvex::shooting {
class Explosion;
}
namespace karvex::level {
struct Event;
}

namespace karvex::mods {

/// The ice on a frozen person, and the blast that shatters it.
class FreezeController final : public Component {
public:
    void Describe(Fields& fields) override;
    /// Puts out the smoke and blows the statue apart; the blast shows once any kill cam is over.
    void ShatterExplosion();
    void WaitKillCam(const level::Event& event);

private:
    void OnCreate() override;
    Routine Feedback();

    Ref<shooting::Explosion> _explosion;
    Ref<SceneObject> _iceSmoke;
    Ref<SceneObject> _targetHit;
};

/// A killing hit on a target may freeze it into a statue instead, which a later shot shatters.
class FreezeShotMod final : public UpgradableModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    struct FreezeInfo {
        float CurTime = 0;
        float EndTime = 0;
    };

    void Describe(Fields& fields) override;

    std::string GetModDescription() override;
    /// The chance at the current level. The game shows it through the description; only the tests read it here.
    float SuccessRate() const { return _successRate; }
    /// Whether the dying person freezes instead.
    bool RollFreezeChance(world::Person& targetHit);
    /// Whether the object is a person who is a bomb.
    static bool Checkforbomber(const SceneObject& target);
    /// Whether the object scores as a tournament's target.
    static bool CheckforTournamentTarget(const SceneObject& target);
    /// How many bodies are still fading to ice; nothing in the game asks, the tests of the fade do.
    std::size_t FrozenCount() const { return _frozenTargets.size(); }

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    /// Dresses the frozen body a frame later. It runs on the mod manager's component, which outlives the mod's asset
    /// and the body, so it holds both by handle and stops when either has gone in that frame, rather than keep a bare
    /// `this` into an unloaded asset.
    static Routine ApplyFreeze(Ref<FreezeShotMod> mod, Ref<world::Person> targetHit);

    float _freezeTiming = 1.2F;
    Color _freezeTintColor{0.6F, 0.85F, 1, 1};
    /// Given to the materials of the person's body when it freezes.
    core::WeakReferenceObject _freezeShader;
    /// Shipped with the game rather than named in the mods bundle: a bundle's template is empty here until the bundle
    /// has loaded, and the first freeze of a mission would be left without its ice.
    Ref<SceneObject> _freezeEffectTemplate;
    float _successRate = 0;
    bool _hasInitialized = false;
    std::map<Ref<world::Person>, FreezeInfo> _frozenTargets;
};

}  // namespace karvex::mods
