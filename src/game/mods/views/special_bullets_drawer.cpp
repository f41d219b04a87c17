/*
 * Runs the HUD drawer in which a player swaps the ordinary ammunition for a special bullet. The
 * drawer's Init makes the icons; a tapped icon calls SelectBullet, which folds the drawer, updates
 * the main icon and resets the other icons, and then the tapped icon flips itself. A special
 * icon's selection is kept both in its _showingSpecialBullet and in arenaSelected on the bullet
 * data, and the two must change together. Shots come back through AmountChanged, which pulses the
 * drawer's amount text and drops the selection at zero.
 */
#include "game/mods/views/special_bullets_drawer.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/numbers.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::mods {

KARVEX_COMPONENT(SpecialBulletsIcon);
KARVEX_COMPONENT(SpecialBulletsDrawer);

// The icon

void SpecialBulletsIcon::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields.Required("iconImage", _iconImage);
    fields.Required("selectionImage", _selectionImage);
    fields.Required("amountText", _amountText);
    fields.Required("infiniteSymbol", _infiniteSymbol);
    fields.Required("aimBlockerCollider", _aimBlockerCollider);
    fields.Method("OnTap", &SpecialBulletsIcon::OnTap);
}

// Needs both data references, which Init sets; OnDestroy therefore checks _bulletData before
// calling this.
bool SpecialBulletsIcon::IsDefault() const {
    return _bulletData->UniqueId() == _defaultBulletData->UniqueId();
}

// The main icon gets the ordinary bullet as both arguments, so IsDefault() holds and it does not
// listen for shots. A special icon starts with isSpecialBullet true: it shows its own bullet,
// which means that bullet is not selected.
void SpecialBulletsIcon::Init(SpecialBulletsDrawer* drawer, const Ref<SpecialBulletData>& bullet,
                              const Ref<SpecialBulletData>& defaultBullet, bool isSpecialBullet) {
    _bulletsDrawer = drawer;
    _bulletData = bullet;
    _defaultBulletData = defaultBullet;
    _showingSpecialBullet = isSpecialBullet;
    _bulletData->arenaSelected = false;
    if (!IsDefault()) {
        // An icon set up again listens once: twice, each shot would pulse and tap it twice.
        _bulletData->OnBulletConsumed.Unsubscribe(this, &SpecialBulletsIcon::AmountChanged);
        _bulletData->OnBulletConsumed.Subscribe(this, &SpecialBulletsIcon::AmountChanged);
        if (_bulletData->Amount() == 0) _button->SetInteractable(false);
    }
    SetSpecialBulletData(*_bulletData);
}

// Changes only what is drawn, not _bulletData or the selection, so a special icon can show the
// ordinary bullet and the main icon a special one.
void SpecialBulletsIcon::SetSpecialBulletData(const SpecialBulletData& data) {
    _iconImage->SetSprite(data.HudSprite());
    _selectionImage->SetColor(data.IconColor());
    const bool isDefault = data.UniqueId() == _defaultBulletData->UniqueId();
    _infiniteSymbol->SetActive(isDefault);
    _amountText->GetSceneObject().SetActive(!isDefault);
    // Grouped as the game writes every amount: a player may hold more than 999 bullets of a kind.
    if (!isDefault) _amountText->SetText(localization::Number(data.Amount()));
}

void SpecialBulletsIcon::OnTap() {
    if (!_bulletsDrawer) return;
    if (const Ref<menus::MenuMusic> music = FindObjectOfType<menus::MenuMusic>()) music->PlayButtonInnerMenuClip();
    // SelectBullet reads the icon's state from before the tap, so the flip has to follow it. For
    // the main icon it returns false and nothing flips.
    if (_bulletsDrawer->SelectBullet(*this)) SwitchBulletData();
}

