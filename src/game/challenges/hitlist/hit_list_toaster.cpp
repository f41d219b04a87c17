#include "game/challenges/hitlist/hit_list_toaster.h"

#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_entries.h"
#include "game/challenges/hitlist/icon_providers.h"

namespace karvex::challenges::hitlist {

using localization::Localization;

KARVEX_COMPONENT(HitLisToasterLoader);
KARVEX_COMPONENT(HitListToaster);

void HitLisToasterLoader::Describe(Fields& fields) {
    BaseToasterEntry::Describe(fields);
    fields("AssetBundleAssetHelper", _assetBundleAssetHelper);
}

void HitLisToasterLoader::Show(const ui::ToasterEntryData& entryData, const std::any& args, bool) {
    BaseToasterEntry::Show(entryData, args, false);
    if (!_downloadRoutine) _downloadRoutine = StartRoutine(DownloadRoutine(args));
}

Routine HitLisToasterLoader::DownloadRoutine(std::any args) {
    const Ref<SceneObject> loaded = co_await _assetBundleAssetHelper.Load();
    if (!loaded) {
        Log::Error("[HitLisToasterLoader:DownloadRoutine] Unable to download or load toaster asset");
        Destroy(GetSceneObject());
        co_return;
    }
    if (const auto toaster = loaded->GetComponent<HitListToaster>()) {
        const Challenge* challenge = std::any_cast<Challenge>(&args);
        co_await toaster->Initialize(challenge);
    }
    PlayTweenIn();
}

void HitLisToasterLoader::OnDisable() {
    // The download runs on the loader itself rather than on the App's helper; stopping its handle ends it.
    _downloadRoutine.Stop();
    // While the application quits, every object is being torn down already; destroying it again from here would
    // reach into a scene that is going away.
    if (!Application::IsQuitting()) Destroy(GetSceneObject());
}

void HitLisToasterLoader::OnDestroy() {
    _assetBundleAssetHelper.Release();
    _downloadRoutine.Stop();
    BaseToasterEntry::OnDestroy();
}

void HitListToaster::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("MissionName", _missionName);
    fields("MissionIcon", _missionIcon);
    fields.Required("ProgressBar", _progressBar);
    fields.Required("ProgressText", _progressText);
    fields.Required("OpenHitListButton", _openHitListButton);
    fields("NumericProgressFormat", _numericProgressFormat);
    fields("GlobalIconProviderPath", _globalIconProviderPath);
}

void HitListToaster::OnStart() {
    _openHitListButton->Clicked.Subscribe(this, &HitListToaster::OpenHitList);
}

void HitListToaster::OnDestroy() {
    _openHitListButton->Clicked.UnsubscribeAll(this);
}

Routine HitListToaster::Initialize(const Challenge* given) {
    // Asked to show something that is not a challenge, the toast keeps the view's own texts and slides in as it is.
    if (!given) co_return;
    const Challenge challenge = *given;
    std::string text = Localization::Get(Format(HitListConstants::LocalizationPrefixFormat, challenge.type));
    HitListMissionEntryView::FillMissionParams(text, challenge);
    if (challenge.ValueAsFloat > 0) {
        _progressBar->SetFillAmount(challenge.NormalizedProgress());
    } else {
        _progressBar->GetSceneObject().SetActive(false);
    }
    _missionName->SetText(ToUpper(text));
    // Grouped as the language writes them, as every amount on screen is: a target of minutes or points can pass 999.
    _progressText->SetText(Format(_numericProgressFormat, localization::Number(challenge.DisplayProgress()),
                                  localization::Number(challenge.DisplayValue())));
    Ref<GlobalIconProvider> provider;
    co_await GlobalIconProvider::LoadShared(_globalIconProviderPath,
                                            [&provider](const Ref<GlobalIconProvider>& loaded) { provider = loaded; });
    if (!provider) {
        Log::Error("[HitListToaster:Initialize] Unable to load GlobalIconProvider from resource at path " +
                   _globalIconProviderPath);
        co_return;
    }
    std::any icon;
    co_await provider->GetAsync(GlobalIconProviderType::HitListMission, challenge.type,
                                [&icon](const std::any& loaded) { icon = loaded; }, {});
    // A toast view laid out without an icon shows the text and the bar alone.
    if (!_missionIcon) co_return;
    const Sprite* sprite = std::any_cast<Sprite>(&icon);
    _missionIcon->SetSprite(sprite ? *sprite : Sprite());
}

}  // namespace karvex::challenges::hitlist
