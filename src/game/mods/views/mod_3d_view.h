#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "framework/ui/popups/popup_view.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Animator;
class Camera;
class Canvas;
class Image;
class Material;
class RenderTexture;
class Renderer;
}  // namespace karvex
namespace karvex::graphics {
class SimpleRotator;
}

namespace karvex::mods {

class GatchaAnimEvents;
class GatchaAudioPlayer;
class ModPopupWindow;

/// One mod as a small spinning model: a plate with the mod's background and its icon on both faces.
class Mod3DModel final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Nothing happens without a mod. The pictures arrive once the bundle gives them.
    void SetUpMesh(const ModItemPtr& mod, Vector3 showPos, bool ignoreShowPos);
    /// Puts the mod's background on the material: the timed one for a timed mod.
    static void GetModBG(const ModItem& mod, const Ref<Material>& material);

    const ModItemPtr& ModObj() const { return _modObj; }
    bool MustRotate() const;
    void SetMustRotate(bool rotate);
    const Ref<SceneObject>& ModMeshGO() const { return _modMeshGO; }

private:
    void OnDisable() override;

    ModItemPtr _modObj;
    Ref<SceneObject> _modMeshGO;
    Ref<Renderer> _modBg;
    Ref<Renderer> _modIconFront;
    Ref<Renderer> _modIconBack;
    Ref<graphics::SimpleRotator> _rotator;
};

/// The joints of the box that carry the mods during its opening.
struct GatchaBoxModJoints {
    Ref<SceneObject> _centerMod;
    std::vector<Ref<SceneObject>> _modJointsList;

    void Describe(Fields& fields);
    const Ref<SceneObject>& CenterMod() const { return _centerMod; }
    const std::vector<Ref<SceneObject>>& ModJointList() const { return _modJointsList; }
};

/// The shared 3D view of the mod popups: one model alone, a row of them, or a box that opens and delivers them. Its
/// camera draws its own layer into a picture over the popup that uses it.
class Mod3DModelView final : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// Other names for the set-ups below: a display without the box, and a box that opens. Our popups call the
    /// set-ups by their own names.
    void Show3DView(const ModItemPtr& mod, Vector3 showPos) { SetUpSingleDisplay(mod, showPos); }
    void Show3DView(const std::vector<ModItemPtr>& modList, const std::vector<Vector3>& showPosList) {
        SetUpMultipleDisplay(modList, showPosList);
    }
    void PlayGatchaBoxAnim(const ModItemPtr& mod) { SetUpSingleAnimate(mod); }
    void PlayGatchaBoxAnim(const std::vector<ModItemPtr>& modList) { SetUpMultipleAnimate(modList); }

    void SetUpSingleDisplay(const ModItemPtr& mod, Vector3 showPos);
    void SetUpMultipleDisplay(const std::vector<ModItemPtr>& modList, const std::vector<Vector3>& showPosList);
    void SetUpSingleAnimate(const ModItemPtr& mod);
    void SetUpMultipleAnimate(const std::vector<ModItemPtr>& modList);
    /// Only while the box is opening: puts everything back and stops the box's sound.
    void SkipAnim();
    void ResetView();
    static void FixChildLayers(SceneObject& sceneObject, int layer);

    void OnGatchaAnimStart();
    void OnGatchaAnimModDelivered();

    /// A popup that shows the view; the picture is drawn just above the highest one that is showing.
    void AddHost(ModPopupWindow& host);

    const Ref<Camera>& ModCamera() const { return _modCamera; }
    const Ref<Mod3DModel>& SingleMod() const { return _singleMod; }
    const Ref<SceneObject>& MultipleModsParentGo() const { return _multipleModsParentGo; }
    const std::vector<Ref<Mod3DModel>>& MultipleModList() const { return _multipleModsList; }
    const Ref<GatchaAnimEvents>& GatchaBoxEvents() const { return _gatchaBoxEvents; }
    const Ref<GatchaAudioPlayer>& GatchaAudioPlayer() const { return _gatchaAudioPlayer; }
    /// The box's animation. Nothing in the game reads it: the popups go through the operations above, and only the
    /// tests of the box opening look at whether it runs.
    const Ref<Animator>& GatchaBoxAnimator() const { return _gatchaBoxAnimator; }
    Vector3 ModStorePopupPos() const;
    Vector3 ModStoreOwnedPos() const;
    std::vector<Vector3> PackStorePopupPos() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    void PlaceBox();
    void FitPicture();
    bool BoxIsRunning() const;

    Ref<Camera> _modCamera;
    Ref<SceneObject> _singleModParentGo;
    Ref<Mod3DModel> _singleMod;
    Ref<SceneObject> _multipleModsParentGo;
    std::vector<Ref<Mod3DModel>> _multipleModsList;
    std::string _renderLayerName;
    Ref<Animator> _gatchaBoxAnimator;
    Ref<GatchaAnimEvents> _gatchaBoxEvents;
    Ref<mods::GatchaAudioPlayer> _gatchaAudioPlayer;
    GatchaBoxModJoints _modJoints;
    Ref<Transform> _gatchaBoxStartPos;
    Ref<Transform> _modStorePopupPosition;
    Ref<Transform> _modStoreOwnedPosition;
    std::vector<Ref<Transform>> _packStorePopupPositions;
    bool _isSingle = false;

    /// How far above its host's panel the picture is drawn.
    int _pictureDepthAbove = 50;
    std::vector<Ref<ModPopupWindow>> _hosts;
    // A root object of its own, not under the view, and destroyed apart from it: each use checks it is still there.
    Ref<Canvas> _pictureCanvas;
    Ref<Image> _picture;
    Ref<RenderTexture> _texture;
};

/// Makes the shared 3D view once the mods bundle is on the device, and hands it to the mod manager. It holds no list
/// of the mod popups: each is made when first asked for and waits for the view itself (`ModPopupWindow`).
class Mod3DViewSpawner final : public Component {
public:
    void Describe(Fields& fields) override;

    bool WasInstantiated() const { return static_cast<bool>(_mod3DViewGo); }
    /// Starts the creation when no view exists.
    void InstantiateMod3DView();

private:
    void OnCreate() override;
    Routine WaitForModsBundle();
    Routine InstantiateRoutine();

    Ref<SceneObject> _mod3DViewGo;
    /// A creation is under way: the view exists only once its template has come, and a second call meanwhile would
    /// make a second view.
    bool _instantiating = false;
};

}  // namespace karvex::mods