// On an unselected icon the flag is true: arenaSelected takes that true, the flag turns false, the
// drawer gets the special bullet's colour and the icon shows the ordinary bullet as the way back.
// The next call reverses all of it. arenaSelected must be set before the flip, as it takes the old
// value.
void SpecialBulletsIcon::SwitchBulletData() {
    _bulletData->arenaSelected = _showingSpecialBullet;
    _showingSpecialBullet = !_showingSpecialBullet;
    const Ref<SpecialBulletData>& shown = _showingSpecialBullet ? _defaultBulletData : _bulletData;
    _bulletsDrawer->SwitchBulletColor(shown->IconColor());
    if (_showingSpecialBullet) {
        SetSpecialBulletData(*_bulletData);
    } else {
        SetDefaultBullet();
    }
}

// The number goes to the drawer's text only. The icon's own is read again from Amount() when its
// bullet is next shown, as in the switch back at zero.
void SpecialBulletsIcon::AmountChanged(int amount) {
    if (!_bulletsDrawer) return;
    // Grouped, as the icon writes it.
    _bulletsDrawer->AnimateAmountChange(localization::Number(amount));
    if (amount != 0) return;
    // A selected bullet that runs out hands back to the ordinary ammunition. Only a selected bullet is fired, so only
    // it runs out here; a tap on any other icon would select a bullet that has none left.
    if (!_showingSpecialBullet) OnTap();
    _button->SetInteractable(false);
}

// Folding uses SetEnabled and a spent bullet SetInteractable, so unfolding makes no call that
// turns a spent icon interactable again.
void SpecialBulletsIcon::SetButtonEnabled(bool active, bool setAimBlocker) {
    _button->SetEnabled(active);
    if (setAimBlocker) _aimBlockerCollider->SetActive(active);
}

void SpecialBulletsIcon::SetDefaultBullet() {
    SetSpecialBulletData(*_defaultBulletData);
}

// Does not tell the drawer, so the main icon and the colour are left to the caller.
void SpecialBulletsIcon::ResetState() {
    _showingSpecialBullet = true;
    _bulletData->arenaSelected = false;
    SetSpecialBulletData(*_bulletData);
}

void SpecialBulletsIcon::OnDestroy() {
    // A HUD that never showed its drawer never set its main icon up.
    if (_bulletData && !IsDefault())
        _bulletData->OnBulletConsumed.Unsubscribe(this, &SpecialBulletsIcon::AmountChanged);
}

// The drawer

void SpecialBulletsDrawer::Describe(Fields& fields) {
    fields.Required("drawerCanvasGroup", _drawerCanvasGroup);
    fields.Required("defaultBulletData", _defaultBulletData);
    fields.Required("firstIcon", _firstIcon);
    fields.Required("container", _container);
    fields.Required("iconTemplate", _iconTemplate);
    fields("baseWidth", _baseWidth);
    fields("stepWidth", _stepWidth);
    fields("unfoldCurve", _unfoldCurve);
    fields("foldCurve", _foldCurve);
    fields("animationDuration", _animationDuration);
    fields("arrowCurve", _arrowCurve);
    fields.Required("drawerArrow", _drawerArrow);
    fields.Required("amountTextObject", _amountTextObject);
    fields("amountAnimDuration", _amountAnimDuration);
    fields("amountAnimDeltaScale", _amountAnimDeltaScale);
    fields("amountAnimCurve", _amountAnimCurve);
    fields.Required("rectTransform", _rectTransform);
    fields.Method("OnTap", &SpecialBulletsDrawer::OnTap);
}

