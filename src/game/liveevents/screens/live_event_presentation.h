#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::ui {
class ILoadingAndErrorPopup;
class IViewSpawner;
class PopupFactory;
class ScreenViewController;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::economy {
class EnergyBuyPopupController;
}

namespace karvex::bundles {
class IBundleDownloader;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::liveevents {

/// What the streak of won matches of a mode adds, for the modes that keep one.
struct LiveEventWinStreakData {
    int winStreak = 0;
    float multiplier = 1;
    int tier = 1;
    int bucketSize = 0;
};

class IWinStreakDataProvider {
public:
    virtual ~IWinStreakDataProvider() = default;
    virtual LiveEventWinStreakData GetWinStreakData() = 0;
};

/// What an event screen's go button does for the event's mode, and what every mode needs for it.
class LiveEventPresentation {
public:
    LiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                          ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                          ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                          ui::PopupFactory& popupFactory);
    virtual ~LiveEventPresentation();

    virtual void GoButton() = 0;
    /// The content the mode's play needs; none when it needs nothing downloaded.
    virtual std::shared_ptr<bundles::IBundleDownloader> GetBundleDownloaderForGameplay() const;

    /// The player may play it and it is running.
    bool ShouldEnableGoButton() const;
    bool GoButtonColorEnabled() const { return ShouldEnableGoButton(); }
    /// False for an energy the game does not keep.
    static bool HasEnergy(const std::string& energyType, int amount);
    static void ConsumeEnergy(const std::string& energyType, int amount);
    void ShowBuyEnergyPopup(const std::string& energyType);
    /// The selected weapon is of one of the event's categories.
    bool IsWeaponCategoryValid() const;
    /// No weapon is named by the event, or the selected one is.
    bool IsWeaponAllowed() const;
    /// The required-weapon popup with the event's categories, whose button leads to the best allowed weapon.
    void ShowInvalidWeaponCategoryPopup();
    /// The arsenal on the first allowed weapon, or on the owned one of a valid category with the most damage.
    void OpenArsenalBasedOnWeaponsAllowed();
    /// The weapon that `OpenArsenalBasedOnWeaponsAllowed` selects; none when no weapon qualifies.
    Ref<weapons::WeaponData> BestAllowedWeapon() const;
    /// Over the one bundle of that name in the manifest, or over nothing.
    static std::shared_ptr<bundles::IBundleDownloader> GetBundleDownloader(const std::string& bundleName);
    std::shared_ptr<bundles::IBundleDownloader> GetBundleDownloader() const { return GetBundleDownloaderForGameplay(); }
    /// The shared loading and error popup, in the look the configuration chooses.
    Ref<ui::ILoadingAndErrorPopup> SpawnLoadingAndErrorPopup() const;
    /// The squads' screen.
    void JoinASquad() const;
    std::shared_ptr<ui::ScreenViewController> GetDeepLinkScreenViewController(const ViewDeepLink& deepLink) const;
    void GoToDeepLink(const ViewDeepLink& deepLink) const;
    /// After a match, the menus open on the hub and then on this event's screen.
    static void SetLiveEventMenusToShowAfterGameplay();

protected:
    /// Looked up by id each time: reloads replace the event in the service's list.
    const LiveEvent* Event() const;

    std::string _liveEventId;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    ui::WindowFactory& _windowRepository;
    ui::IViewSpawner& _viewSpawner;
    ui::IViewSpawner& _popupViewSpawner;
    ui::PopupFactory& _popupFactory;
    core::TagLogger _logger;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;

private:
    /// Lives as long as the presentation, for the listeners it leaves on popups that may outlive it.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

/// The presentation of events without a mode of their own: the go button follows the event's go link, if any.
class DefaultLiveEventPresentation final : public LiveEventPresentation {
public:
    DefaultLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                 ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                 ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                 ui::PopupFactory& popupFactory);

    void GoButton() override;

private:
    /// The given logger with "default" added; the base's own carries "event-controller" instead.
    core::TagLogger _logger;
};

class LiveEventPresentationFactory {
public:
    static std::unique_ptr<LiveEventPresentation> GetAndCreateLiveEventPresentation(
        LiveEventType liveEventType, const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
        ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
        const core::TagLogger& logger, ui::PopupFactory& popupFactory);
};

}  // namespace karvex::liveevents
