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

/// Leaves the hub for the rifles: the arsenal, or the materials screen while rifles are assembled from materials.
class IArsenalScreenChanger {
public:
    virtual ~IArsenalScreenChanger() = default;
    virtual void ShowScreen() = 0;
};

/// The player's profile in Dezive's Nest.
class IPlayerInfoScreenChanger {
public:
    virtual ~IPlayerInfoScreenChanger() = default;
    virtual void ShowScreen() = 0;
};

class IRankingScreenChanger {
public:
    virtual ~IRankingScreenChanger() = default;
    virtual void ShowRankingScreen() = 0;
};

/// The squads' screen, to find one to join.
class ISearchClanScreenChanger {
public:
    virtual ~ISearchClanScreenChanger() = default;
    virtual void ShowScreen() = 0;
};

// Each presents its screen through the menus' screen presenter, and does nothing once that is gone.

class MapScreenChanger final : public IMapScreenChanger {
public:
    explicit MapScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter);
    void ShowMapScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

class ArsenalScreenChanger final : public IArsenalScreenChanger {
public:
    explicit ArsenalScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}
    void ShowScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

class MaterialsScreenChanger final : public IArsenalScreenChanger {
public:
    explicit MaterialsScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}
    void ShowScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

/// Opens the Nest on its patent overlay, whose closing leaves the Nest too.
class PlayerInfoScreenChanger final : public IPlayerInfoScreenChanger {
public:
    explicit PlayerInfoScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}
    void ShowScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

class RankingScreenChanger final : public IRankingScreenChanger {
public:
    explicit RankingScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}
    void ShowRankingScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

class SearchClanScreenChanger final : public ISearchClanScreenChanger {
public:
    explicit SearchClanScreenChanger(const Ref<ui::ScreenViewPresenter>& presenter) : _presenter(presenter) {}
    void ShowScreen() override;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
};

}  // namespace karvex::pvp
