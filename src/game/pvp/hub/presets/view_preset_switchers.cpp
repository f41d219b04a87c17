/*
 * Switches parts of a view between two stored looks, A and B, and lets authoring tools record
 * those looks. A group passes an apply call down its list of switchers; the public call on a
 * switcher runs the subclass's inner step, which writes the stored values to a target. Saving goes
 * the other way, from the target into the preset, for the rectangle, transform, text and gradient
 * switchers. Setting the target of one of those four clears both its presets, so the target has to
 * be set before anything is saved. Describe names the fields that a template carries.
 */
#include "game/pvp/hub/presets/view_preset_switchers.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/json.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/motion/gradients.h"

namespace karvex::pvp {

KARVEX_COMPONENT(RectTransformPresetSwitcher);
KARVEX_COMPONENT(TransformPresetSwitcher);
KARVEX_COMPONENT(TextPresetSwitcher);
KARVEX_COMPONENT(RotatedGradientPresetSwitcher);
KARVEX_COMPONENT(SceneObjectPresetSwitcher);
KARVEX_COMPONENT(ComponentActivationPresetSwitcher);
KARVEX_COMPONENT(ViewPresetSelectorSwitcher);
KARVEX_COMPONENT(ViewPresetSwitcherGroup);

void PvpLoadoutConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
}

// The public call stays the same for all switchers and only the inner step differs. A subclass
// that overrides no inner step keeps the empty default, and the call then changes nothing.
void ViewPresetSwitcher::ApplyPresetA() {
    InnerApplyPresetA();
    IfEditorSetSceneDirty();
}

void ViewPresetSwitcher::ApplyPresetB() {
    InnerApplyPresetB();
    IfEditorSetSceneDirty();
}

void ViewPresetSwitcher::SavePresetA() {
    InnerSavePresetA();
    IfEditorSetSceneDirty();
}

// An override replaces both steps, so it has to run the inner save and the scene mark itself if it
// still wants them.
void ViewPresetSwitcher::SavePresetB() {
    InnerSavePresetB();
    IfEditorSetSceneDirty();
}

void RectTransformPreset::Describe(Fields& fields) {
    fields("anchorMin", anchorMin);
    fields("anchorMax", anchorMax);
    fields("offsetMin", offsetMin);
    fields("offsetMax", offsetMax);
}

void RectTransformPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("targetRectTransform", _targetRectTransform);
    fields("rectTransformPresetA", _rectTransformPresetA);
    fields("rectTransformPresetB", _rectTransformPresetB);
}

// Presets taken from the former target would otherwise be written onto the new one. Until the next
// save an apply writes default values, not the new target's own layout.
void RectTransformPresetSwitcher::SetTarget(const Ref<RectTransform>& target) {
    _rectTransformPresetA = {};
    _rectTransformPresetB = {};
    _targetRectTransform = target;
}

// The four values belong together, because offsets are distances from the anchors: the offsets of
// one preset over the anchors of the other would give a rectangle that neither describes.
void ApplyRectTransformPreset(RectTransform& target, const RectTransformPreset& preset) {
    target.SetAnchorMin(preset.anchorMin);
    target.SetAnchorMax(preset.anchorMax);
    target.SetOffsetMin(preset.offsetMin);
    target.SetOffsetMax(preset.offsetMax);
}

void RectTransformPresetSwitcher::Apply(const RectTransformPreset& preset) {
    if (_targetRectTransform) ApplyRectTransformPreset(*_targetRectTransform, preset);
}

// Without a target the preset keeps what it held before; it is not cleared.
void RectTransformPresetSwitcher::Save(RectTransformPreset& preset) {
    if (!_targetRectTransform) return;
    RectTransform& target = *_targetRectTransform;
    // The values fill the struct by position, and all four have the same type. Reordering the
    // fields of RectTransformPreset without this line would swap them with no compile error.
    preset = {target.AnchorMin(), target.AnchorMax(), target.OffsetMin(), target.OffsetMax()};
}

void TransformPreset::Describe(Fields& fields) {
    fields("position", position);
    fields("rotation", rotation);
    fields("scale", scale);
}

void TransformPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("targetTransform", _targetTransform);
    fields("TransformPresetA", _transformPresetA);
    fields("TransformPresetB", _transformPresetB);
}

void TransformPresetSwitcher::SetTarget(const Ref<Transform>& target) {
    _transformPresetA = {};
    _transformPresetB = {};
    _targetTransform = target;
}

