#pragma once

#include <memory>
#include <string>

#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/seasonal/christmas/match/config.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventProxyHandler;
struct ChristmasLiveEventData;

/// The Christmas event's go button: checks the weapon and the energy, asks the server to start a match with the
/// player's rifle, spends the energy only then, and loads the match.
class ChristmasLiveEventPresentation final : public Tracked,
                                             public LiveEventPresentation,
                                             public IWinStreakDataProvider {
public:
    static constexpr std::string_view levelDataName = "ChristmasLiveEventLevelData";

    ChristmasLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                   ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                   ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                   ui::PopupFactory& popupFactory);
    ~ChristmasLiveEventPresentation() override;

    void GoButton() override;
    std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloaderForGameplay() const override;
    LiveEventWinStreakData GetWinStreakData() override;

    void TryStartChristmasGameplay();
    /// Queues the screens to come back to, fills the match's holder and loads the level.
    void StartGameplay(const std::shared_ptr<ChristmasLiveEventGameplayConfigPayload>& config);

private:
    std::shared_ptr<ChristmasLiveEventData> _christmasLiveEventData;
    std::unique_ptr<ChristmasLiveEventProxyHandler> _handler;
};

}  // namespace karvex::liveevents::christmas
