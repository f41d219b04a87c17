#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/tracked.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/views/component_view.h"
#include "game/home/config/home_screen_remote_config.h"
#include "game/home/home_screen_analytics.h"
#include "game/home/slots/placed_slot_controller.h"

namespace karvex {
class RectTransform;
}

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::app {
class IDataFetchStatusReport;
}

namespace karvex::home {

class ButtonComponentView;

/// The view of one card: a template in the card's bundle.
class BaseSlotView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    /// Whether the whole card is on the screen.
    virtual bool IsVisible() const;
    const Ref<ButtonComponentView>& Button() const { return _buttonComponentView; }

protected:
    void OnCreate() override;
    void OnDismiss() override;

private:
    Ref<ButtonComponentView> _buttonComponentView;
    /// The view's own rectangle.
    Ref<RectTransform> _cardPanel;
};

/// Whether a lockable card has been seen locked, and whether it has played its unlock, kept per slot id.
struct LockedAnimState {
    static constexpr int NeverStored = -1;
    static constexpr int SeenLocked = 0;
    static constexpr int UnlockShown = 1;

    static int Get(std::string_view slotID);
    static void Set(std::string_view slotID, int state);
};

/// What every card shares: its identity, its view from its own bundle, the bundles it waits for, its routines, and what
/// the home screen's analytics read of it. The card's own view class comes in with `BaseSlotController` below, which
/// adds only the typed view; all the rest is built once here. The id, holder, template and loader sit on
/// `PlacedSlotController`, which the hamburger menu's slots share.
class SlotControllerBase : public PlacedSlotController, public ISlotAnalyticsProvider {
public:
    static constexpr std::string_view HomeScreenTelemetryPrefix = "homescreen";

    SlotControllerBase(Ref<ui::ScreenViewPresenter> viewPresenter, std::shared_ptr<HomeScreenAnalytics> analytics,
                       std::string_view slotName);
    ~SlotControllerBase() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;

    const std::string& SlotID() const override { return _slotID; }
    bool IsValid() const override { return true; }
    bool IsUnlocked() const override { return _isUnlocked; }
    virtual void SetUnlocked(bool unlocked) { _isUnlocked = unlocked; }
    bool IsConnected() const override { return _isConnected; }

    void CheckVisibility() override;
    std::int32_t GetCurrentImpressionCount() const override { return _currentImpressionCount; }
    bool IsVisible() const override;

    virtual core::IRoutineHelper& RoutineHelper() const = 0;
    /// Those whose data the card waits for; each card says which, an empty list when it waits for nothing.
    virtual std::vector<app::IDataFetchStatusReport*> DataFetchers() const = 0;
    virtual bool IsAllDataFetched() const;
    bool HasView() const { return static_cast<bool>(_view); }

protected:
    std::string SlotAssetLoaderName() const override { return _slotName; }
    /// Not virtual: no card asks for its bundles otherwise, and the character card's handler of the same name, without
    /// arguments, would hide a virtual one, which our warnings fail the build on, while bringing this one into that
    /// card to quiet them would make the handler's address ambiguous where the card subscribes it.
    void RequestBundles(std::function<void()> onSuccess, std::function<void(const std::string&)> onFail);
    void StartRoutine(Routine routine);
    void StopRoutines();
    void StartDataFetchCheck(std::function<void()> onAllDataFetched);
    /// Logs the tap; overrides call it first and then act.
    virtual void OnButtonClick();
    /// Creates the card's view from its template, once; none when the bundle lacks it.
    Ref<BaseSlotView> CreateBaseView();

    const Ref<BaseSlotView>& BaseView() const { return _view; }
    const Ref<ui::ScreenViewPresenter>& ViewPresenter() const { return _viewPresenter; }
    const HomeScreenRemoteConfig& Config() const { return _homeScreenRemoteConfig; }
    void SetConnected(bool connected) { _isConnected = connected; }

    const SlotVisualData* _slotVisualData = nullptr;
    /// Not read here: whether the card is on the screen is asked of its view each time (`IsVisible`).
    bool _isVisible = false;

private:
    Routine WaitForData(std::function<void()> onAllDataFetched);

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    HomeScreenRemoteConfig _homeScreenRemoteConfig;
    std::vector<RoutineHandle> _routines;
    Ref<BaseSlotView> _view;
    std::shared_ptr<HomeScreenAnalytics> _analytics;
    std::int32_t _currentImpressionCount = 0;
    bool _lastVisibilityStatus = false;
    bool _isUnlocked = true;
    bool _isConnected = false;
    std::string _slotName;
};

/// The same with the card's own view class.
template <class View>
class BaseSlotController : public SlotControllerBase {
public:
    using SlotControllerBase::SlotControllerBase;

protected:
    Ref<View> CreateView() { return CreateBaseView().template As<View>(); }
    Ref<View> GetView() const { return BaseView().template As<View>(); }
};

}  // namespace karvex::home
