#pragma once

// The bodies of the seasonal presentation, for the files that instantiate it for their mode.

#include <string>
#include <string_view>

#include "base/guard.h"
#include "engine/content/resources.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/app/app.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/presentation.h"
#include "game/menus/menu_music.h"

namespace karvex::liveevents::seasonal {

/// The match was granted but cannot be played: its event has left the live events, or its level is missing.
inline constexpr std::string_view MatchCannotStartCode = "KVXC-LVEVT-006";

template <class Mode>
SeasonalLiveEventPresentation<Mode>::SeasonalLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : Tracked(),
      LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger.WithTags({Mode::logTag}), popupFactory) {}

template <class Mode>
SeasonalLiveEventPresentation<Mode>::~SeasonalLiveEventPresentation() = default;

template <class Mode>
std::shared_ptr<bundles::IBundleDownloader> SeasonalLiveEventPresentation<Mode>::GetBundleDownloaderForGameplay()
    const {
    return Mode::UIResources::GetGameplayBundleDownloader(App::Bundles());
}

template <class Mode>
LiveEventWinStreakData SeasonalLiveEventPresentation<Mode>::GetWinStreakData() {
    // Made before the play data came (the hub shows the streak only once its loader is done): no streak to show.
    if (!PlayData()) return {};
    const Data& data = *PlayData();
    return {.winStreak = data.winStreak,
            .multiplier = data.GetWinStreakMultiplier(),
            .tier = data.GetWinStreakTier() + 1,
            .bucketSize = data.winStreakTierBucket};
}

template <class Mode>
void SeasonalLiveEventPresentation<Mode>::AnnounceGoButton() {
    App::MenuMusic().PlayButtonPressClip();
    LiveEventsAnalytics::LogClickStartMission(_liveEventId);
}

template <class Mode>
void SeasonalLiveEventPresentation<Mode>::TryStartGameplay() {
    // The event is looked up afresh (reloads replace it in the list); one that has left the list since the hub
    // showed it has no match to start.
    const LiveEvent* event = Event();
    if (!event) return;
    if (!IsWeaponCategoryValid() || !IsWeaponAllowed()) {
        ShowInvalidWeaponCategoryPopup();
        return;
    }
    // Without play data there is no cost to check: it is loaded again before anything is spent.
    if (!PlayData()) {
        auto& fetcher = Mode::GetService().GetDataFetcher(_liveEventId);
        PlayData() = fetcher.GetData();
        if (!PlayData()) {
            SpawnLoadingAndErrorPopup()->ShowError(fetcher.GetError().empty() ? "KVXC-LVEVT-001" : fetcher.GetError());
            fetcher.Fetch();
            return;
        }
    }
    const std::string energyType = event->energyType;
    const int energyCost = PlayData()->energyCost;
    if (!HasEnergy(energyType, energyCost)) {
        ShowBuyEnergyPopup(energyType);
        return;
    }
    const Ref<ui::ILoadingAndErrorPopup> popup = SpawnLoadingAndErrorPopup();
    popup->ShowLoading(false);
    Mode::RequestMatch(
        Handler(), Guard(this, [this, popup, energyType, energyCost](const std::string& errorCode,
                                                                     const std::shared_ptr<Payload>& payload) {
            // The popup may have been closed with its screen while the answer was awaited; then only the logs say.
            if (!errorCode.empty()) {
                if (popup) popup->ShowError(errorCode);
                return;
            }
            // An answer without its configuration, or one that lacks what the match needs, is refused
            // here, before any energy is spent.
            const auto parse = payload ? Mode::ConfigParse::FromPayload(*payload) : typename Mode::ConfigParse{};
            if (!parse.config) {
                _logger.LogError("The match configuration is refused: {0}",
                                 payload ? parse.error : std::string("the answer holds none that can be read"));
                if (popup) popup->ShowError("KVXC-LVEVT-005");
                return;
            }
            // The live events may have been fetched again while the match was asked for, and an
            // event that has ended since is no longer listed: the match cannot load, so nothing is
            // spent and the popup tells why instead of staying up.
            if (!Event() || !Resources::Load<campaign::DetachedLevelData>(Mode::levelDataName)) {
                _logger.LogError("The {0} match cannot start: no event or no level data", Mode::modeName);
                if (popup) popup->ShowError(std::string(MatchCannotStartCode));
                return;
            }
            ConsumeEnergy(energyType, energyCost);
            StartGameplay(payload);
        }));
}

template <class Mode>
void SeasonalLiveEventPresentation<Mode>::StartGameplay(const std::shared_ptr<Payload>& config) {
    const LiveEvent* event = Event();
    const Ref<campaign::DetachedLevelData> level = Resources::Load<campaign::DetachedLevelData>(Mode::levelDataName);
    // The go button checks both before it spends anything; a direct call without them has nothing to load.
    if (!event || !level) {
        _logger.LogError("The {0} match cannot start: no event or no level data", Mode::modeName);
        return;
    }
    SetLiveEventMenusToShowAfterGameplay();
    using StaticData = typename Mode::StaticData;
    StaticData::EventId() = event->id;
    // The list keeps its events by value and a reload puts a new record in the event's slot, so the holder takes
    // a copy of the record as it stands now: the match reads the event it was started with, whatever a reload puts
    // in the list meanwhile.
    StaticData::Event() = std::make_shared<LiveEvent>(*event);
    StaticData::GameplayConfigPayload() = config;
    StaticData::Data() = PlayData();
    // Read alone from the built-in resources, the level has no type; the region's lists set it for theirs.
    level->SetLevelType(campaign::LevelType::Detached);
    App::PlayLevel(*level);
}

}  // namespace karvex::liveevents::seasonal
