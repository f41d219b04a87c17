#include "game/economy/lootboxes/loot_box_container_view.h"

#include "base/strings.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::economy {
namespace {

constexpr float ReadyBorderPixelsPerUnit = 0.4F;

}  // namespace

KARVEX_COMPONENT(LootBoxContainerView);

void LootBoxContainerView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("stateMessageText", _stateMessageText);
    fields("objectsToEnableForReadyToClaim", _objectsToEnableForReadyToClaim);
    fields("objectsToDisableForReadyToClaim", _objectsToDisableForReadyToClaim);
    fields.Required("lootBoxImage", _lootBoxImage);
    fields("grayScaleMaterial", _grayScaleMaterial);
    fields.Required("border", _border);
    fields.Required("gradient", _gradient);
    fields.Required("infoButton", _infoButton);
}

void LootBoxContainerView::SetupUi(const ViewInfo& viewInfo) {
    _titleText->SetText(ToUpper(localization::Localization::Get("SupplyCachePremiumPlus")));
    _stateMessageText->SetText(viewInfo.LocalizedStateMessage);
    // A list entry left empty in the template, or an object destroyed since, is passed over.
    for (const Ref<SceneObject>& object : _objectsToEnableForReadyToClaim) {
        if (object) object->SetActive(viewInfo.ReadyToClaim);
    }
    for (const Ref<SceneObject>& object : _objectsToDisableForReadyToClaim) {
        if (object) object->SetActive(!viewInfo.ReadyToClaim);
    }
    // Every listener goes, whoever added it: the button then does only what this set-up asks. Its click sound is
    // played for every button alike and is not one of them.
    _infoButton->Clicked.Clear();
    _infoButton->Clicked.Subscribe(this, [action = viewInfo.OnInfoButtonClicked] {
        if (action) action();
    });
    // The border is drawn as an outline rather than from a sliced picture: its width is the authored one divided by
    // the slices' pixels-per-unit multiplier, 0.4 when ready (a bolder frame) and 1 otherwise.
    if (!_authoredBorderWidth) _authoredBorderWidth = _border->BorderWidth();
    const float pixelsPerUnitMultiplier = viewInfo.ReadyToClaim ? ReadyBorderPixelsPerUnit : 1.0F;
    _border->SetBorder(*_authoredBorderWidth / pixelsPerUnitMultiplier, _border->BorderColor());
    if (viewInfo.ReadyToClaim) {
        _lootBoxImage->SetMaterial({});
        _lootBoxImage->SetColor(Color::White);
    } else {
        _lootBoxImage->SetMaterial(_grayScaleMaterial);
        _lootBoxImage->SetColor(Color{1, 1, 1, 0.7F});
    }
    _gradient->SetActive(viewInfo.ReadyToClaim);
}

}  // namespace karvex::economy
