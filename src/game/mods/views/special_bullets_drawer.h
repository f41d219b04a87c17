#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::shooting {
class CharacterShooter;
}  // namespace karvex::shooting

namespace karvex::mods {

class SpecialBulletData;
class SpecialBulletsDrawer;

/// One bullet of the drawer. While its bullet is not the one fired it shows that bullet; selected, it offers the
/// ordinary ammunition instead.
class SpecialBulletsIcon final : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(SpecialBulletsDrawer* drawer, const Ref<SpecialBulletData>& bullet,
              const Ref<SpecialBulletData>& defaultBullet, bool isSpecialBullet);
    void SetSpecialBulletData(const SpecialBulletData& data);
    void OnTap();
    void SwitchBulletData();
    void AmountChanged(int amount);
    void SetButtonEnabled(bool active, bool setAimBlocker);
    void SetDefaultBullet();
    void ResetState();

    const Ref<SpecialBulletData>& BulletData() const { return _bulletData; }
    bool ShowingSpecialBullet() const { return _showingSpecialBullet; }
    /// Named so as not to hide the type of the field; the checks of the drawer read it, the drawer goes through
    /// `SetButtonEnabled`.
    const Ref<Button>& GetButton() const { return button; }

private:
    void OnDestroy() override;
    bool IsDefault() const;

    Ref<Button> button;
    Ref<Image> iconImage;
    Ref<Image> selectionImage;
    Ref<Label> amountText;
    Ref<SceneObject> infiniteSymbol;
    Ref<SceneObject> aimBlockerCollider;
    Ref<SpecialBulletData> _bulletData;
    Ref<SpecialBulletData> defaultBulletData;
    SpecialBulletsDrawer* bulletsDrawer = nullptr;
    bool _showingSpecialBullet = false;
};

/// The arena HUD's drawer of special bullets: it folds and unfolds, tells what is left, and announces the colour of
/// the bullet that will be fired.
class SpecialBulletsDrawer final : public Component {
public:
    /// The icon colour of the bullet that will now be fired.
    Signal<Color> OnBulletSwitch;

    void Describe(Fields& fields) override;

    void Init(const std::vector<Ref<SpecialBulletData>>& equippedSpecialBullets);
    void OnTap();
    void OnShot();
    void FoldDrawer();
    void UnfoldDrawer();
    /// True when a switch follows.
    bool SelectBullet(SpecialBulletsIcon& icon);
    void SetButtonsActive(bool active);
    void AnimateAmountChange(const std::string& amount);
    void SwitchBulletColor(Color color);

    // What the HUD's checks read back; the HUD itself goes through the operations above.
    bool Folded() const { return folded; }
    Vector2 FoldedSize() const { return foldedSize; }
    Vector2 UnfoldedSize() const { return unfoldedSize; }
    Ref<SpecialBulletsIcon> IconOf(const std::string& bulletId) const;
    const Ref<SpecialBulletData>& DefaultBullet() const { return defaultBulletData; }

private:
    void OnDestroy() override;
    void Fold(bool fold);

    Ref<CanvasGroup> drawerCanvasGroup;
    Ref<SpecialBulletData> defaultBulletData;
    Ref<SpecialBulletsIcon> firstIcon;
    Ref<Transform> container;
    Ref<SpecialBulletsIcon> iconTemplate;
    float baseWidth = 118;
    float stepWidth = 87;
    Curve unfoldCurve;
    Curve foldCurve;
    float animationDuration = 0.5F;
    Curve arrowCurve;
    Ref<RectTransform> drawerArrow;
    Ref<SceneObject> amountTextObject;
    float amountAnimDuration = 0.25F;
    float amountAnimDeltaScale = 1.3F;
    Curve amountAnimCurve;
    Ref<RectTransform> rectTransform;
    Vector2 foldedSize;
    Vector2 unfoldedSize;
    Sequence tweenerID;
    bool folded = false;
    Ref<Transform> amountTextTransform;
    Ref<Label> amountText;
    Tween amountAnimTweener;
    // The level's shooter, whose shots fold the drawer: none before the drawer is set up, or outside a level.
    Ref<shooting::CharacterShooter> arenaCharacter;
    std::map<std::string, Ref<SpecialBulletsIcon>> bulletsIconsDict;
};

}  // namespace karvex::mods
