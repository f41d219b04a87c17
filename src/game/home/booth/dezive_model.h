#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Animator;
class EventTrigger;
class Image;
class Light;
class RectTransform;
class RenderTexture;
struct PointerEvent;
}  // namespace karvex

namespace karvex::gear {
class CharacterModelManager;
}

namespace karvex::graphics::WorldToTextureFramework {
class WorldToTextureHandler;
}

namespace karvex::home {

KARVEX_ENUM(BoothSetupType, PvpRevampGearWindow, PvpRevampArenaStatusWindow, NewHomeScreenCharacterPreview);
KARVEX_ENUM(AnimatorPose, IdleStanding, Backwards);

struct ModelInformation {
    home::AnimatorPose AnimatorPose = home::AnimatorPose::IdleStanding;
    Vector3 Position;
    Vector3 Rotation;
    Vector3 Scale = Vector3::One;
    bool HasWeaponOnBack = false;

    void Describe(Fields& fields);
};

struct LightsInformation {
    Vector3 LightsPosition;
    Vector3 LightRotation;
    Color LightColor = Color::White;
    float LightIntensity = 1;

    void Describe(Fields& fields);
};

struct CameraInformation {
    Vector3 CameraPosition;
    Vector3 CameraRotation;
    float CameraFieldOfView = 60;

    void Describe(Fields& fields);
};

/// Where the character stands, how it is lit and where the camera looks from, for one place that shows it.
struct BoothSetup {
    home::ModelInformation ModelInformation;
    std::vector<home::LightsInformation> LightsInformation;
    home::CameraInformation CameraInformation;

    void Describe(Fields& fields);
};

/// Designer data: one booth setup per place in the game that shows the character.
class BoothSetupTable : public Asset {
public:
    static constexpr std::string_view Path = "Tables/BoothSetupTable";

    struct BoothTypeSetupPair {
        home::BoothSetupType BoothSetupType = home::BoothSetupType::PvpRevampGearWindow;
        home::BoothSetup BoothSetup;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The first row of that type.
    std::optional<BoothSetup> GetSetup(BoothSetupType type) const;

    std::vector<BoothTypeSetupPair> BoothSetups;
};

/// What a booth's render needs of the character model standing in it.
class ICharacterModelView {
public:
    virtual ~ICharacterModelView() = default;
    /// The object that the off-screen render draws alone.
    virtual SceneObject& BaseSceneObject() = 0;
    /// What a drag turns.
    virtual const Ref<Transform>& TurnTableSceneObject() const = 0;
    virtual void UpdateCharacterPosition(const BoothSetup& boothSetup) = 0;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

/// The lit booth in which the character stands: sits on the booth model, which is never part of a menu's scene.
class DeziveModelBooth : public Component, public ICharacterModelView {
public:
    /// Our animator looks its parameters up by name and keeps no numeric ids, so the name itself is what is held once.
    static constexpr std::string_view PoseParameter = "Pose";

    void Describe(Fields& fields) override;

    SceneObject& BaseSceneObject() override { return GetSceneObject(); }
    const Ref<Transform>& TurnTableSceneObject() const override { return _turnTable; }
    void UpdateCharacterPosition(const BoothSetup& boothSetup) override;
    void Show() override;
    void Dismiss() override;

    /// The two lights that the last setup placed. The game itself never reads them back (the provider hands every
    /// light of the booth to the hidden world); this is what a check of a setup looks at.
    std::vector<Ref<Light>> Lights() const;
    /// What dresses the character in the equipped gear.
    const Ref<gear::CharacterModelManager>& CharacterModel() const { return _characterModelManager; }

private:
    Ref<SceneObject> _boothRoot;
    /// Neither booth's template has a weapon on the back, so it is shown or hidden only where a booth gives one.
    Ref<SceneObject> _weaponOnBackModel;
    Ref<Transform> _characterPositionTransform;
    Ref<Transform> _lightsRootTransform;
    Ref<SceneObject> _frontalLightPrefab;
    Ref<SceneObject> _backLightPrefab;
    Ref<Transform> _turnTable;
    Ref<Animator> _characterAnimator;
    Ref<gear::CharacterModelManager> _characterModelManager;
};

/// Loads and instantiates a booth once, and hands it out for as long as it lives.
class IDeziveBoothAssetLoader {
public:
    virtual ~IDeziveBoothAssetLoader() = default;
    /// Null when the bundle lacks the booth.
    virtual Ref<DeziveModelBooth> GetModel() = 0;
};

class DeziveBoothAssetLoader : public IDeziveBoothAssetLoader {
public:
    static constexpr std::string_view BundleName = "booth-models";

    static constexpr std::string_view AssetName = "DeziveModelBooth";

