#include "game/liveevents/seasonal/halloween/halloween_presentation.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/menus/menu_music.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

HalloweenLiveEventPresentation::HalloweenLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : Tracked(),
      LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger.WithTags({"halloween"}), popupFactory) {
    HalloweenLiveEventService& service = App::ServicesProvider().GetHalloweenLiveEventService();
    _halloweenLiveEventData = service.GetDataFetcher(liveEvent.id).GetData();
    _handler = service.GetHandler(liveEvent.id);
}

HalloweenLiveEventPresentation::~HalloweenLiveEventPresentation() = default;

std::shared_ptr<bundles::CompositeBundleDownloader> HalloweenLiveEventPresentation::GetBundleDownloaderForGameplay()
    const {
    return HalloweenLiveEventUIResourceProvider::GetGameplayBundleDownloader(App::Bundles());
}

LiveEventWinStreakData HalloweenLiveEventPresentation::GetWinStreakData() {
    if (!_halloweenLiveEventData) return {};
    const HalloweenLiveEventData& data = *_halloweenLiveEventData;
    return {.winStreak = data.winStreak,
            .multiplier = data.GetWinStreakMultiplier(),
            .tier = data.GetWinStreakTier() + 1,
            .bucketSize = data.winStreakTierBucket};
}

void HalloweenLiveEventPresentation::GoButton() {
    App::MenuMusic().PlayButtonPressClip();
    LiveEventsAnalytics::LogClickStartMission(_liveEventId);
    TryStartHalloweenGameplay();
}

void HalloweenLiveEventPresentation::TryStartHalloweenGameplay() {
    const LiveEvent* event = Event();
    if (!event) return;
    if (!IsWeaponCategoryValid() || !IsWeaponAllowed()) {
        ShowInvalidWeaponCategoryPopup();
        return;
    }
    // Without play data there is no cost to check: it is loaded again before anything is spent.
    if (!_halloweenLiveEventData) {
        HalloweenLiveEventDataFetcher& fetcher =
            App::ServicesProvider().GetHalloweenLiveEventService().GetDataFetcher(_liveEventId);
        _halloweenLiveEventData = fetcher.GetData();
        if (!_halloweenLiveEventData) {
            ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory)
                ->ShowError(fetcher.GetError().empty() ? "KVXC-LVEVT-001" : fetcher.GetError());
            fetcher.Fetch();
            return;
        }
    }
    const std::string energyType = event->energyType;
    const int energyCost = _halloweenLiveEventData->energyCost;
    if (!HasEnergy(energyType, energyCost)) {
        ShowBuyEnergyPopup(energyType);
        return;
    }
    const Ref<ui::ILoadingAndErrorPopup> popup =
        ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
    popup->ShowLoading(false);
    _handler->FetchGameplayData(Guard(
        this,
        [this, popup, energyType, energyCost](const std::string& errorCode,
                                              const std::shared_ptr<HalloweenLiveEventGameplayConfigPayload>& payload) {
            if (!errorCode.empty()) {
                if (popup) popup->ShowError(errorCode);
                return;
            }
            // A document that lacks what the match needs is refused here, before any energy is spent.
            const HalloweenConfigParse parse =
                HalloweenConfigParse::FromPayload(payload ? payload->document : JsonValue());
            if (!parse.config) {
                _logger.LogError("The match configuration is refused: {}", parse.error);
                if (popup) popup->ShowError("KVXC-LVEVT-005");
                return;
            }
            ConsumeEnergy(energyType, energyCost);
            StartGameplay(payload);
        }));
}

void HalloweenLiveEventPresentation::StartGameplay(
    const std::shared_ptr<HalloweenLiveEventGameplayConfigPayload>& config) {
    const LiveEvent* event = Event();
    const Ref<campaign::DetachedLevelData> level = Resources::Load<campaign::DetachedLevelData>(levelDataName);
    if (!event || !level) {
        _logger.LogError("The Halloween match cannot start: no event or no level data");
        return;
    }
    SetLiveEventMenusToShowAfterGameplay();
    HalloweenLiveEventGameplayStaticData::EventId() = event->id;
    HalloweenLiveEventGameplayStaticData::Event() = std::make_shared<LiveEvent>(*event);
    HalloweenLiveEventGameplayStaticData::GameplayConfigPayload() = config;
    HalloweenLiveEventGameplayStaticData::Data() = _halloweenLiveEventData;
    level->SetLevelType(campaign::LevelType::Detached);
    App::PlayLevel(*level);
}

}  // namespace karvex::liveevents::halloween