void TransformPresetSwitcher::Apply(const TransformPreset& preset) {
    if (!_targetTransform) return;
    Transform& target = *_targetTransform;
    target.SetLocalPosition(preset.position);
    // The preset holds angles as degrees per axis, which can be edited by hand in a template, so
    // they become a quaternion only here.
    target.SetLocalRotation(Quaternion::Euler(preset.rotation));
    target.SetLocalScale(preset.scale);
}

void TransformPresetSwitcher::Save(TransformPreset& preset) {
    if (!_targetTransform) return;
    Transform& target = *_targetTransform;
    // Folds an angle into the range from 0 to 360, so that equal rotations are stored alike. The
    // remainder keeps the sign of its input, hence the extra turn for negatives: 725 gives 5, 360
    // gives 0, and -90 stays -90 and then becomes 270.
    const auto normalised = [](float degrees) {
        const float wrapped = std::fmod(degrees, 360.0f);
        return wrapped < 0 ? wrapped + 360.0f : wrapped;
    };
    const Vector3 euler = target.LocalEulerAngles();
    preset = {
        target.LocalPosition(), {normalised(euler.x), normalised(euler.y), normalised(euler.z)}, target.LocalScale()};
}

void TextPreset::Describe(Fields& fields) {
    fields("fontSize", fontSize);
    fields("resizeTextForBestFit", resizeTextForBestFit);
    fields("resizeTextMinSize", resizeTextMinSize);
    fields("resizeTextMaxSize", resizeTextMaxSize);
}

void TextPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("targetText", _targetText);
    fields("textPresetA", _textPresetA);
    fields("textPresetB", _textPresetB);
}

void TextPresetSwitcher::SetTarget(const Ref<Label>& target) {
    _textPresetA = {};
    _textPresetB = {};
    _targetText = target;
}

void TextPresetSwitcher::Apply(const TextPreset& preset) {
    if (!_targetText) return;
    Label& target = *_targetText;
    // Our label has no best-fit switch nor largest size: it has a size and a smallest size it may shrink to. Best
    // fit is its largest size with room to shrink to the minimum; without it the label keeps its one size.
    if (preset.resizeTextForBestFit) {
        // The preset's fontSize plays no part in best fit: with fontSize 16, minimum 12 and
        // maximum 20 the label gets size 20 and may shrink to 12.
        target.SetFontSize(static_cast<float>(preset.resizeTextMaxSize));
        target.SetMinFontSize(static_cast<float>(preset.resizeTextMinSize));
    } else {
        target.SetFontSize(static_cast<float>(preset.fontSize));
        // The minimum must be written too. A label that last had a best-fit preset with minimum 12
        // would otherwise keep it and go on shrinking.
        target.SetMinFontSize(static_cast<float>(preset.fontSize));
    }
}

void TextPresetSwitcher::Save(TextPreset& preset) {
    if (!_targetText) return;
    Label& target = *_targetText;
    // The reverse of the apply: a label with room to shrink fits best between its smallest size and its size. A label
    // that states no smallest size shrinks down to the readable one.
    constexpr int SmallestReadableSize = 12;
    // The smallest size is read through the label's described fields, as a JSON value, so that a
    // stated number can be told from none. A missing field and a value that is not a number both
    // lead to the fallback of 12.
    const Fields fields = Fields::Of(target);
    const Field* field = fields.Find("minSize");
    FieldContext context;
    const JsonValue smallestSet = field ? field->type->Write(field->address, context) : JsonValue();
    const int size = static_cast<int>(std::lround(target.FontSize()));
    const int smallest =
        smallestSet.IsNumber() ? static_cast<int>(std::lround(smallestSet.AsDouble())) : SmallestReadableSize;
    // Size 20 with minimum 14 gives best fit between 14 and 20; size 20 with minimum 20 gives a
    // fixed 20. For size 10 with no stated minimum the fallback 12 is above the size, so it is cut
    // to 10 and best fit is off. The stored minimum thus never exceeds the maximum.
    preset = {size, smallest < size, std::min(smallest, size), size};
}

void RotatedGradientPreset::Describe(Fields& fields) {
    fields("gradient", gradient);
}

void RotatedGradientPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("targetRotatedGradient", _targetRotatedGradient);
    fields("rotatedGradientPresetA", _rotatedGradientPresetA);
    fields("rotatedGradientPresetB", _rotatedGradientPresetB);
}

