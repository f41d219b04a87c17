#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/gear/gear_person.h"

namespace karvex {
class Mesh;
class SkinnedMeshRenderer;
}  // namespace karvex

namespace karvex::pvp {

/// An opponent's figure in the arena. Shots at it hurt nobody here: the match server decides, and the figure shows what
/// it said, moving between its cover points, stepping out, falling and coming back. It wears the opponent's gear.
class ArenaOpponent : public gear::GearPerson {
public:
    void Describe(Fields& fields) override;

    const std::string& PublicId() const { return _publicId; }
    void SetPublicId(std::string publicId) { _publicId = std::move(publicId); }
    /// Dresses the figure as the man or woman the opponent plays, in his gear; items whose models are still
    /// downloading are put on once they are there.
    void Wear(gear::PvpCharacter character, const std::map<gear::GearSlot, Ref<gear::GearData>>& equipments);
    /// Paints the worn gear, and what is put on later; either may be none.
    void Paint(const Ref<gear::PatternData>& pattern, const Ref<gear::DecalData>& decal);
    const Ref<gear::PatternData>& Pattern() const { return _pattern; }
    const Ref<gear::DecalData>& Decal() const { return _decal; }
    /// Behind cover point `cover`, or stepped out beside it. Behind it, once there, it hunkers down out of sight.
    void Place(int cover, bool exposed);
    /// In cover and there: down behind it, where no shot reaches it.
    bool Hunkered() const { return _inCover && !IsOnItsWay() && IsAlive(); }
    /// On its way to where it was last placed.
    bool IsOnItsWay() const { return _hasGoal; }
    /// Falls where it stands; the fall's end is told by its death state.
    void ShowKilled(bool headshot);
    void ShowRespawned(int cover);

    bool TakeDamages(double damage, bool headshot, bool isExplosion) override;

    /// The gear models now on the figure, by slot; read by the tests.
    const std::map<gear::GearSlot, Ref<SceneObject>>& WornModels() const { return _worn; }
    gear::PvpCharacter Character() const { return _character; }

protected:
    /// The figure under the person when it has one, else one of the person's own templates.
    Ref<world::PersonModel> CreateModel() override;
    void OnEquipmentsSet(gear::PvpCharacter characterType, const TemplatesBySlot& gears) override;

private:
    void OnUpdate() override;
    void OnBundleReady(const std::string& name);
    void RestartAnimator();

    std::string _publicId;
    /// Where it hides; stepping out moves it by `_stepOut` from there.
    /// Given to each opponent by the arena's scene; the template alone has none, and `Place` then leaves the figure
    /// where it stands.
    std::vector<Ref<Transform>> _coverPoints;
    Vector3 _stepOut{1.2F, 0, 0};
    float _moveSpeed = 4;
    Vector3 _goal;
    bool _hasGoal = false;
    bool _inCover = true;

    /// The bare body that the gear is worn over, for each character.
    Ref<SkinnedMeshRenderer> _body;
    Ref<Mesh> _manBody;
    Ref<Mesh> _womanBody;
    /// Its coarser copies, drawn further off, and their meshes for each character in the same order.
    std::vector<Ref<SkinnedMeshRenderer>> _coarserBodies;
    std::vector<Ref<Mesh>> _manCoarserBodies;
    std::vector<Ref<Mesh>> _womanCoarserBodies;

    gear::PvpCharacter _character = gear::PvpCharacter::Man;
    std::map<gear::GearSlot, Ref<gear::GearData>> _wanted;
    std::map<gear::GearSlot, Ref<SceneObject>> _worn;
    Ref<gear::PatternData> _pattern;
    Ref<gear::DecalData> _decal;
    bool _waitsForModels = false;
};

}  // namespace karvex::pvp
