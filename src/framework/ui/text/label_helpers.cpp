#include "framework/ui/text/label_helpers.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/color_utils.h"
#include "framework/core/utils/text_utils.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

using localization::Localization;

KARVEX_COMPONENT(UILabelColorMultiply);
KARVEX_COMPONENT(ColorizeWord);
KARVEX_COMPONENT(LocalizeWithParameters);
KARVEX_COMPONENT(SplitTranslationIntoLabels);
KARVEX_COMPONENT(TitleInfoSetter);
KARVEX_COMPONENT(TextSizeSelector);
KARVEX_COMPONENT(ResizeGroupFontSize);
KARVEX_COMPONENT(SplitDigitUILabel);
KARVEX_COMPONENT(ShadowText);
KARVEX_COMPONENT(UIWindowMessage);

Color ColorMultiplier::Brighten(float percent) const {
    return core::KarvexUtils::ChangeColorBrightness(_startColor, Clamp01(percent));
}

Color ColorMultiplier::Darken(float percent) const {
    return core::KarvexUtils::ChangeColorBrightness(_startColor, -Clamp01(percent));
}

void UILabelColorMultiply::SetText(std::string text) {
    Label().SetText(std::move(text));
}

void UILabelColorMultiply::Brighten(float percent) {
    Label().SetColor(ColorMultiplier().Brighten(percent));
}

void UILabelColorMultiply::Darken(float percent) {
    Label().SetColor(ColorMultiplier().Darken(percent));
}

karvex::Label& UILabelColorMultiply::Label() {
    if (!_label) _label = GetComponent<karvex::Label>();
    return *_label;
}

const ColorMultiplier& UILabelColorMultiply::ColorMultiplier() {
    if (!_colorMultiplier) _colorMultiplier.emplace(Label().GetColor());
    return *_colorMultiplier;
}

void ColorizeWord::Describe(Fields& fields) {
    fields("color", _color);
    fields("wordIndex", _wordIndex);
    fields("lastWord", _lastWord);
}

// One way for every word: the first word, cut off at the first space and wrapped, comes out the same as word 0 of the
// split. `lastWord` picks the last part without changing `wordIndex`, so clearing it later colours the chosen word
// again rather than none.
std::string ColorizeWord::ColorizeText(std::string_view text) const {
    std::vector<std::string> words = Split(text, ' ');
    const std::size_t index = _lastWord ? words.size() - 1 : static_cast<std::size_t>(_wordIndex);
    if (index < words.size())
        words[index] = "<color=#" + core::KarvexUtils::GetColorHex(_color) + ">" + words[index] + "</color>";
    return Join(words, " ");
}

Routine ColorizeWord::Colorize() {
    co_await EndOfFrame();
    Label& label = *GetComponent<Label>();
    label.SetText(ColorizeText(label.Text()));
}

void LocalizeWithParameters::Describe(Fields& fields) {
    fields.Required("key", _key);
    fields("args", _args);
}

void LocalizeWithParameters::OnStart() {
    const std::vector<FormatArgument> arguments(_args.begin(), _args.end());
    GetComponent<Label>()->SetText(Localization::FormatList(_key, arguments));
}

void SplitTranslationIntoLabels::Describe(Fields& fields) {
    fields("forceToUppercase", _forceToUppercase);
    fields("capitalizeFirst", _capitalizeFirst);
    fields.Required("localizationKey", _localizationKey);
    fields("separator", _separator);
    fields("labels", _labels);
    // The format arguments are no field: a template's fields read no format arguments, so only code gives them,
    // through `SetTranslationArgs`.
}

void SplitTranslationIntoLabels::UpdateLabels() {
    std::string text =
        _args.empty() ? Localization::Get(_localizationKey) : Localization::FormatList(_localizationKey, _args);
    if (_forceToUppercase) text = ToUpper(text);
    // A key that has no text shows the key itself (the localization's fall-back); only a text written empty in the
    // language file comes back empty, and that has no first letter to raise.
    if (_capitalizeFirst && !text.empty()) text = core::KarvexUtils::CapitalizeFirst(text);
    const std::vector<std::string> pieces = Split(text, _separator);
    for (std::size_t index = 0; index < std::min(pieces.size(), _labels.size()); ++index)
        _labels[index]->SetText(pieces[index]);
}

void TitleInfoSetter::Describe(Fields& fields) {
    fields.Required("label", _label);
    fields.Required("information", _information);
}

void TitleInfoSetter::SetTitle(std::string_view value, bool forceUpper) {
    _label->SetText(forceUpper ? ToUpper(value) : std::string(value));
}

void TitleInfoSetter::SetInfo(std::string_view value, bool forceUpper) {
    _information->SetText(forceUpper ? ToUpper(value) : std::string(value));
}

void TitleInfoSetter::SetLabelColor(Color color) {
    _label->SetColor(color);
}

