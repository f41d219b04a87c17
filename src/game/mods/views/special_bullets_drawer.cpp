#include "game/mods/views/special_bullets_drawer.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::mods {

KARVEX_COMPONENT(SpecialBulletsIcon);
KARVEX_COMPONENT(SpecialBulletsDrawer);

// The icon

void SpecialBulletsIcon::Describe(Fields& fields) {
    fields("button", _button);
    fields("iconImage", _iconImage);
    fields("selectionImage", _selectionImage);
    fields("amountText", _amountText);
    fields("infiniteSymbol", _infiniteSymbol);
    fields("aimBlockerCollider", _aimBlockerCollider);
    fields.Method("OnTap", &SpecialBulletsIcon::OnTap);
}

bool SpecialBulletsIcon::IsDefault() const {
    return !_bulletData || (_defaultBulletData && _bulletData->UniqueId() == _defaultBulletData->UniqueId());
}

void SpecialBulletsIcon::Init(SpecialBulletsDrawer* drawer, const Ref<SpecialBulletData>& bullet,
                              const Ref<SpecialBulletData>& defaultBullet, bool isSpecialBullet) {
    _bulletsDrawer = drawer;
    _bulletData = bullet;
    _defaultBulletData = defaultBullet;
    _showingSpecialBullet = isSpecialBullet;
    if (!_bulletData) return;
    _bulletData->arenaSelected = false;
    if (!IsDefault()) {
        // An icon set up again listens once: twice, each shot would pulse and tap it twice.
        _bulletData->OnBulletConsumed.UnsubscribeAll(this);
        _bulletData->OnBulletConsumed.Subscribe(this, &SpecialBulletsIcon::AmountChanged);
        if (_bulletData->Amount() == 0 && _button) _button->SetInteractable(false);
    }
    SetSpecialBulletData(*_bulletData);
}

void SpecialBulletsIcon::SetSpecialBulletData(const SpecialBulletData& data) {
    // A bullet authored without a HUD sprite keeps the template's picture rather than showing none.
    if (_iconImage && data.HudSprite()) _iconImage->SetSprite(data.HudSprite());
    if (_selectionImage) _selectionImage->SetColor(data.IconColor());
    const bool isDefault = _defaultBulletData && data.UniqueId() == _defaultBulletData->UniqueId();
    if (_infiniteSymbol) _infiniteSymbol->SetActive(isDefault);
    if (_amountText) {
        _amountText->GetSceneObject().SetActive(!isDefault);
        if (!isDefault) _amountText->SetText(std::to_string(data.Amount()));
    }
}

void SpecialBulletsIcon::OnTap() {
    if (!_bulletsDrawer) return;
    if (const Ref<menus::MenuMusic> music = FindObjectOfType<menus::MenuMusic>()) music->PlayButtonInnerMenuClip();
    if (_bulletsDrawer->SelectBullet(*this)) SwitchBulletData();
}

void SpecialBulletsIcon::SwitchBulletData() {
    if (!_bulletData) return;
    _bulletData->arenaSelected = _showingSpecialBullet;
    _showingSpecialBullet = !_showingSpecialBullet;
    if (_bulletsDrawer) {
        const Ref<SpecialBulletData>& shown = _showingSpecialBullet ? _defaultBulletData : _bulletData;
        if (shown) _bulletsDrawer->SwitchBulletColor(shown->IconColor());
    }
    if (_showingSpecialBullet) {
        SetSpecialBulletData(*_bulletData);
    } else {
        SetDefaultBullet();
    }
}

void SpecialBulletsIcon::AmountChanged(int amount) {
    if (!_bulletsDrawer) return;
    _bulletsDrawer->AnimateAmountChange(std::to_string(amount));
    if (amount != 0) return;
    // A selected bullet that runs out hands back to the ordinary ammunition. Only a selected bullet is fired, so only
    // it runs out here; a tap on any other icon would select a bullet that has none left.
    if (!_showingSpecialBullet) OnTap();
    if (_button) _button->SetInteractable(false);
}

void SpecialBulletsIcon::SetButtonEnabled(bool active, bool setAimBlocker) {
    if (_button) _button->SetEnabled(active);
    if (setAimBlocker && _aimBlockerCollider) _aimBlockerCollider->SetActive(active);
}

void SpecialBulletsIcon::SetDefaultBullet() {
    if (_defaultBulletData) SetSpecialBulletData(*_defaultBulletData);
}

void SpecialBulletsIcon::ResetState() {
    _showingSpecialBullet = true;
    if (!_bulletData) return;
    _bulletData->arenaSelected = false;
    SetSpecialBulletData(*_bulletData);
}

void SpecialBulletsIcon::OnDestroy() {
    if (_bulletData && !IsDefault()) _bulletData->OnBulletConsumed.UnsubscribeAll(this);
}

// The drawer

void SpecialBulletsDrawer::Describe(Fields& fields) {
    fields("drawerCanvasGroup", _drawerCanvasGroup);
    fields("defaultBulletData", _defaultBulletData);
    fields("firstIcon", _firstIcon);
    fields("container", _container);
    fields("iconTemplate", _iconTemplate);
    fields("baseWidth", _baseWidth);
    fields("stepWidth", _stepWidth);
    fields("unfoldCurve", _unfoldCurve);
    fields("foldCurve", _foldCurve);
    fields("animationDuration", _animationDuration);
    fields("arrowCurve", _arrowCurve);
    fields("drawerArrow", _drawerArrow);
    fields("amountTextObject", _amountTextObject);
    fields("amountAnimDuration", _amountAnimDuration);
    fields("amountAnimDeltaScale", _amountAnimDeltaScale);
    fields("amountAnimCurve", _amountAnimCurve);
    fields("rectTransform", _rectTransform);
    fields.Method("OnTap", &SpecialBulletsDrawer::OnTap);
}

