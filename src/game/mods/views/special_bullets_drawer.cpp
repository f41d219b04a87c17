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
    fields.Required("button", button);
    fields.Required("iconImage", iconImage);
    fields.Required("selectionImage", selectionImage);
    fields.Required("amountText", amountText);
    fields.Required("infiniteSymbol", infiniteSymbol);
    fields.Required("aimBlockerCollider", aimBlockerCollider);
    fields.Method("OnTap", &SpecialBulletsIcon::OnTap);
}

bool SpecialBulletsIcon::IsDefault() const {
    return _bulletData->UniqueId() == defaultBulletData->UniqueId();
}

void SpecialBulletsIcon::Init(SpecialBulletsDrawer* drawer, const Ref<SpecialBulletData>& bullet,
                              const Ref<SpecialBulletData>& defaultBullet, bool isSpecialBullet) {
    bulletsDrawer = drawer;
    _bulletData = bullet;
    defaultBulletData = defaultBullet;
    _showingSpecialBullet = isSpecialBullet;
    _bulletData->arenaSelected = false;
    if (!IsDefault()) {
        // An icon set up again listens once: twice, each shot would pulse and tap it twice.
        _bulletData->OnBulletConsumed.Unsubscribe(this, &SpecialBulletsIcon::AmountChanged);
        _bulletData->OnBulletConsumed.Subscribe(this, &SpecialBulletsIcon::AmountChanged);
        if (_bulletData->Amount() == 0) button->SetInteractable(false);
    }
    SetSpecialBulletData(*_bulletData);
}

void SpecialBulletsIcon::SetSpecialBulletData(const SpecialBulletData& data) {
    // A bullet authored without a HUD sprite keeps the template's picture rather than showing none.
    if (data.HudSprite()) iconImage->SetSprite(data.HudSprite());
    selectionImage->SetColor(data.IconColor());
    const bool isDefault = data.UniqueId() == defaultBulletData->UniqueId();
    infiniteSymbol->SetActive(isDefault);
    amountText->GetSceneObject().SetActive(!isDefault);
    if (!isDefault) amountText->SetText(std::to_string(data.Amount()));
}

void SpecialBulletsIcon::OnTap() {
    if (!bulletsDrawer) return;
    if (const Ref<menus::MenuMusic> music = FindObjectOfType<menus::MenuMusic>()) music->PlayButtonInnerMenuClip();
    if (bulletsDrawer->SelectBullet(*this)) SwitchBulletData();
}

void SpecialBulletsIcon::SwitchBulletData() {
    _bulletData->arenaSelected = _showingSpecialBullet;
    _showingSpecialBullet = !_showingSpecialBullet;
    const Ref<SpecialBulletData>& shown = _showingSpecialBullet ? defaultBulletData : _bulletData;
    bulletsDrawer->SwitchBulletColor(shown->IconColor());
    if (_showingSpecialBullet) {
        SetSpecialBulletData(*_bulletData);
    } else {
        SetDefaultBullet();
    }
}

void SpecialBulletsIcon::AmountChanged(int amount) {
    if (!bulletsDrawer) return;
    bulletsDrawer->AnimateAmountChange(std::to_string(amount));
    if (amount != 0) return;
    // A selected bullet that runs out hands back to the ordinary ammunition. Only a selected bullet is fired, so only
    // it runs out here; a tap on any other icon would select a bullet that has none left.
    if (!_showingSpecialBullet) OnTap();
    button->SetInteractable(false);
}

void SpecialBulletsIcon::SetButtonEnabled(bool active, bool setAimBlocker) {
    button->SetEnabled(active);
    if (setAimBlocker) aimBlockerCollider->SetActive(active);
}

void SpecialBulletsIcon::SetDefaultBullet() {
    SetSpecialBulletData(*defaultBulletData);
}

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
    fields.Required("drawerCanvasGroup", drawerCanvasGroup);
    fields.Required("defaultBulletData", defaultBulletData);
    fields.Required("firstIcon", firstIcon);
    fields.Required("container", container);
    fields.Required("iconTemplate", iconTemplate);
    fields("baseWidth", baseWidth);
    fields("stepWidth", stepWidth);
    fields("unfoldCurve", unfoldCurve);
    fields("foldCurve", foldCurve);
    fields("animationDuration", animationDuration);
    fields("arrowCurve", arrowCurve);
    fields.Required("drawerArrow", drawerArrow);
    fields.Required("amountTextObject", amountTextObject);
    fields("amountAnimDuration", amountAnimDuration);
    fields("amountAnimDeltaScale", amountAnimDeltaScale);
    fields("amountAnimCurve", amountAnimCurve);
    fields.Required("rectTransform", rectTransform);
    fields.Method("OnTap", &SpecialBulletsDrawer::OnTap);
}

