#pragma once

#include <memory>
#include <string>

#include "game/liveevents/screens/live_event_presentation.h"

namespace karvex::bundles {
class IBundleDownloader;
}

namespace karvex::liveevents::seasonal {

/// A seasonal event's go button: checks the weapon and the energy, asks the server for the match, spends the energy
/// only once the answer's configuration is whole, and loads the mode's level. `Mode` names the mode's records and
/// says how its match is asked for (`RequestMatch`); its bodies are in `presentation_impl.h`.
template <class Mode>
class SeasonalLiveEventPresentation : public Tracked, public LiveEventPresentation, public IWinStreakDataProvider {
public:
    using Data = typename Mode::Data;
    using Payload = typename Mode::Payload;

    SeasonalLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                  ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                  ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                  ui::PopupFactory& popupFactory);
    ~SeasonalLiveEventPresentation() override;

    std::shared_ptr<bundles::IBundleDownloader> GetBundleDownloaderForGameplay() const override;
    LiveEventWinStreakData GetWinStreakData() override;

    /// What a press of the go button does before the match is asked for: the button's sound and its analytics.
    void AnnounceGoButton();
    void TryStartGameplay();
    /// Queues the screens to come back to, fills the match's holder and loads the level.
    void StartGameplay(const std::shared_ptr<Payload>& config);

protected:
    // The event and the tagged logger are the base's: it keeps the event's id and looks the event up afresh, since a
    // reload of the live events replaces their records, and it logs with the mode's tag added here. The mode's class
    // holds the play data and the proxy handler under their names.
    /// The mode's play data, as the fetcher held it when the presentation was made.
    virtual std::shared_ptr<Data>& PlayData() = 0;
    virtual typename Mode::ProxyHandler& Handler() = 0;
};

}  // namespace karvex::liveevents::seasonal
