#pragma once

#include "base/ref.h"

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::pvp {

/// Leaves the PvP hub for the campaign's map, as the hub's tabs do when their data cannot be had.
class IMapScreenChanger {
public:
    virtual ~IMapScreenChanger() = default;
    virtual void ShowMapScreen() = 0;
};

/// Presents the missions screen through the menus' screen presenter; nothing once that is gone.
class MapScreenChanger final : public IMapScreenChanger {
public:
    explicit MapScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter);
    void ShowMapScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

}  // namespace karvex::pvp