void SpecialBulletsDrawer::Init(const std::vector<Ref<SpecialBulletData>>& equippedSpecialBullets) {
    amountTextTransform = &amountTextObject->GetTransform();
    amountText = amountTextObject->GetComponent<Label>();
    firstIcon->Init(this, defaultBulletData, defaultBulletData, false);
    if (equippedSpecialBullets.empty()) {
        drawerCanvasGroup->SetAlpha(0.7F);
        drawerCanvasGroup->SetBlocksRaycasts(false);
        return;
    }
    for (const Ref<SpecialBulletData>& bullet : equippedSpecialBullets) {
        // An empty slot of the loadout shows no icon.
        if (!bullet) continue;
        const Ref<SpecialBulletsIcon> icon = Instantiate(iconTemplate, *container);
        // The template is kept switched off in the HUD, so that it is no icon of its own.
        icon->GetSceneObject().SetActive(true);
        icon->Init(this, bullet, defaultBulletData, true);
        bulletsIconsDict[bullet->UniqueId()] = icon;
    }
    const float height = rectTransform->Size().y;
    foldedSize = {baseWidth, height};
    unfoldedSize = {baseWidth + stepWidth * static_cast<float>(equippedSpecialBullets.size()), height};
    SetButtonsActive(false);
    rectTransform->SetSize(foldedSize);
    folded = true;
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) arenaCharacter = level->Player();
    if (arenaCharacter) {
        // The HUD shows the drawer again in a rematch: it folds once a shot.
        arenaCharacter->AfterShot.Unsubscribe(this, &SpecialBulletsDrawer::OnShot);
        arenaCharacter->AfterShot.Subscribe(this, &SpecialBulletsDrawer::OnShot);
    }
}

Ref<SpecialBulletsIcon> SpecialBulletsDrawer::IconOf(const std::string& bulletId) const {
    const auto found = bulletsIconsDict.find(bulletId);
    return found == bulletsIconsDict.end() ? nullptr : found->second;
}

void SpecialBulletsDrawer::OnTap() {
    if (folded) {
        UnfoldDrawer();
    } else {
        FoldDrawer();
    }
}

void SpecialBulletsDrawer::OnShot() {
    FoldDrawer();
}

void SpecialBulletsDrawer::FoldDrawer() {
    if (!folded) Fold(true);
}

void SpecialBulletsDrawer::UnfoldDrawer() {
    if (folded) Fold(false);
}

void SpecialBulletsDrawer::Fold(bool fold) {
    tweenerID.Kill();
    tweenerID = Sequence(this);
    folded = fold;
    SetButtonsActive(!fold);
    const Ref<RectTransform> rect = rectTransform;
    tweenerID.Append(tween::To(
                         this, [rect] { return rect->Size(); }, [rect](Vector2 size) { rect->SetSize(size); },
                         fold ? foldedSize : unfoldedSize, animationDuration)
                         .SetEase(fold ? foldCurve : unfoldCurve));
    tweenerID.Join(tween::LocalRotate(drawerArrow->GetTransform(), {0, 0, fold ? 180.0F : 0.0F}, animationDuration)
                       .SetEase(arrowCurve));
}

bool SpecialBulletsDrawer::SelectBullet(SpecialBulletsIcon& icon) {
    FoldDrawer();
    if (&icon == firstIcon.Get()) return false;
    if (icon.ShowingSpecialBullet()) {
        firstIcon->SetSpecialBulletData(*icon.BulletData());
    } else {
        firstIcon->SetDefaultBullet();
    }
    for (const auto& [id, other] : bulletsIconsDict) {
        if (other.Get() != &icon) other->ResetState();
    }
    return true;
}

void SpecialBulletsDrawer::SetButtonsActive(bool active) {
    firstIcon->SetButtonEnabled(active, false);
    for (const auto& [id, icon] : bulletsIconsDict) icon->SetButtonEnabled(active, true);
}

void SpecialBulletsDrawer::AnimateAmountChange(const std::string& amount) {
    amountText->SetText(amount);
    amountAnimTweener.Kill();
    // Each pulse starts from the text's own size: one cut short by the next shot would leave it where it stopped.
    amountTextTransform->SetLocalScale({1, 1, 1});
    amountAnimTweener =
        tween::Scale(*amountTextTransform, {amountAnimDeltaScale, amountAnimDeltaScale, amountAnimDeltaScale},
                     amountAnimDuration)
            .SetEase(amountAnimCurve);
}

void SpecialBulletsDrawer::SwitchBulletColor(Color color) {
    OnBulletSwitch(color);
}

void SpecialBulletsDrawer::OnDestroy() {
    if (arenaCharacter) arenaCharacter->AfterShot.Unsubscribe(this, &SpecialBulletsDrawer::OnShot);
}

}  // namespace karvex::mods
