#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/halloween/halloween_mode.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::halloween {

/// The Halloween event's go button: checks the weapon and the energy, asks the server for the match, spends the
/// energy only then, and loads the match.
class HalloweenLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<HalloweenMode> {
public:
    static constexpr std::string_view levelDataName = HalloweenMode::levelDataName;

    HalloweenLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                   ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                   ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                   ui::PopupFactory& popupFactory);
    ~HalloweenLiveEventPresentation() override;

    void GoButton() override {
        AnnounceGoButton();
        TryStartHalloweenGameplay();
    }
    void TryStartHalloweenGameplay() { TryStartGameplay(); }

protected:
    std::shared_ptr<Data>& PlayData() override { return _halloweenLiveEventData; }
    HalloweenMode::ProxyHandler& Handler() override { return *_handler; }

private:
    std::shared_ptr<Data> _halloweenLiveEventData;
    std::unique_ptr<HalloweenMode::ProxyHandler> _handler;
};

}  // namespace karvex::liveevents::halloween
