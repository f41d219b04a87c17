#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/gear/gear_types.h"

namespace karvex {
class Camera;
class Material;
class RenderTexture;
class Transform;
}  // namespace karvex

namespace karvex::gear {

class GearedCharacterBuilder;

/// The camera's poses for the parts of the body.
class GearSlotModelInfo {
public:
    const Ref<Transform>& HeadView() const { return _headView; }
    const Ref<Transform>& TorsoView() const { return _torsoView; }
    const Ref<Transform>& ArmView() const { return _armView; }
    const Ref<Transform>& WaistView() const { return _waistView; }
    const Ref<Transform>& FeetView() const { return _feetView; }

    void Describe(Fields& fields);

private:
    Ref<Transform> _headView;
    Ref<Transform> _torsoView;
    Ref<Transform> _armView;
    Ref<Transform> _waistView;
    Ref<Transform> _feetView;
};

/// How far shadows reach for each framing, in metres.
class GearSlotShadowInfo {
public:
    float HeadShadowDistance() const { return _headShadowDistance; }
    float TorsoShadowDistance() const { return _torsoShadowDistance; }
    float FullBodyShadowDistance() const { return _fullBodyShadowDistance; }

    void Describe(Fields& fields);

private:
    float _headShadowDistance = 0.3F;
    float _torsoShadowDistance = 0.6F;
    float _fullBodyShadowDistance = 2.5F;
};

/// The stage's framings: one camera pose and shadow distance for each part of the body, and the whole body.
class GearViewPresets : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<Transform>& FullBodyView() const { return _fullBodyView; }
    float FullBodyShadowFarPlane() const { return _shadowInfo.FullBodyShadowDistance(); }
    Ref<Transform> GetSlotView(std::optional<GearSlot> slot) const;
    float GetGearSlotShadowDistance(std::optional<GearSlot> slot) const;

private:
    void OnEnable() override;

    Ref<Transform> _fullBodyView;
    GearSlotShadowInfo _shadowInfo;
    GearSlotModelInfo _modelInfo;
};

/// The gear store's stage: the player's figure dressed slot by slot in what is worn or previewed, with its pattern and
/// decal, and a camera that glides between the parts of the body. It only shows; it never changes what is worn.
/// The glow works on the builder's attached models (`GearedCharacterBuilder::GearBySlot`), which are the slot models
/// that the glow's map would hold.
class GearView : public Component {
public:
    static constexpr const char* LayerName = "UI3d";

    /// The scene's one stage, made from its template when there is none.
    static GearView& OfScene();

    void Describe(Fields& fields) override;

    GearViewPresets& Model() const { return *_gearViewPresets; }
    /// The stage's own trace, which is switched off: `Log` writes nothing while `LogEnabled` is false.
    bool LogEnabled() const { return false; }
    void Log(std::string_view message) const;
    Camera& StageCamera() const { return *_camera; }
    void SetTargetTexture(const Ref<RenderTexture>& texture);
    bool IsMoving() const { return _isMoving; }
    std::optional<GearSlot> LastViewedSlot() const { return _lastViewedSlot; }

    // Framing.
    void SetView(GearSlot gearSlot);
    void ResetView();
    void ChangeView(const Ref<Transform>& targetTrans, float shadowDistance);

    // Dressing.
    void PreviewGear(const Ref<GearData>& gearData);
    /// Empty shows nothing in the slot.
    void ChangeModelGear(GearSlot gearSlot, const Ref<GearData>& gearData);
    /// Back to what is worn there, else the slot's default.
    void ResetEquippedSlot(GearSlot gearSlot);
    void ResetAllSlots();
    void SetCharacterType(PvpCharacter type);
    void ApplyPattern(const Ref<PatternData>& pattern);
    void ApplyDecal(const Ref<DecalData>& decal);
    void CheckPatternAndDecal();
    const GearSet& PreviewSet() const { return _previewEquippedData; }
    GearedCharacterBuilder& Builder() const { return *_characterBuilder; }
    /// With the current ethnicity.
    void EquipGear(const Ref<GearData>& data);
    void EquipGear(const Ref<GearData>& data, GearEthnicity ethnicity);
    void UnequipGear(GearSlot slot, const Ref<GearData>& data);
    void OnEthnicityChanged(GearEthnicity newEth);
    /// Sets, replacements, holsters, then the pattern and decal.
    void OnGearChanged();
    void RemoveGearObject(GearSlot slot);
    /// Attaches a model with no gear item behind it.
    void AddGearObject(GearSlot slot, const Ref<SceneObject>& gearTemplate);
    /// The legs' holsters are hidden under a winter jacket and shown under anything else.
    void ToggleHolsterVisibilityBasedOnWinterJacket();

    // Highlight.
    void GlowGearSlot(GearSlot gearSlot);
    void ResetGlowOnAllSlots();

    /// Puts the object and everything under it on the layer, walking depth first; the stage does so with its root at
    /// creation.
    static void FixChildLayers(SceneObject& gameObj, int layer);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine MoveCamera(Ref<Transform> targetTrans, float startShadow, float targetShadow);
    Routine DoGearFlow(std::vector<Ref<Material>> gearMaterials);
    void ApplyAlternateSets();
    void ApplyReplacements();
    void ToggleHolsters();
    void TryApplyPattern(const PatternData& pattern, GearSlot gearSlot);
    void TryApplyDecal(const DecalData& decal, GearSlot gearSlot);

    Ref<Camera> _camera;
    Ref<GearViewPresets> _gearViewPresets;
    float _cameraMoveTime = 0.5F;
    Curve _camMoveCurve;
    Ref<SceneObject> _viewerParent;
    Curve _glowCurve;
    float _glowSpeed = 1;
    Color _glowColor = Color::White;

    bool _isMoving = false;
    GearSet _previewEquippedData;
    RoutineHandle _glowCoroutine;
    std::optional<GearSlot> _lastViewedSlot;
    Ref<GearData> _lastGeardata;
    Ref<GearedCharacterBuilder> _characterBuilder;
};

}  // namespace karvex::gear