void RotatedGradientPresetSwitcher::SetTarget(const Ref<ui::CustomRotatedGradient>& target) {
    _rotatedGradientPresetA = {};
    _rotatedGradientPresetB = {};
    _targetRotatedGradient = target;
}

void RotatedGradientPresetSwitcher::Apply(const RotatedGradientPreset& preset) {
    if (_targetRotatedGradient) _targetRotatedGradient->SetGradient(Gradient(preset.gradient));
}

void RotatedGradientPresetSwitcher::Save(RotatedGradientPreset& preset) {
    if (_targetRotatedGradient) preset.gradient = Gradient(_targetRotatedGradient->Gradient());
}

// No inner save is overridden in this class, so saving leaves both flags alone: they hold what the
// template gives, or true.
void SceneObjectPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("activePresetA", _activePresetA);
    fields("activePresetB", _activePresetB);
}

void SceneObjectPresetSwitcher::InnerApplyPresetA() {
    GetSceneObject().SetActive(_activePresetA);
}

void SceneObjectPresetSwitcher::InnerApplyPresetB() {
    GetSceneObject().SetActive(_activePresetB);
}

void ComponentActivationPresetSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("targetComponent", _targetComponent);
    fields("enabledA", _enabledA);
    fields("enabledB", _enabledB);
}

void ComponentActivationPresetSwitcher::InnerApplyPresetA() {
    if (_targetComponent) _targetComponent->SetEnabled(_enabledA);
}

void ComponentActivationPresetSwitcher::InnerApplyPresetB() {
    if (_targetComponent) _targetComponent->SetEnabled(_enabledB);
}

void ViewPresetSelectorSwitcher::Describe(Fields& fields) {
    ViewPresetSwitcher::Describe(fields);
    fields("a", _a);
    fields("b", _b);
    // The current choice is described beside the two objects, so a template can begin with either
    // one; an apply then overwrites it.
    fields("isASelected", _isASelected);
}

void ViewPresetSwitcherGroup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("switchers", _switchers);
}

// Switchers run in list order, so where two of them write the same property the later one decides.
void ViewPresetSwitcherGroup::ApplyPresetA() {
    // A switcher removed from the template after the scan leaves an empty entry, which is skipped.
    for (const Ref<ViewPresetSwitcher>& switcher : _switchers) {
        if (switcher) switcher->ApplyPresetA();
    }
}

void ViewPresetSwitcherGroup::ApplyPresetB() {
    for (const Ref<ViewPresetSwitcher>& switcher : _switchers) {
        if (switcher) switcher->ApplyPresetB();
    }
}

// The result replaces the whole list: an entry for a switcher outside this object's hierarchy is
// lost.
void ViewPresetSwitcherGroup::ScanViewPresets() {
    _switchers = GetComponentsInChildren<ViewPresetSwitcher>(true);
}

// The new switchers are not put on this group's own list. They follow its applies only once
// ScanViewPresets has run afterwards.
void ViewPresetSwitcherGroup::BulkSetViewPresetSwitchers() {
    InnerBulkSetViewPresetSwitchers(GetSceneObject());
}

// The kinds are independent: an object with both a rectangle and a label gets one switcher for
// each. Plain transforms are not covered.
void ViewPresetSwitcherGroup::InnerBulkSetViewPresetSwitchers(SceneObject& parent) {
    AddSwitchers<RectTransformPresetSwitcher, RectTransform>(parent);
    AddSwitchers<TextPresetSwitcher, Label>(parent);
    AddSwitchers<RotatedGradientPresetSwitcher, ui::CustomRotatedGradient>(parent);
}

template <class Switcher, class Target>
void ViewPresetSwitcherGroup::AddSwitchers(SceneObject& parent) {
    for (const Ref<Target>& target : parent.GetComponentsInChildren<Target>(true)) {
        SceneObject& object = target->GetSceneObject();
        // A switcher of this kind that is already there keeps its target and its saved presets, so
        // a repeated run adds only what is missing.
        if (object.GetComponent<Switcher>()) continue;
        Switcher& switcher = object.AddComponent<Switcher>();
        // The target comes first: a save without one stores nothing, and setting it after the save
        // would wipe preset A again.
        switcher.SetTarget(target);
        switcher.SavePresetA();
    }
}

}  // namespace karvex::pvp
