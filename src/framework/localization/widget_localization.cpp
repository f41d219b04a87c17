#include "framework/localization/widget_localization.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/text_source.h"
#include "framework/core/app/game_language.h"
#include "framework/localization/china_anti_addiction_localization_table.h"
#include "framework/localization/modules/localized_text.h"

namespace karvex::localization {
namespace {

constexpr std::string_view LocalizeMessage = "OnLocalize";

std::optional<std::string> Resolve(const std::string& key) {
    if (!Localization::Exists(key) && !ChinaAntiAddictionLocalizationTable::HasKey(key)) return std::nullopt;
    return Localization::Get(key);
}

/// The engine's labels cannot reach up to this layer, so it hands them the facade as their resolver of keys and is
/// the one that tells them the language changed; it subscribes as the engine is created, so no change goes unrelayed.
void ServeLowerFloors() {
    TextSource::SetResolver(Resolve);
    core::GameLanguage::SetTranslator(Localization::Get);
    core::GameLanguage::SetCultureSource(Localization::CurrentCulture);
    Localization::LanguageSelectedEvent().Subscribe(
        [](const std::string& language) { WidgetLocalization::OnLanguageSelected(language); });
}

KARVEX_STARTUP_HOOK(Startup::EngineCreated, ServeLowerFloors);

/// The digits of the colour code that the text starts with; empty when it starts with none.
std::string_view LeadingColor(std::string_view text) {
    const std::size_t close = text.find(']');
    if (!text.starts_with('[') || (close != 7 && close != 9)) return {};
    const std::string_view digits = text.substr(1, close - 1);
    return std::ranges::all_of(digits, [](unsigned char digit) { return std::isxdigit(digit) != 0; }) ? digits : "";
}

}  // namespace

KARVEX_COMPONENT(LanguageChangedListener);

// Every receiver reads its texts again from the facade, which already answers in the new language.
void WidgetLocalization::OnLanguageSelected(const std::string& /*language*/) {
    TextSource::NotifyLanguageChanged();
    for (const Ref<Canvas>& canvas : FindObjectsOfType<Canvas>()) {
        if (canvas && canvas->IsRoot()) canvas->BroadcastMessage(LocalizeMessage);
    }
}

std::string RichTextLocalization::ConvertFormat(std::string_view text) {
    constexpr std::string_view EndCode = "[-]";
    std::string result;
    bool inColor = false;
    while (!text.empty()) {
        if (text.front() == '[' && std::exchange(inColor, false)) result += "</color>";
        if (const std::string_view color = LeadingColor(text); !color.empty()) {
            result.append("<color=#").append(color).append(">");
            inColor = true;
            text.remove_prefix(color.size() + 2);
        } else if (text.starts_with(EndCode)) {
            text.remove_prefix(EndCode.size());
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return inColor ? result + "</color>" : result;
}

std::string RichTextLocalization::Get(std::string_view key) {
    return ConvertFormat(Localization::Get(key));
}

void LanguageChangedListener::Describe(Fields& fields) {
    fields.Required("rootCanvas", _rootCanvas);
}

void LanguageChangedListener::OnEnable() {
    Localization::LanguageSelectedEvent().Subscribe(this, &LanguageChangedListener::OnLanguageSelected);
}

void LanguageChangedListener::OnDisable() {
    Localization::LanguageSelectedEvent().UnsubscribeAll(this);
}

void LanguageChangedListener::OnLanguageSelected() {
    _rootCanvas->BroadcastMessage(LocalizeMessage);
    for (const auto& text : _rootCanvas->GetComponentsInChildren<modules::LocalizedText>()) {
        text->OnLocalizationManagerLanguageChanged();
    }
}

}  // namespace karvex::localization
