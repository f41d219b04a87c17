#pragma once

#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex {
class Label;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::pvp {

struct PvpLoadoutConfig;

/// The wire form of the loadout switch, under "pvpLoadout" of the game server's configuration.
struct PvpLoadoutConfigPayload : remoteconfig::BaseRemoteConfigPayload<PvpLoadoutConfig> {
    bool enabled = false;

    void Describe(Fields& fields);
    PvpLoadoutConfig Convert() const override;
};

/// The game server's switch of the PvP loadout panel beside the hub; the PvP views take their compact layout while it
/// is on. Off while the server has sent nothing.
struct PvpLoadoutConfig : remoteconfig::BackendConfig<PvpLoadoutConfig, "PvpLoadoutConfig"> {
    using Payload = PvpLoadoutConfigPayload;

    bool Enabled = false;

    /// Every delivered configuration counts as a change, unless it is this very record.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        return otherRemoteConfig != this;
    }
};

inline PvpLoadoutConfig PvpLoadoutConfigPayload::Convert() const {
    PvpLoadoutConfig config;
    config.Enabled = enabled;
    return config;
}

/// Holds two presets of one property set of its target and applies either on request. Templates hold the presets;
/// at run time the game only applies them.
///
/// The rectangle, transform, text and gradient switchers below run neither apply nor save without a target: a template
/// whose target was left empty or deleted applies nothing rather than failing the whole view's layout switch.
class ViewPresetSwitcher : public Component {
public:
    void ApplyPresetA();
    void ApplyPresetB();
    /// Takes the target's present state as the preset. Saving is authoring work: the game itself never saves a
    /// preset, only the tools that write templates (and checks of a switcher) do.
    void SavePresetA();
    /// Tools that edit templates keep what was saved; the game has no editor and no scene to mark, so this does
    /// nothing here.
    void IfEditorSetSceneDirty() {}

protected:
    // The overridable steps, in this order; saving preset B may be replaced whole.
    virtual void InnerApplyPresetA() {}
    virtual void InnerApplyPresetB() {}
    virtual void InnerSavePresetA() {}

public:
    virtual void SavePresetB();

protected:
    virtual void InnerSavePresetB() {}
};

struct RectTransformPreset {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 offsetMin;
    Vector2 offsetMax;

    void Describe(Fields& fields);
};

/// Puts a rectangle where the preset says. Free of any switcher, as the arena challenge popups place their widgets
/// from presets they hold themselves.
void ApplyRectTransformPreset(RectTransform& target, const RectTransformPreset& preset);

/// A rectangle's anchors and offsets.
class RectTransformPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;
    /// Forgets both presets.
    void SetTarget(const Ref<RectTransform>& target);

protected:
    void InnerApplyPresetA() override { Apply(_rectTransformPresetA); }
    void InnerApplyPresetB() override { Apply(_rectTransformPresetB); }
    void InnerSavePresetA() override { Save(_rectTransformPresetA); }
    void InnerSavePresetB() override { Save(_rectTransformPresetB); }

private:
    void Apply(const RectTransformPreset& preset);
    void Save(RectTransformPreset& preset);

    Ref<RectTransform> _targetRectTransform;
    RectTransformPreset _rectTransformPresetA;
    RectTransformPreset _rectTransformPresetB;
};

struct TransformPreset {
    Vector3 position;
    /// Euler degrees.
    Vector3 rotation;
    Vector3 scale = Vector3::One;

    void Describe(Fields& fields);
};

/// A transform's local position, rotation and scale.
class TransformPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;
    /// Forgets both presets.
    void SetTarget(const Ref<Transform>& target);

protected:
    void InnerApplyPresetA() override { Apply(_transformPresetA); }
    void InnerApplyPresetB() override { Apply(_transformPresetB); }
    void InnerSavePresetA() override { Save(_transformPresetA); }
    void InnerSavePresetB() override { Save(_transformPresetB); }

private:
    void Apply(const TransformPreset& preset);
    void Save(TransformPreset& preset);

    Ref<Transform> _targetTransform;
    TransformPreset _transformPresetA;
    TransformPreset _transformPresetB;
};

