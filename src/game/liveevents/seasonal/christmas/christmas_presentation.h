#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/liveevents/seasonal/christmas/christmas_mode.h"
#include "game/liveevents/seasonal/presentation.h"

namespace karvex::liveevents::christmas {

/// The Christmas event's go button: checks the weapon and the energy, asks the server to start a match with the
/// player's rifle, spends the energy only then, and loads the match.
class ChristmasLiveEventPresentation final : public seasonal::SeasonalLiveEventPresentation<ChristmasMode> {
public:
    static constexpr std::string_view levelDataName = ChristmasMode::levelDataName;

    ChristmasLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                   ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                   ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                   ui::PopupFactory& popupFactory);
    ~ChristmasLiveEventPresentation() override;

    void GoButton() override {
        AnnounceGoButton();
        TryStartChristmasGameplay();
    }
    void TryStartChristmasGameplay() { TryStartGameplay(); }

protected:
    std::shared_ptr<Data>& PlayData() override { return _christmasLiveEventData; }
    ChristmasMode::ProxyHandler& Handler() override { return *_handler; }

private:
    std::shared_ptr<Data> _christmasLiveEventData;
    std::unique_ptr<ChristmasMode::ProxyHandler> _handler;
};

}  // namespace karvex::liveevents::christmas
