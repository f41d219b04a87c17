#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/format.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"

namespace karvex {
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {

class WindowView;

/// Lightens or darkens a colour, always from the one it was given.
class ColorMultiplier {
public:
    explicit ColorMultiplier(Color startColor) : _startColor(startColor) {}

    Color Brighten(float percent) const;
    Color Darken(float percent) const;

private:
    Color _startColor;
};

/// Does the same for its label, the one on its own object, found on first use and kept; the start colour is the
/// label's colour at the first brightening or darkening.
class UILabelColorMultiply : public Component {
public:
    void SetText(std::string text);
    void Brighten(float percent);
    void Darken(float percent);

    class Label& Label();
    const class ColorMultiplier& ColorMultiplier();

private:
    Ref<class Label> _label;
    std::optional<class ColorMultiplier> _colorMultiplier;
};

/// Colours one word of its label, each time it is enabled.
class ColorizeWord : public Component {
public:
    void Describe(Fields& fields) override;
    std::string ColorizeText(std::string_view text) const;

private:
    void OnEnable() override { StartRoutine(Colorize()); }
    Routine Colorize();

    Color _color;
    int _wordIndex = 0;
    bool _lastWord = false;
};

/// Fills its label from a key and fixed arguments.
class LocalizeWithParameters : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    std::string _key;
    std::vector<std::string> _args;
};

/// Cuts one translated text at a separator, and gives each label a piece.
class SplitTranslationIntoLabels : public Component {
public:
    void Describe(Fields& fields) override;
    void SetTranslationArgs(std::vector<FormatArgument> args) { _args = std::move(args); }
    void UpdateLabels();

private:
    void OnEnable() override { UpdateLabels(); }

    bool _forceToUppercase = false;
    bool _capitalizeFirst = false;
    std::string _localizationKey;
    std::string _separator = "|";
    std::vector<Ref<Label>> _labels;
    std::vector<FormatArgument> _args;
};

/// A title and a line of information.
class TitleInfoSetter : public Component {
public:
    void Describe(Fields& fields) override;

    Label& Title() const { return *_label; }
    Label& Information() const { return *_information; }
    void SetTitle(std::string_view value, bool forceUpper = false);
    void SetInfo(std::string_view value, bool forceUpper = false);
    void SetLabelColor(Color color);
    void SetInfoColor(Color color);
    /// The title from a key, with its "{0}" places filled.
    template <class... Args>
    void SetLocalizedLabel(std::string_view localizationTag, bool forceUpper, const Args&... localizationAtributes) {
        SetTitle(localization::Localization::Format(localizationTag, localizationAtributes...), forceUpper);
    }
    /// The information from a text that is already translated, with its "{0}" places filled.
    template <class... Args>
    void SetLocalizedInfo(std::string_view localizedString, bool forceUpper, const Args&... localizationAttributes) {
        SetInfo(karvex::Format(localizedString, localizationAttributes...), forceUpper);
    }

private:
    Ref<Label> _label;
    Ref<Label> _information;
};

/// Shows one of two layouts, by the length of the translated text. No template of ours places it: our labels shrink
/// to fit their text, so none needs a second layout for long translations.
class TextSizeSelector : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Select();

    Ref<SceneObject> _groupBig;
    Ref<SceneObject> _groupSmall;
    int _sizeForBig = 0;
    Ref<Label> _bigLabel;
    Ref<Label> _smallLabel;
};

/// Sets a group of labels in the size of the one that had to shrink most.
class ResizeGroupFontSize : public Component {
public:
    void Describe(Fields& fields) override;

    void AddText(const Ref<Label>& text) { _texts.push_back(text); }
    /// The first time it stands in the group: a label added twice stays in it once.
    void RemoveText(const Ref<Label>& text);
    void ForceResize() { StartRoutine(Resize()); }

private:
    void OnEnable() override { ForceResize(); }
    Routine Resize();

    std::vector<Ref<Label>> _texts;
};

/// Spreads a number over labels of one digit each, the units first.
class SplitDigitUILabel : public Component {
public:
    void Describe(Fields& fields) override;
    static constexpr std::array<const char*, 10> DigitTable{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

    int Value() const { return _value; }
    void SetValue(int value);
    /// The label at `index` (0 is the units) shows the digit.
    void Set(int index, int digit);

private:
    std::vector<Ref<Label>> _digits;
    int _value = 0;
};

/// Stretches a backing with the length of a label's text.
class ShadowText : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<Label> _targetLabel;
    float _sizeMultiplier = 1;
    float _maxSize = 0;
};

/// A message laid over a part of a window, until that window closes.
class UIWindowMessage : public Component {
public:
    void Describe(Fields& fields) override;

    /// Over `parent`, which a window that is about to show may already hold.
    void Show(std::string message, Transform& parent, WindowView& window);
    void Hide() { GetSceneObject().SetActive(false); }
    bool IsShowing() const { return GetSceneObject().ActiveInHierarchy(); }

private:
    void OnWindowWillDismiss(WindowView& window);

    Ref<RectTransform> _thisWidget;
    Ref<Label> _label;
    Ref<WindowView> _window;
};

}  // namespace karvex::ui
