/*
 * Shows another player's figure in the arena as the match server describes it: dressed, painted,
 * moved between covers, felled and brought back. Wear remembers the wanted gear and asks for its
 * models; OnEquipmentsSet puts on those that are there and listens for bundles while some are
 * missing, and OnBundleReady then dresses the figure again. Place only sets a goal, which OnUpdate
 * walks towards frame by frame. The figure decides nothing about damage: its death and return come
 * through ShowKilled and ShowRespawned.
 */
#include "game/pvp/arena/arena_opponent.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/world/people/person_model.h"
#include "game/world/people/visuals/character_utils.h"

namespace karvex::pvp {

KARVEX_COMPONENT(ArenaOpponent);

void ArenaOpponent::Describe(Fields& fields) {
    GearPerson::Describe(fields);
    fields("_coverPoints", _coverPoints);
    fields("_stepOut", _stepOut);
    fields("_moveSpeed", _moveSpeed);
    fields("_body", _body);
    fields("_manBody", _manBody);
    fields("_womanBody", _womanBody);
    fields("_coarserBodies", _coarserBodies);
    fields("_manCoarserBodies", _manCoarserBodies);
    fields("_womanCoarserBodies", _womanCoarserBodies);
}

// A character other than Woman is taken as Man, so there is always a body to choose. The wanted
// gear is kept because OnBundleReady repeats the same request later.
void ArenaOpponent::Wear(gear::PvpCharacter character,
                         const std::map<gear::GearSlot, Ref<gear::GearData>>& equipments) {
    _character = character == gear::PvpCharacter::Woman ? character : gear::PvpCharacter::Man;
    _wanted = equipments;
    SetEquipments(_character, _wanted);
}

// Can run several times for one outfit, as bundles arrive, so it builds everything anew: the old
// pieces are cleared before the new ones are attached, or they would be worn twice.
void ArenaOpponent::OnEquipmentsSet(gear::PvpCharacter characterType, const TemplatesBySlot& gears) {
    const bool isWoman = characterType == gear::PvpCharacter::Woman;
    if (_body) {
        const Ref<Mesh>& body = isWoman ? _womanBody : _manBody;
        if (body) _body->SetMesh(body);
    }
    const std::vector<Ref<Mesh>>& coarser = isWoman ? _womanCoarserBodies : _manCoarserBodies;
    // Stops at the shorter list: with three renderers and two meshes, levels 0 and 1 change and
    // the third keeps its mesh. A null on either side is passed over too.
    for (std::size_t level = 0; level < std::min(_coarserBodies.size(), coarser.size()); ++level) {
        if (_coarserBodies[level] && coarser[level]) _coarserBodies[level]->SetMesh(coarser[level]);
    }
    ClearEquipments();
    _worn.clear();
    // The model is made with the figure, and a figure without one is gone.
    const world::BoneMapping bones = world::CharacterUtils::GetNameToBoneMapping(Model()->GetSceneObject());
    for (const auto& [slot, entry] : gears) {
        for (const EquipmentSlot& equipment : Slots()) {
            // Every slot of the opponent's template has its object.
            if (equipment.GearSlot() != slot) continue;
            const Ref<SceneObject> copy = Instantiate(entry.first);
            // The copy only supplies the mesh. The object returned here is the one that stays on
            // the skeleton, which is why the copy can be destroyed right after, and why the layer
            // is set on the returned object.
            SceneObject& worn = world::CharacterUtils::AttachSkinnedMeshToSkeleton(
                *copy, bones, equipment.GearObject()->GetTransform());
            worn.SetLayerRecursively(GetSceneObject().Layer());
            DestroyImmediate(copy);
            _worn[slot] = &worn;
            break;
        }
    }
    // The pieces were just made, so the paint has to be put on them again.
    ApplyPattern(_pattern.Get());
    ApplyDecal(_decal.Get());
    // A model that is not there yet is in a bundle still on its way.
    const bool missing = std::ranges::any_of(_wanted, [&](const auto& wanted) {
        // A piece counts as missing only if the figure has a slot for it; otherwise the wait would
        // never end.
        return wanted.second && !gears.contains(wanted.first) &&
               std::ranges::any_of(
                   Slots(), [&](const EquipmentSlot& equipment) { return equipment.GearSlot() == wanted.first; });
    });
    // Subscribes and unsubscribes only when the need changes, so repeated calls with models still
    // missing add no second subscription.
    if (missing && !_waitsForModels && App::IsValid()) {
        App::Bundles().BundleReady.Subscribe(this, &ArenaOpponent::OnBundleReady);
    } else if (!missing && _waitsForModels && App::IsValid()) {
        App::Bundles().BundleReady.Unsubscribe(this, &ArenaOpponent::OnBundleReady);
    }
    _waitsForModels = missing;
}

// Kept as well as applied, so pieces whose models arrive later are painted by OnEquipmentsSet.
void ArenaOpponent::Paint(const Ref<gear::PatternData>& pattern, const Ref<gear::DecalData>& decal) {
    _pattern = pattern;
    _decal = decal;
    ApplyPattern(_pattern.Get());
    ApplyDecal(_decal.Get());
}

// Bundles that hold none of the wanted gear are ignored. A match asks for the whole outfit again,
// not just the new piece.
void ArenaOpponent::OnBundleReady(const std::string& name) {
    const bool isWanted = std::ranges::any_of(
        _wanted, [&](const auto& wanted) { return wanted.second && wanted.second->GearBundleName() == name; });
    if (isWanted) SetEquipments(_character, _wanted);
}

void ArenaOpponent::Place(int cover, bool exposed) {
    if (_coverPoints.empty()) return;
    // The number wraps around the list: with four points, cover 6 is the point at index 2.
    const Ref<Transform>& point = _coverPoints[static_cast<std::size_t>(cover) % _coverPoints.size()];
    // The step out is turned by the point's rotation, so one offset serves covers that face
    // different ways.
    _goal = point->Position() + (exposed ? point->Rotation() * _stepOut : Vector3());
    _hasGoal = true;
    _inCover = !exposed;
}

// A death reported again for a figure already down is ignored, so the fall does not play twice.
void ArenaOpponent::ShowKilled(bool headshot) {
    if (!IsAlive()) return;
    Kill(headshot);
    // There is no shot here to play the fall with: the server said so.
    if (const Ref<Animator>& animator = PersonAnimator()) animator->SetTrigger(headshot ? "KillHead" : "KillBody");
}

// Puts the figure at the cover at once instead of walking it there. The old goal is dropped, or
// OnUpdate would pull the figure back towards where it was heading before it died. Without cover
// points it comes back where it fell.
void ArenaOpponent::ShowRespawned(int cover) {
    RestartAnimator();
    Reset();
    _hasGoal = false;
    _inCover = true;
    if (!_coverPoints.empty()) {
        const Ref<Transform>& point = _coverPoints[static_cast<std::size_t>(cover) % _coverPoints.size()];
        if (point) GetTransform().SetPosition(point->Position());
    }
}

void ArenaOpponent::RestartAnimator() {
    // A figure that comes back falls anew: its death state reports the end of the next fall too.
    const Ref<Animator>& animator = PersonAnimator();
    // A model that is switched off is left alone, since the restart below would end by switching
    // it on.
    if (!animator || !animator->GetSceneObject().ActiveSelf()) return;
    animator->GetSceneObject().SetActive(false);
    animator->GetSceneObject().SetActive(true);
}

// Falls back to the plain person's model when the geared one gives none.
Ref<world::PersonModel> ArenaOpponent::CreateModel() {
    if (Ref<world::PersonModel> worn = GearPerson::CreateModel()) return worn;
    return Person::CreateModel();
}

bool ArenaOpponent::TakeDamages(double, bool, bool) {
    // The shot goes to the match server, which answers what it did.
    return false;
}

void ArenaOpponent::OnUpdate() {
    GearPerson::OnUpdate();
    if (_hasGoal && IsAlive()) {
        // The step is speed times frame time, so at speed 3 a frame of 0.02 s moves 0.06, and
        // MoveTowards does not overshoot. A dead figure stays where it is.
        const Vector3 next = Vector3::MoveTowards(GetTransform().Position(), _goal, _moveSpeed * Time::DeltaTime());
        GetTransform().SetPosition(next);
        if (Vector3::Distance(next, _goal) < 1e-3F) _hasGoal = false;
    }
    // Down behind the cover once there, up again as it leaves; an animator that restarts forgets, so it is told each
    // frame.
    if (const Ref<Animator>& animator = PersonAnimator(); animator && animator->IsActiveAndEnabled()) {
        animator->SetBool("Cover", Hunkered());
    }
}

}  // namespace karvex::pvp
