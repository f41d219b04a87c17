#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/gear/gear_types.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Animator;
}

namespace karvex::home {
class DeziveModelProvider;
class DeziveModelView;
}  // namespace karvex::home

namespace karvex::bundles {
class BundleDownloadStatusView;
}

namespace karvex::gear {
class CharacterModelManager;
class GearData;
class GearedCharacterBuilder;
}  // namespace karvex::gear

namespace karvex::profilehub {

/// The Nest's 3D character: the player's PvP character in the equipped gear, drawn into a picture that the tab or
/// overlay on show holds, and turned by a drag. It shows once the booth's and the gear's bundles are there.
class DezivesNestCharacterManager final : public Component, public ICharacterSpawner {
public:
    static constexpr float RedressDelay = 0.5F;

    DezivesNestCharacterManager();
    ~DezivesNestCharacterManager() override;

    void Describe(Fields& fields) override;

    void EnableCharacter(Transform& parent) override;
    DezivesNestCharacterManager& GetManager() override { return *this; }
    void ResetCharacter() override;

    /// Puts one item on the character for a look, without equipping it. An item whose content is not on the device
    /// leaves its slot bare.
    void ChangeModelGear(gear::GearSlot slot, const Ref<gear::GearData>& gear);
    void SetAllOpaque();
    void SetAllTransparent();
    void HighlightMaterials(gear::GearSlot slot, bool setDependencies, bool inverted, bool onlyTier0);
    /// Whether the character wears that item's model.
    bool Wears(const gear::GearData& gear) const;
    /// The dressed character, once shown.
    gear::CharacterModelManager* GetModel() const;
    /// The drag-to-turn control of the character's picture.
    home::DeziveModelView* GetTurnTable() const { return _turnTable.Get(); }
    /// The animation of the Nest's own light, which lights the character beside the booth's lights; none where the
    /// character is shown without it.
    const Ref<Animator>& GetLightAnimator() const { return _lightAnimator; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    Routine ShowWhenReady();
    /// The booth's world switches on only the lights it knows of, and only while it draws.
    void LendLightsToBooth();
    gear::GearedCharacterBuilder* Builder() const;

    Ref<home::DeziveModelView> _turnTable;
    Ref<SceneObject> _loading;
    Ref<Animator> _lightAnimator;
    /// The lamps and their turn in the booth's world, which they keep wherever the tabs carry the figure.
    std::vector<std::pair<Ref<Transform>, Quaternion>> _lamps;
    /// Made once the character's bundles are in, when the character is first shown, and its booth may then fail to
    /// show: until the character shows, the model, its builder and its world are missing, and each use checks. A
    /// manager destroyed before then has none to end.
    std::unique_ptr<home::DeziveModelProvider> _provider;
    RoutineHandle _showing;
};

/// Shows how far the gear's content has come while the character waits for it, and hides once it is in.
class CharacterContainerDownloadSetup final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDownloadDone();

    Ref<bundles::BundleDownloadStatusView> _status;
};

}  // namespace karvex::profilehub
