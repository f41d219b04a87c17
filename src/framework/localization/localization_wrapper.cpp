#include "framework/localization/localization_wrapper.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/modules/localization_manager.h"
#include "framework/localization/numbers.h"

namespace karvex::localization {
namespace {

Global<bool> stringsLoaded;

// The module is made here on first need, on an object of its own named after it, as the shared auto-created
// singleton would make it: the module is a plain component that finds itself among the scene's objects, not a
// singleton of ours, so that base cannot be borrowed for it.
modules::LocalizationManager& ExistingModule() {
    Ref<modules::LocalizationManager> manager = modules::LocalizationManager::Instance();
    if (!manager) {
        manager = &SceneObject::Create("Vorn.Modules.LocalizationManager").AddComponent<modules::LocalizationManager>();
    }
    return *manager;
}

modules::LocalizationManager& InitializedModule(std::string_view languageId) {
    modules::LocalizationManager* manager = &ExistingModule();
    if (!manager->Initialized()) {
        manager->GetSceneObject().KeepAcrossScenes();
        manager->Initialize(std::string(languageId));
        manager->StartLoadLanguageStrings([] { *stringsLoaded = true; });
    }
    return *manager;
}

// A restart of the game destroys the module; its successor starts in the language that was current.
modules::LocalizationManager& Module() {
    const std::string& current = Localization::Language();
    return InitializedModule(Localization::LanguageId(current.empty() ? Localization::English : current));
}

/// An English text that stands in for a missing Arabic one must not be mirrored, nor must a text handed out before
/// and looked up again as its own key, which would come back reversed: its joined letter forms come only out of the
/// shaping.
bool ShapesAsArabic(std::string_view text) {
    return Module().SelectedLanguage() == Localization::LanguageId(Localization::Arabic) && NeedsShaping(text);
}

}  // namespace

void LocalizationWrapper::Initialize(std::string_view languageId) {
    ExistingModule().GetSceneObject().KeepAcrossScenes();
    InitializedModule(languageId);
}
bool LocalizationWrapper::Initialized() {
    return Module().Initialized();
}
bool LocalizationWrapper::StringsLoaded() {
    return Initialized() && *stringsLoaded;
}
const std::string& LocalizationWrapper::SelectedLanguageId() {
    return Module().SelectedLanguage();
}
bool LocalizationWrapper::Exists(std::string_view key) {
    return Module().ContainsKey(key);
}

void LocalizationWrapper::SetLanguageAsync(std::string_view languageId, std::function<void()> onComplete) {
    Module().StartSetPreferredLanguage(std::string(languageId), std::move(onComplete));
}

std::string LocalizationWrapper::GetLocalizedString(std::string_view key) {
    const std::string text = Module().GetLocalizedStringWithoutPreprocessing(key);
    return ShapesAsArabic(text) ? LocalizationSupport::ApplyLanguageSupport(text, Localization::Arabic) : text;
}

std::string LocalizationWrapper::GetFormattedLocalizedString(std::string_view key,
                                                             std::span<const FormatArgument> arguments) {
    if (ShapesAsArabic(Module().GetRawString(key))) {
        try {
            return FormatList(Localization::CurrentCulture(),
                              GroupWholeNumberPlaces(GetLocalizedString(key), arguments), arguments);
        } catch (const FormatError& error) {
            Log::Warning("The shaped text of \"{}\" does not fit its arguments: {}", key, error.what());
        }
    }
    return Module().GetLocalizedString(key, arguments);
}

}  // namespace karvex::localization
