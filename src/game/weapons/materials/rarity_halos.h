#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/screens/view_controller.h"
#include "framework/ui/windows/window_view.h"
#include "game/weapons/materials/materials_model.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_types.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex {
class Button;
class Camera;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::weapons {

class ParameterIconProvider;
class RifleView;

/// The parameter that each material part enhances.
class IModifiedParamSelector {
public:
    virtual ~IModifiedParamSelector() = default;
    /// As a number: every parameter that a part enhances is one.
    virtual float Select(const Params& modifiedParams, MaterialPart materialPart) const = 0;
    virtual Param GetSelectedParam(MaterialPart materialPart) const = 0;
};

/// Ammo the damage, muzzle the fire rate, body and grip the reload time, scope the zoom, magazine the clip.
class LocalMaterialsModifiedParamSelector final : public IModifiedParamSelector {
public:
    float Select(const Params& modifiedParams, MaterialPart materialPart) const override;
    Param GetSelectedParam(MaterialPart materialPart) const override;
};

struct RarityHaloViewData {
    Rarity rarity = Rarity::None;
    std::string localizedRarityName;
    std::string enhancedParameterBonusText;
    std::string enhancedParameterText;
    Param enhancedParameter = Param::Level;
    Sprite icon;
};

struct RaritiesHalosViewData {
    std::map<MaterialPart, RarityHaloViewData> partsViewData;
};

struct RarityParametersInfoViewData {
    std::string enhancementText;
    std::string enhancedParameterText;
    std::string rarityText;
    Color rarityColor;
    Param enhancedParameter = Param::Level;
    Sprite parameterIcon;
};

/// Where each material part of the shown weapon is, in the world.
class IPartPosition {
public:
    virtual ~IPartPosition() = default;
    virtual Vector3 GetMuzzle() const = 0;
    virtual Vector3 GetAmmo() const = 0;
    virtual Vector3 GetBodyGrip() const = 0;
    virtual Vector3 GetScope() const = 0;
    virtual Vector3 GetMagazine() const = 0;
};

/// The parts of the rifle view's model: the mean of their slots' positions; zero without a model.
class RifleViewPartsPosition final : public IPartPosition {
public:
    explicit RifleViewPartsPosition(RifleView& rifleView);

    Vector3 GetMuzzle() const override;
    Vector3 GetAmmo() const override;
    Vector3 GetBodyGrip() const override;
    Vector3 GetScope() const override;
    Vector3 GetMagazine() const override;

    static Vector3 CalculateMeanPosition(const std::vector<std::vector<Ref<Transform>>>& collections);

private:
    static Vector3 AggregatePositionsToSum(Vector3 sum, const std::vector<Ref<Transform>>& collection);
    Vector3 Mean(std::initializer_list<WeaponSlotType> slots) const;

    Ref<RifleView> _rifleView;
};

/// A world point as a position on the canvas, from its centre. The camera's picture is shown over `picture`, or over
/// the whole canvas when there is none.
class WorldToScreenSpaceTransformer {
public:
    WorldToScreenSpaceTransformer(Ref<RectTransform> canvas, Ref<Camera> camera, Ref<RectTransform> picture = {});

    Vector2 ToScreenPosition(Vector3 world) const;

private:
    Ref<RectTransform> _canvas;
    Ref<Camera> _camera;
    Ref<RectTransform> _picture;
};

/// The panel that a pressed halo opens: the part's bonus to its parameter, and the rarity of its material.
class RarityParametersInfoView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;
    void Setup(const RarityParametersInfoViewData& data);
    const Ref<RectTransform>& Position() const { return _position; }

protected:
    void OnCreate() override;

private:
    Ref<Label> _infoText;
    Ref<Label> _enhancedParameterText;
    Ref<Label> _rarityText;
    Ref<RectTransform> _position;
    Ref<Image> _enhancedParameterImage;
    std::string _enhancedPartName;
    Ref<Label> _enhancedPartText;
};

/// One part's halo, in the colour of its rarest material; held, it shows its panel joined to it by a line. Its images,
/// button, line and panel are all required of its template.
class RarityHaloView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;
    void Setup(const RarityHaloViewData& data);
    void SetRarity(Rarity rarity);
    void SetNotFound();
    void ShowHalos(bool show);
    void UpdateViewPosition(Vector2 position);
    void OnHold();
    void OnRelease();
    /// Whether the part has no material, and the panel a press opens; the screen's tests read them.
    bool IsNotFound() const { return _isNotFound; }
    const Ref<RarityParametersInfoView>& InfoView() const { return _infoView; }

protected:
    void OnCreate() override;

private:
    void UpdateRectLinePosition();

    Ref<RectTransform> _position;
    Ref<Image> _haloButtonBoundaries;
    Ref<Image> _haloButtonCenter;
    Ref<Image> _haloButtonCenterOutline;
    Ref<Button> _haloButton;
    Ref<RectTransform> _rectLine;
    Ref<RarityParametersInfoView> _infoView;
    bool _isNotFound = true;
};

/// The five halos over the weapon's parts, each following its part on the screen.
class RaritiesHalosView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;
    void Setup(std::shared_ptr<IPartPosition> partPositions, Ref<Camera> camera, Ref<RectTransform> uiCanvas,
               Ref<RectTransform> picture = {});
    void UpdateView(const RaritiesHalosViewData& data);
    void ResetHalosRarities();
    void ShowHalos(bool show);
    /// The halo over that part; the screen's tests read each halo through it.
    Ref<RarityHaloView> HaloOf(MaterialPart part) const;

protected:
    void OnLateUpdate() override;

private:
    void SetupHalo(MaterialPart part, RarityHaloViewData data);

    Ref<ParameterIconProvider> _parameterIconProvider;
    Ref<RarityHaloView> _muzzleHalo;
    Ref<RarityHaloView> _ammoHalo;
    Ref<RarityHaloView> _bodyGripHalo;
    Ref<RarityHaloView> _scopeHalo;
    Ref<RarityHaloView> _magazineHalo;
    Vector2 _muzzleHaloOffset;
    Vector2 _ammoHaloOffset;
    Vector2 _bodyGripHaloOffset;
    Vector2 _scopeHaloOffset;
    Vector2 _magazineHaloOffset;
    std::unique_ptr<WorldToScreenSpaceTransformer> _transformer;
    std::shared_ptr<IPartPosition> _partsPositions;
};

/// Fills the halos with what the weapon's materials give it, against its upgrades alone. The screen adds the halos'
/// window to its own windows, which shows and dismisses it, so this controller has no presentation steps of its own.
class RaritiesHalosViewController final : public ui::WindowViewControllerOf<RaritiesHalosView> {
public:
    explicit RaritiesHalosViewController(const Ref<RaritiesHalosView>& view);

    void Show(const WeaponMaterials& responseWeaponMaterials, const WeaponData& currentWeapon);
    void ShowHalos(bool show);
    void ResetHalosRarities();

private:
    RaritiesHalosViewData BuildRaritiesHalosViewData(const WeaponMaterials& weaponMaterials,
                                                     const Params& modifiedParams) const;
    /// The materials' numbers less the upgrades' alone, once the weapon gives its set with materials.
    static void GetDiffParameters(const WeaponData& currentWeapon, const std::function<void(const Params&)>& onSuccess);

    std::unique_ptr<IModifiedParamSelector> _modifiedParamSelector;
};

}  // namespace karvex::weapons