void TitleInfoSetter::SetInfoColor(Color color) {
    _information->SetColor(color);
}

void TextSizeSelector::Describe(Fields& fields) {
    fields.Required("_groupBig", _groupBig);
    fields.Required("_groupSmall", _groupSmall);
    fields("_sizeForBig", _sizeForBig);
}

void TextSizeSelector::OnCreate() {
    _bigLabel = _groupBig->GetComponentInChildren<Label>(true);
    _smallLabel = _groupSmall->GetComponentInChildren<Label>(true);
    // Our labels translate their own keys and have no separate localize component to give notice of a new text;
    // their texts change with the language, which is what is listened to here. The labels' keys are resolved anew by
    // the first listener of that event, so the texts measured here are the new ones. A signal forgets a subscriber
    // that is destroyed, so nothing is left to unsubscribe at destruction.
    Localization::LanguageSelectedEvent().Subscribe(this, &TextSizeSelector::Select);
    Select();
}

void TextSizeSelector::Select() {
    const Ref<Label>& shown = _bigLabel && _bigLabel->IsActiveAndEnabled() ? _bigLabel : _smallLabel;
    const bool isBig = static_cast<int>(ToUtf16(shown->Text()).size()) >= _sizeForBig;
    _groupSmall->SetActive(!isBig);
    _groupBig->SetActive(isBig);
}

void ResizeGroupFontSize::Describe(Fields& fields) {
    fields("texts", _texts);
}

void ResizeGroupFontSize::RemoveText(const Ref<Label>& text) {
    if (const auto found = std::ranges::find(_texts, text); found != _texts.end()) _texts.erase(found);
}

Routine ResizeGroupFontSize::Resize() {
    if (_texts.size() < 2) co_return;
    co_await EndOfFrame();
    // No size larger than 300 is given to the group. Our labels fit their text by measuring it, which always gives a
    // size, so there is no failed generation to report here. A text destroyed meanwhile is passed over and stays
    // listed.
    float smallest = 300;
    for (const Ref<Label>& text : _texts) {
        if (text) smallest = std::min(smallest, text->FittedFontSize());
    }
    for (const Ref<Label>& text : _texts) {
        if (text) text->SetFontSize(smallest);
    }
}

void SplitDigitUILabel::Describe(Fields& fields) {
    fields("_digits", _digits);
}

void SplitDigitUILabel::SetValue(int value) {
    int rest = std::max(value, 0);
    for (int index = 0; index < static_cast<int>(_digits.size()); ++index) {
        Set(index, rest % 10);
        rest /= 10;
    }
    _value = value;
}

void SplitDigitUILabel::Set(int index, int digit) {
    _digits.at(index)->SetText(DigitTable.at(digit));
}

void ShadowText::Describe(Fields& fields) {
    fields.Required("_targetLabel", _targetLabel);
    fields("_sizeMultiplier", _sizeMultiplier);
    fields("_maxSize", _maxSize);
}

void ShadowText::OnUpdate() {
    Vector3 scale = GetTransform().LocalScale();
    scale.x = _sizeMultiplier * static_cast<float>(ToUtf16(_targetLabel->Text()).size());
    if (_maxSize != 0) scale.x = std::min(scale.x, _maxSize);
    GetTransform().SetLocalScale(scale);
}

void UIWindowMessage::Describe(Fields& fields) {
    fields.Required("_label", _label);
}

void UIWindowMessage::Show(std::string message, Transform& parent, WindowView& window) {
    // A window that is closed keeps no message, unless the message lies inside it and so shows only with it: a window
    // that asks for its message as it is about to show, before its object is on, would otherwise never show one.
    if (!window.GetSceneObject().ActiveInHierarchy() && !parent.IsChildOf(window.GetTransform())) return;
    // Found on first use: the message is shown while still inactive, before its object has ever been created.
    if (!_thisWidget) _thisWidget = &GetOrAddComponent<RectTransform>();
    UIRectExtensions::SetAnchorsWithPadding(*_thisWidget, parent, UIRectExtensions::AnchorPadding::Zero);
    _label->SetText(std::move(message));
    // Activating it is all the geometry update it needs: the widget tree lays out and rebuilds the meshes of a
    // widget whose anchors or text changed before it is next drawn.
    GetSceneObject().SetActive(true);
    // It speaks for one window at a time: the one it was shown over before no longer closes it.
    if (_window) _window->WillDismiss.UnsubscribeAll(this);
    _window = &window;
    window.WillDismiss.Subscribe(this, &UIWindowMessage::OnWindowWillDismiss);
}

void UIWindowMessage::OnWindowWillDismiss(WindowView& window) {
    window.WillDismiss.UnsubscribeAll(this);
    _window = {};
    Hide();
}

}  // namespace karvex::ui
