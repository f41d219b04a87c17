#pragma once

#include <memory>
#include <string>

#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::liveevents::halloween {

class HalloweenEventProxyHandler;

/// The Halloween event's go button: checks the weapon and the energy, asks the server for the match, spends the
/// energy only then, and loads the match.
class HalloweenLiveEventPresentation final : public Tracked,
                                             public LiveEventPresentation,
                                             public IWinStreakDataProvider {
public:
    static constexpr std::string_view levelDataName = "HalloweenLiveEventLevelData";

    HalloweenLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                   ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                   ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                   ui::PopupFactory& popupFactory);
    ~HalloweenLiveEventPresentation() override;

    void GoButton() override;
    std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloaderForGameplay() const override;
    LiveEventWinStreakData GetWinStreakData() override;

    void TryStartHalloweenGameplay();
    /// Queues the screens to come back to, fills the match's holder and loads the level.
    void StartGameplay(const std::shared_ptr<HalloweenLiveEventGameplayConfigPayload>& config);

private:
    std::shared_ptr<HalloweenLiveEventData> _halloweenLiveEventData;
    std::unique_ptr<HalloweenEventProxyHandler> _handler;
};

}  // namespace karvex::liveevents::halloween