void SpecialBulletsDrawer::Init(const std::vector<Ref<SpecialBulletData>>& equippedSpecialBullets) {
    _amountTextTransform = &_amountTextObject->GetTransform();
    _amountText = _amountTextObject->GetComponent<Label>();
    _firstIcon->Init(this, _defaultBulletData, _defaultBulletData, false);
    // With nothing to choose, Init ends here, before the folding sizes and the shot subscription
    // are set up.
    if (equippedSpecialBullets.empty()) {
        _drawerCanvasGroup->SetAlpha(0.7F);
        _drawerCanvasGroup->SetBlocksRaycasts(false);
        return;
    }
    for (const Ref<SpecialBulletData>& bullet : equippedSpecialBullets) {
        // An empty slot of the loadout shows no icon.
        if (!bullet) continue;
        const Ref<SpecialBulletsIcon> icon = Instantiate(_iconTemplate, *_container);
        // The template is kept switched off in the HUD, so that it is no icon of its own.
        icon->GetSceneObject().SetActive(true);
        icon->Init(this, bullet, _defaultBulletData, true);
        _bulletsIconsDict[bullet->UniqueId()] = icon;
    }
    // Both sizes share the current height, so folding changes the width alone. With three bullets
    // the unfolded width is _baseWidth + 3 * _stepWidth.
    const float height = _rectTransform->Size().y;
    _foldedSize = {_baseWidth, height};
    _unfoldedSize = {_baseWidth + _stepWidth * static_cast<float>(equippedSpecialBullets.size()), height};
    // The first folded state is set directly, without animation, and after the loop, since
    // SetButtonsActive reaches only icons already in the map.
    SetButtonsActive(false);
    _rectTransform->SetSize(_foldedSize);
    _folded = true;
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) _arenaCharacter = level->Player();
    if (_arenaCharacter) {
        // The HUD shows the drawer again in a rematch: it folds once a shot.
        _arenaCharacter->AfterShot.Unsubscribe(this, &SpecialBulletsDrawer::OnShot);
        _arenaCharacter->AfterShot.Subscribe(this, &SpecialBulletsDrawer::OnShot);
    }
}

// Gives an empty reference for an unknown id. The main icon is not entered in the map.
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
    // A shot with the drawer already folded starts no new animation.
    if (!_folded) Fold(true);
}

void SpecialBulletsDrawer::UnfoldDrawer() {
    if (_folded) Fold(false);
}

void SpecialBulletsDrawer::Fold(bool fold) {
    // Killed first, or two sequences would write the size at once. _folded and the buttons change
    // as the animation starts, so a tap halfway turns it round from the size reached.
    _tweenerID.Kill();
    _tweenerID = Sequence(this);
    _folded = fold;
    SetButtonsActive(!fold);
    const Ref<RectTransform> rect = _rectTransform;
    _tweenerID.Append(tween::To(
                          this, [rect] { return rect->Size(); }, [rect](Vector2 size) { rect->SetSize(size); },
                          fold ? _foldedSize : _unfoldedSize, _animationDuration)
                          .SetEase(fold ? _foldCurve : _unfoldCurve));
    _tweenerID.Join(tween::LocalRotate(_drawerArrow->GetTransform(), {0, 0, fold ? 180.0F : 0.0F}, _animationDuration)
                        .SetEase(_arrowCurve));
}

// Returns whether the icon should flip itself. With A selected, a tap on B puts B on the main icon
// and resets A; a second tap on B finds it showing the ordinary bullet and puts that back on the
// main icon.
bool SpecialBulletsDrawer::SelectBullet(SpecialBulletsIcon& icon) {
    FoldDrawer();
    if (&icon == _firstIcon.Get()) return false;
    if (icon.ShowingSpecialBullet()) {
        _firstIcon->SetSpecialBulletData(*icon.BulletData());
    } else {
        _firstIcon->SetDefaultBullet();
    }
    for (const auto& [id, other] : _bulletsIconsDict) {
        // The tapped icon is left out because it still has to flip from its present state.
        if (other.Get() != &icon) other->ResetState();
    }
    return true;
}

void SpecialBulletsDrawer::SetButtonsActive(bool active) {
    _firstIcon->SetButtonEnabled(active, false);
    for (const auto& [id, icon] : _bulletsIconsDict) icon->SetButtonEnabled(active, true);
}

// Needs the drawer's Init, which finds the label and its transform.
void SpecialBulletsDrawer::AnimateAmountChange(const std::string& amount) {
    _amountText->SetText(amount);
    _amountAnimTweener.Kill();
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
    // Empty unless an Init got as far as finding the level's player.
    if (_arenaCharacter) _arenaCharacter->AfterShot.Unsubscribe(this, &SpecialBulletsDrawer::OnShot);
}

}  // namespace karvex::mods
