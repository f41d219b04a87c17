#pragma once

#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/scene/component.h"
#include "game/gear/gear_types.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Animator;
class Camera;
class Image;
class RenderTexture;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadStatusView;
}

namespace karvex::gear {
class CharacterModelManager;
class CharacterTurnTable;
class GearData;
}  // namespace karvex::gear

namespace karvex::profilehub {

/// The Nest's 3D character: the player's PvP character in the equipped gear, standing on a turn table on a stage of its
/// own, out of sight of every other camera. The stage's camera draws it into a picture that the tab or overlay on show
/// holds; the gears overlay's close-up hands the turn table the player's drags.
class DezivesNestCharacterManager final : public Component, public ICharacterSpawner {
public:
    static constexpr float RedressDelay = 0.5F;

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
    const Ref<gear::CharacterModelManager>& GetModel() const { return _model; }
    /// The drag-to-turn control of the character.
    const Ref<gear::CharacterTurnTable>& GetTurnTable() const { return _turnTable; }
    /// The animation of the Nest's own light: the halo behind the figure and a lamp on the stage's layer.
    const Ref<Animator>& GetLightAnimator() const { return _lightAnimator; }
    /// The stage's camera and the picture it draws into, which the tests read.
    const Ref<Camera>& StageCamera() const { return _camera; }
    const Ref<Image>& Picture() const { return _picture; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    Ref<gear::CharacterModelManager> _model;
    Ref<gear::CharacterTurnTable> _turnTable;
    Ref<Animator> _lightAnimator;
    /// The figure's place in the world, with its camera and lights; it leaves the interface when the manager is made.
    Ref<SceneObject> _stage;
    Ref<Camera> _camera;
    Ref<Image> _picture;
    Ref<RenderTexture> _texture;
    /// The lamps and their turn in the world, which they keep wherever the tabs carry the picture and its light.
    std::vector<std::pair<Ref<Transform>, Quaternion>> _lamps;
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