struct TextPreset {
    int fontSize = 20;
    /// Shrinks the text between the two sizes to fit its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 12;
    int resizeTextMaxSize = 20;

    void Describe(Fields& fields);
};

/// A label's size and how it fits.
class TextPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;
    /// Forgets both presets.
    void SetTarget(const Ref<Label>& target);

protected:
    void InnerApplyPresetA() override { Apply(_textPresetA); }
    void InnerApplyPresetB() override { Apply(_textPresetB); }
    void InnerSavePresetA() override { Save(_textPresetA); }
    void InnerSavePresetB() override { Save(_textPresetB); }

private:
    void Apply(const TextPreset& preset);
    void Save(TextPreset& preset);

    Ref<Label> _targetText;
    TextPreset _textPresetA;
    TextPreset _textPresetB;
};

struct RotatedGradientPreset {
    Gradient gradient;

    void Describe(Fields& fields);
};

/// The colours of a rotated gradient; copied both ways, so that a preset never shares the widget's gradient.
class RotatedGradientPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;
    /// Forgets both presets.
    void SetTarget(const Ref<ui::CustomRotatedGradient>& target);

protected:
    void InnerApplyPresetA() override { Apply(_rotatedGradientPresetA); }
    void InnerApplyPresetB() override { Apply(_rotatedGradientPresetB); }
    void InnerSavePresetA() override { Save(_rotatedGradientPresetA); }
    void InnerSavePresetB() override { Save(_rotatedGradientPresetB); }

private:
    void Apply(const RotatedGradientPreset& preset);
    void Save(RotatedGradientPreset& preset);

    Ref<ui::CustomRotatedGradient> _targetRotatedGradient;
    RotatedGradientPreset _rotatedGradientPresetA;
    RotatedGradientPreset _rotatedGradientPresetB;
};

/// Whether its own object is active.
class SceneObjectPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;

protected:
    void InnerApplyPresetA() override;
    void InnerApplyPresetB() override;

private:
    bool _activePresetA = true;
    bool _activePresetB = true;
};

/// Whether a component is enabled.
class ComponentActivationPresetSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;

protected:
    void InnerApplyPresetA() override;
    void InnerApplyPresetB() override;

private:
    /// As with the target switchers, a template that leaves it empty (or whose component was deleted) switches
    /// nothing here rather than failing the rest of the view's switch; so both applies check.
    Ref<Component> _targetComponent;
    bool _enabledA = true;
    bool _enabledB = true;
};

/// A choice between two objects; it shows and hides neither, the caller uses the one selected.
class ViewPresetSelectorSwitcher : public ViewPresetSwitcher {
public:
    void Describe(Fields& fields) override;
    const Ref<SceneObject>& Select() const { return _isASelected ? _a : _b; }
    template <class T>
    Ref<T> Select() const {
        const Ref<SceneObject>& selected = Select();
        return selected ? selected->GetComponent<T>() : Ref<T>();
    }

protected:
    void InnerApplyPresetA() override { _isASelected = true; }
    void InnerApplyPresetB() override { _isASelected = false; }

private:
    Ref<SceneObject> _a;
    Ref<SceneObject> _b;
    bool _isASelected = true;
};

/// Flips every switcher of a view together.
class ViewPresetSwitcherGroup : public Component {
public:
    void Describe(Fields& fields) override;
    void ApplyPresetA();
    void ApplyPresetB();
    /// Lists every switcher on its object and below, inactive ones too, in the order of the hierarchy. An authoring
    /// tool: the game's templates list their switchers already, so nothing in the running game calls it.
    void ScanViewPresets();
    /// Gives each rectangle, label and rotated gradient below that has none a switcher whose preset A is its
    /// present state; preset B stays empty until saved. An authoring tool, like the scan.
    void BulkSetViewPresetSwitchers();
    /// The same below any object.
    static void InnerBulkSetViewPresetSwitchers(SceneObject& parent);

private:
    template <class Switcher, class Target>
    static void AddSwitchers(SceneObject& parent);

    std::vector<Ref<ViewPresetSwitcher>> _switchers;
};

}  // namespace karvex::pvp