    /// The home screen's preview loads its own booth from the same bundle under another name; every other place takes
    /// the default one.
    explicit DeziveBoothAssetLoader(std::string_view assetName = AssetName) : _assetName(assetName) {}
    ~DeziveBoothAssetLoader() override;
    Ref<DeziveModelBooth> GetModel() override;

private:
    std::string _assetName;
    Ref<SceneObject> _instantiatedReference;
};

/// What shows the character: a render of its booth for one place.
class IDeziveModelProvider {
public:
    /// The result of a show. It sits on the interface so that callers holding only the interface can name it;
    /// `DeziveModelProvider::ModelHandler` is the same record.
    struct ModelHandler {
        Ref<RenderTexture> ModelRenderTexture;
        Rect UvRect;
        Ref<Transform> TurnTableTransform;
    };

    virtual ~IDeziveModelProvider() = default;
    virtual ModelHandler ShowDeziveModel(BoothSetupType pose, float textureViewRatio, bool isTransparentBackground,
                                         LayerMask cullingMask) = 0;
};

/// Renders a booth off screen into a texture, with the setup of the place that shows it.
class DeziveModelProvider : public IDeziveModelProvider {
public:
    explicit DeziveModelProvider(std::unique_ptr<IDeziveBoothAssetLoader> loader);
    ~DeziveModelProvider() override;
    DeziveModelProvider(const DeziveModelProvider&) = delete;
    DeziveModelProvider& operator=(const DeziveModelProvider&) = delete;

    /// The flag only counts on the first show after a dispose. Throws InvalidOperationError when the table has no row
    /// for the pose or the booth is missing.
    ModelHandler ShowDeziveModel(BoothSetupType pose, float textureViewRatio, bool isTransparentBackground,
                                 LayerMask cullingMask) override;
    /// Releases the render; the booth stays for the next show.
    void Dispose();

    /// For the tests: whether the character has been built for the booth.
    bool IsCharacterBuilt() const { return _isCharacterBuilt; }
    /// The booth and the render it is drawn into, for the screens that dress or light the booth beyond its setup.
    const Ref<ICharacterModelView>& CharacterModel() const { return _characterModel; }
    graphics::WorldToTextureFramework::WorldToTextureHandler* Handler() const { return _worldToTextureHandler.get(); }

private:
    std::unique_ptr<IDeziveBoothAssetLoader> _deziveBoothAssetLoader;
    std::unique_ptr<graphics::WorldToTextureFramework::WorldToTextureHandler> _worldToTextureHandler;
    Ref<ICharacterModelView> _characterModel;
    Ref<BoothSetupTable> _cachedReference;
    bool _isCharacterBuilt = false;
};

/// Where a booth's render is shown: what the one who shows the character needs of it.
class IDeziveModelView {
public:
    struct ViewInfo {
        Ref<RenderTexture> DeziveRenderTexture;
        Rect RawImageUvRect;
        Ref<Transform> TurnTableTransform;
    };

    virtual ~IDeziveModelView() = default;
    /// Width over height of the picture.
    virtual float ViewAspectRatio() const = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

/// Shows the booth's texture and turns its turntable as the player drags across it; it coasts, slows, and a while after
/// the last touch turns back to where it started.
class DeziveModelView : public ui::ComponentView, public IDeziveModelView {
public:
    using ViewInfo = IDeziveModelView::ViewInfo;

    void Describe(Fields& fields) override;

    float ViewAspectRatio() const override;
    void Setup(const ViewInfo& info) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    const Ref<Image>& Picture() const { return _deziveRawImage; }
    const Ref<Transform>& TurnTable() const { return _turnTableTransform; }
    /// Where an onboarding tooltip about the character points, when the template sets them.
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }
    const Ref<RectTransform>& TooltipArrowReference() const { return _arrowTooltipReference; }

private:
    void OnUpdate() override;
    void OnDismiss() override;
    void OnBeginDrag(const PointerEvent& event);
    void OnDrag(const PointerEvent& event);
    void OnEndDrag(const PointerEvent& event);
    void SnapBack();

    Ref<Image> _deziveRawImage;
    Ref<EventTrigger> _boothEventTrigger;
    float _sensitivity = 22000;
    float _maxRotation = 900;
    float _acceleration = 4;
    float _friction = 1;
    float _snapSpeed = 275;
    float _snapSpeedThreshold = 50;
    float _rotationIdleTime = 3;
    Ref<RectTransform> _tooltipReference;
    Ref<RectTransform> _arrowTooltipReference;

    /// The shown booth's turntable: none before a booth is set up and after it is cleared, so the turning checks it.
    Ref<Transform> _turnTableTransform;
    float _rotationSpeed = 0;
    float _currentRotationIdleTime = 0;
    std::optional<Vector3> _startingAngle;
    bool _dragging = false;
    /// The running snap tween.
    Tween _snapCoroutine;
    Vector2 _lastTouch;
};

}  // namespace karvex::home
