#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex {
class Label;
}
namespace karvex::ui {
class PopupFactory;
}
namespace karvex::menus {
class DialogPopup;
}

namespace karvex::pvp {

/// A change of the hub's tab: the one left and the one shown. Both are the same when the hub starts on its tab.
struct PvpViewOptionChangedInfo {
    PvpViewOption OldPvpViewOption = PvpViewOption::ArenaStatus;
    PvpViewOption NewPvpViewOption = PvpViewOption::ArenaStatus;
};

/// The tab the hub opens on: the last one shown, kept by the screen across the hub's builds.
class PvpViewOptionProvider {
public:
    explicit PvpViewOptionProvider(PvpViewOption initial)
        : _initialPvpViewOption(initial), _correctPvpViewOption(initial) {}

    /// The option to open on. Named with `Get`, as a member named after the enum would hide its type here.
    PvpViewOption GetPvpViewOption() const { return _correctPvpViewOption; }
    /// The next opening starts on the initial tab again.
    void ResetViewOption() { _correctPvpViewOption = _initialPvpViewOption; }
    void OnPvpViewChanged(const PvpViewOptionChangedInfo& info) { _correctPvpViewOption = info.NewPvpViewOption; }

private:
    PvpViewOption _initialPvpViewOption;
    PvpViewOption _correctPvpViewOption;
};

/// Which tab the hub shows. Every change stores the new tab first, then tells the old and the new one.
class PvpViewState : public Tracked {
public:
    explicit PvpViewState(PvpViewOptionProvider& provider) : _pvpViewOptionProvider(provider) {}

    Signal<const PvpViewOptionChangedInfo&> PvpViewOptionChanged;

    PvpViewOption CurrentPvpView() const { return _currentPvpView; }
    /// The provider's tab, told even when it is the current one, so that it is activated.
    void StartViewOption();
    /// Told even when the option is the current one.
    void ChangeViewOption(PvpViewOption option);
    /// Does nothing when the option is the current one.
    void TryChangeViewOption(PvpViewOption option);

private:
    PvpViewOptionProvider& _pvpViewOptionProvider;
    PvpViewOption _currentPvpView = PvpViewOption::ArenaStatus;
};

/// One tab of the PvP hub. A tab may be deactivated several times in a row.
class IPvpTab {
public:
    virtual ~IPvpTab() = default;
    virtual void ActivateTab() = 0;
    virtual void DeactivateTab() = 0;
};

/// Activates its tab when the hub changes to its option, and deactivates it at every later change to another one once
/// it has been active.
class PvpTabSelector : public Tracked {
public:
    PvpTabSelector(PvpViewOption tabOption, IPvpTab& pvpTab) : _tabOption(tabOption), _pvpTab(pvpTab) {}

    void OnPvpViewChanged(const PvpViewOptionChangedInfo& info);

private:
    PvpViewOption _tabOption;
    IPvpTab& _pvpTab;
    bool _isActive = false;
};

/// A line of text over a view while its data loads.
class ILoadingWindowView {
public:
    struct ViewInfo {
        std::string LoadingMessage;
    };

    virtual ~ILoadingWindowView() = default;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

class LoadingWindowView : public ui::ComponentView, public ILoadingWindowView {
public:
    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }

private:
    Ref<Label> _loadingMessageText;
};

/// Shows a loading window with its own text; the hub, its tabs and the ranking screen each have one.
class LoadingWindowPresenter {
public:
    LoadingWindowPresenter(ILoadingWindowView& view, std::string message)
        : _loadingWindowView(view), _loadingMessage(std::move(message)) {}

    void Present();
    void Hide();

private:
    ILoadingWindowView& _loadingWindowView;
    std::string _loadingMessage;
};

/// The hub's dialog for a game server that is not connected when it opens; the hub leaves for the map when it closes.
///
/// This presenter and the next show the dialog that the scene preloads. The hub, its tabs and the ranking screen each
/// hold a connection presenter, and one failed batch makes several of them present at once: over the one dialog the
/// player sees one error, and its close runs the handler of the last to present, which leaves for the map as every
/// other one would.
class NoConnectionPopupPresenter : public Tracked {
public:
    /// Takes the factory's preloaded dialog.
    explicit NoConnectionPopupPresenter(ui::PopupFactory& popups);

    std::function<void()> Closed;

    void Present();

private:
    void OnPopupClosed();

    Ref<menus::DialogPopup> _dialogPopup;
};

/// The hub's connection-error dialog; closing it leaves for the map screen. While it is
/// up, a further failure (the batch keeps retrying behind it) shows it no second time: one close takes the player to
/// the map.
class RouteFailedPopupPresenter : public Tracked {
public:
    /// Takes the factory's preloaded dialog.
    explicit RouteFailedPopupPresenter(ui::PopupFactory& popups);

    std::function<void()> Closed;

    void Present();

private:
    void OnPopupClosed();

    Ref<menus::DialogPopup> _dialogPopup;
};

}  // namespace karvex::pvp
