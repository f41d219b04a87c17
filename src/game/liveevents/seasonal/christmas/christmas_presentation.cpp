#include "game/liveevents/seasonal/christmas/christmas_presentation.h"

#include "base/guard.h"
#include "engine/content/resources.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

ChristmasLiveEventPresentation::ChristmasLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : Tracked(),
      LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger.WithTags({"christmas"}), popupFactory) {
    ChristmasLiveEventService& service = App::ServicesProvider().GetChristmasLiveEventService();
    _christmasLiveEventData = service.GetDataFetcher(liveEvent.id).GetData();
    _handler = service.GetHandler(liveEvent.id);
}

ChristmasLiveEventPresentation::~ChristmasLiveEventPresentation() = default;

std::shared_ptr<bundles::CompositeBundleDownloader> ChristmasLiveEventPresentation::GetBundleDownloaderForGameplay()
    const {
    return ChristmasLiveEventUIResourceProvider::GetGameplayBundleDownloader(App::Bundles());
}

LiveEventWinStreakData ChristmasLiveEventPresentation::GetWinStreakData() {
    if (!_christmasLiveEventData) return {};
    const ChristmasLiveEventData& data = *_christmasLiveEventData;
    return {.winStreak = data.winStreak,
            .multiplier = data.GetWinStreakMultiplier(),
            .tier = data.GetWinStreakTier() + 1,
            .bucketSize = data.winStreakTierBucket};
}

void ChristmasLiveEventPresentation::GoButton() {
    App::MenuMusic().PlayButtonPressClip();
    LiveEventsAnalytics::LogClickStartMission(_liveEventId);
    TryStartChristmasGameplay();
}

void ChristmasLiveEventPresentation::TryStartChristmasGameplay() {
    const LiveEvent* event = Event();
    if (!event) return;
    if (!IsWeaponCategoryValid() || !IsWeaponAllowed()) {
        ShowInvalidWeaponCategoryPopup();
        return;
    }
    // Without play data there is no cost to check: it is loaded again before anything is spent.
    if (!_christmasLiveEventData) {
        ChristmasLiveEventDataFetcher& fetcher =
            App::ServicesProvider().GetChristmasLiveEventService().GetDataFetcher(_liveEventId);
        _christmasLiveEventData = fetcher.GetData();
        if (!_christmasLiveEventData) {
            ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory)
                ->ShowError(fetcher.GetError().empty() ? "KVXC-LVEVT-001" : fetcher.GetError());
            fetcher.Fetch();
            return;
        }
    }
    const std::string energyType = event->energyType;
    const int energyCost = _christmasLiveEventData->energyCost;
    if (!HasEnergy(energyType, energyCost)) {
        ShowBuyEnergyPopup(energyType);
        return;
    }
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const Ref<ui::ILoadingAndErrorPopup> popup =
        ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
    popup->ShowLoading(false);
    _handler->StartGameplay(weapon ? weapon->UniqueId() : std::string(),
                            Guard(this, [this, popup, energyType, energyCost](
                                            const std::string& errorCode,
                                            const std::shared_ptr<ChristmasLiveEventGameplayConfigPayload>& payload) {
                                if (!errorCode.empty()) {
                                    if (popup) popup->ShowError(errorCode);
                                    return;
                                }
                                // An answer without its configuration, or one that lacks what the match needs, is
                                // refused here, before any energy is spent.
                                const ChristmasConfigParse parse =
                                    ChristmasConfigParse::FromPayload(payload ? payload->document : JsonValue());
                                if (!parse.config) {
                                    _logger.LogError("The match configuration is refused: {}", parse.error);
                                    if (popup) popup->ShowError("KVXC-LVEVT-005");
                                    return;
                                }
                                ConsumeEnergy(energyType, energyCost);
                                StartGameplay(payload);
                            }));
}

void ChristmasLiveEventPresentation::StartGameplay(
    const std::shared_ptr<ChristmasLiveEventGameplayConfigPayload>& config) {
    const LiveEvent* event = Event();
    const Ref<campaign::DetachedLevelData> level = Resources::Load<campaign::DetachedLevelData>(levelDataName);
    if (!event || !level) {
        _logger.LogError("The Christmas match cannot start: no event or no level data");
        return;
    }
    SetLiveEventMenusToShowAfterGameplay();
    ChristmasLiveEventGameplayStaticData::EventId() = event->id;
    ChristmasLiveEventGameplayStaticData::Event() = std::make_shared<LiveEvent>(*event);
    ChristmasLiveEventGameplayStaticData::GameplayConfigPayload() = config;
    ChristmasLiveEventGameplayStaticData::Data() = _christmasLiveEventData;
    level->SetLevelType(campaign::LevelType::Detached);
    App::PlayLevel(*level);
}

}  // namespace karvex::liveevents::christmas