void SpecialBulletsDrawer::Init(const std::vector<Ref<SpecialBulletData>>& equippedSpecialBullets) {
    if (_amountTextObject) {
        _amountTextTransform = &_amountTextObject->GetTransform();
        _amountText = _amountTextObject->GetComponent<Label>();
    }
    if (_firstIcon) _firstIcon->Init(this, _defaultBulletData, _defaultBulletData, false);
    if (equippedSpecialBullets.empty()) {
        if (_drawerCanvasGroup) {
            _drawerCanvasGroup->SetAlpha(0.7F);
            _drawerCanvasGroup->SetBlocksRaycasts(false);
        }
        return;
    }
    for (const Ref<SpecialBulletData>& bullet : equippedSpecialBullets) {
        if (!bullet || !_iconTemplate || !_container) continue;
        const Ref<SpecialBulletsIcon> icon = Instantiate(_iconTemplate, *_container);
        icon->GetSceneObject().SetActive(true);
        icon->Init(this, bullet, _defaultBulletData, true);
        _bulletsIconsDict[bullet->UniqueId()] = icon;
    }
    const float height = _rectTransform ? _rectTransform->Size().y : 0;
    _foldedSize = {_baseWidth, height};
    _unfoldedSize = {_baseWidth + _stepWidth * static_cast<float>(equippedSpecialBullets.size()), height};
    SetButtonsActive(false);
    if (_rectTransform) _rectTransform->SetSize(_foldedSize);
    _folded = true;
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) _arenaCharacter = level->Player();
    if (_arenaCharacter) {
        // The HUD shows the drawer again in a rematch: it folds once a shot.
        _arenaCharacter->AfterShot.UnsubscribeAll(this);
        _arenaCharacter->AfterShot.Subscribe(this, &SpecialBulletsDrawer::OnShot);
    }
}

Ref<SpecialBulletsIcon> SpecialBulletsDrawer::IconOf(const std::string& bulletId) const {
    const auto found = _bulletsIconsDict.find(bulletId);
    return found == _bulletsIconsDict.end() ? nullptr : found->second;
}

void SpecialBulletsDrawer::OnTap() {
    if (_folded) {
        UnfoldDrawer();
    } else {
        FoldDrawer();
    }
}

void SpecialBulletsDrawer::OnShot() {
    FoldDrawer();
}

void SpecialBulletsDrawer::FoldDrawer() {
    if (!_folded) Fold(true);
}

void SpecialBulletsDrawer::UnfoldDrawer() {
    if (_folded) Fold(false);
}

void SpecialBulletsDrawer::Fold(bool folded) {
    _tweenerID.Kill();
    _tweenerID = Sequence(this);
    _folded = folded;
    SetButtonsActive(!folded);
    if (_rectTransform) {
        const Ref<RectTransform> rect = _rectTransform;
        _tweenerID.Append(tween::To(
                              this, [rect] { return rect->Size(); }, [rect](Vector2 size) { rect->SetSize(size); },
                              folded ? _foldedSize : _unfoldedSize, _animationDuration)
                              .SetEase(folded ? _foldCurve : _unfoldCurve));
    }
    if (_drawerArrow) {
        _tweenerID.Join(
            tween::LocalRotate(_drawerArrow->GetTransform(), {0, 0, folded ? 180.0F : 0.0F}, _animationDuration)
                .SetEase(_arrowCurve));
    }
}

bool SpecialBulletsDrawer::SelectBullet(SpecialBulletsIcon& icon) {
    FoldDrawer();
    if (_firstIcon && &icon == _firstIcon.Get()) return false;
    if (_firstIcon) {
        if (icon.ShowingSpecialBullet() && icon.BulletData()) {
            _firstIcon->SetSpecialBulletData(*icon.BulletData());
        } else {
            _firstIcon->SetDefaultBullet();
        }
    }
    for (const auto& [id, other] : _bulletsIconsDict) {
        if (other && other.Get() != &icon) other->ResetState();
    }
    return true;
}

void SpecialBulletsDrawer::SetButtonsActive(bool active) {
    if (_firstIcon) _firstIcon->SetButtonEnabled(active, false);
    for (const auto& [id, icon] : _bulletsIconsDict) {
        if (icon) icon->SetButtonEnabled(active, true);
    }
}

void SpecialBulletsDrawer::AnimateAmountChange(const std::string& amount) {
    if (_amountText) _amountText->SetText(amount);
    _amountAnimTweener.Kill();
    if (!_amountTextTransform) return;
    // Each pulse starts from the text's own size: one cut short by the next shot would leave it where it stopped.
    _amountTextTransform->SetLocalScale({1, 1, 1});
    _amountAnimTweener =
        tween::Scale(*_amountTextTransform, {_amountAnimDeltaScale, _amountAnimDeltaScale, _amountAnimDeltaScale},
                     _amountAnimDuration)
            .SetEase(_amountAnimCurve);
}

void SpecialBulletsDrawer::SwitchBulletColor(Color color) {
    OnBulletSwitch(color);
}

void SpecialBulletsDrawer::OnDestroy() {
    if (_arenaCharacter) _arenaCharacter->AfterShot.UnsubscribeAll(this);
}

}  // namespace karvex::mods
