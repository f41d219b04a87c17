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
    const Ref<Button>& GetButton() const { return _button; }

private:
    void OnDestroy() override;
    bool IsDefault() const;

    Ref<Button> _button;
    Ref<Image> _iconImage;
    Ref<Image> _selectionImage;
    Ref<Label> _amountText;
    Ref<SceneObject> _infiniteSymbol;
    Ref<SceneObject> _aimBlockerCollider;
    Ref<SpecialBulletData> _bulletData;
    Ref<SpecialBulletData> _defaultBulletData;
    SpecialBulletsDrawer* _bulletsDrawer = nullptr;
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
    bool Folded() const { return _folded; }
    Vector2 FoldedSize() const { return _foldedSize; }
    Vector2 UnfoldedSize() const { return _unfoldedSize; }
    Ref<SpecialBulletsIcon> IconOf(const std::string& bulletId) const;
    const Ref<SpecialBulletData>& DefaultBullet() const { return _defaultBulletData; }

private:
    void OnDestroy() override;
    void Fold(bool fold);

    Ref<CanvasGroup> _drawerCanvasGroup;
    Ref<SpecialBulletData> _defaultBulletData;
    Ref<SpecialBulletsIcon> _firstIcon;
    Ref<Transform> _container;
    Ref<SpecialBulletsIcon> _iconTemplate;
    float _baseWidth = 118;
    float _stepWidth = 87;
    Curve _unfoldCurve;
    Curve _foldCurve;
    float _animationDuration = 0.5F;
    Curve _arrowCurve;
    Ref<RectTransform> _drawerArrow;
    Ref<SceneObject> _amountTextObject;
    float _amountAnimDuration = 0.25F;
    float _amountAnimDeltaScale = 1.3F;
    Curve _amountAnimCurve;
    Ref<RectTransform> _rectTransform;
    Vector2 _foldedSize;
    Vector2 _unfoldedSize;
    Sequence _tweenerID;
    bool _folded = false;
    Ref<Transform> _amountTextTransform;
    Ref<Label> _amountText;
    Tween _amountAnimTweener;
    // The level's shooter, whose shots fold the drawer: none before the drawer is set up, or outside a level.
    Ref<shooting::CharacterShooter> _arenaCharacter;
    std::map<std::string, Ref<SpecialBulletsIcon>> _bulletsIconsDict;
};

}  // namespace karvex::mods
