#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/views/component_view.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
}  // namespace karvex
namespace karvex::app {
class IDataFetchStatusReport;
}
namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::pvp {

class IArenaChallengeStateProvider;
class IOnboardingStep;
class PvpViewState;
struct PvpViewOptionChangedInfo;

/// The plain face of the battle area: Battle, or its twin that a player whom the store has blocked over refunded
/// purchases sees instead.
class BattleButtonView : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const std::string& buttonText, bool playerIsBlocked);
    void UpdateButtonInteraction(bool isEnabled);
    Button& GetButton() const { return *_button; }
    /// Where the onboarding puts its arrow and its text beside the button.
    const Ref<RectTransform>& TutorialTooltipReference() const { return _tutorialTooltipReference; }
    const Ref<RectTransform>& TutorialTooltipArrowReference() const { return _tutorialTooltipArrowReference; }

protected:
    /// Hears both buttons' clicks, each of which raises `Click`.
    void OnCreate() override;

private:
    void OnClick() { Click(); }

    Ref<Button> _button;
    Ref<Button> _playerBlockedButton;
    Ref<Label> _uiText;
    Ref<RectTransform> _tutorialTooltipArrowReference;
    Ref<RectTransform> _tutorialTooltipReference;

public:
    Signal<> Click;
};

/// Battle's label, the blocked face, and a press: a blocked player only hears why; the others start a match. The view
/// is the hub window's, which may go before the presenter: then it does nothing.
class BattleButtonPresenter : public Tracked {
public:
    BattleButtonPresenter(BattleButtonView& view, IOnboardingStep& battleButtonOnboarding);
    ~BattleButtonPresenter() override;

    void SetupButton();
    void PresentBattleButtonOnboarding();
    /// Shows or hides the face; shown, it may point the onboarding at itself.
    void UpdateBattleButtonState(bool enabled);
    void BlockButton();
    void UnlockButton();
    void Dispose();

private:
    void TriggerButtonClicked();

    /// The view goes with the hub's scene, which may end before the presenter.
    Ref<BattleButtonView> _view;
    /// Cleared at `Dispose`: a late press or presentation then has no step to drive.
    IOnboardingStep* _battleButtonOnboarding;

public:
    Signal<> ButtonClicked;
};

/// The face of the battle area while the arena's content downloads: Battle's label over the download's progress.
class BundleDownloadBattleButtonView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void Setup(const std::string& battleButtonText);
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }

private:
    Ref<Label> _battleButtonText;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
};

/// Downloads the arena's content once, behind its face of the battle area, and tells when it is on the device.
class BundleDownloadPresenterAndFetcher : public Tracked {
public:
    BundleDownloadPresenterAndFetcher(BundleDownloadBattleButtonView& bundleDownloadBattleButtonView,
                                      bundles::DownloaderHandle pvpBundleDownloader);
    ~BundleDownloadPresenterAndFetcher() override;

    /// Does nothing after the first call.
    void ShowDownloadingBundles();
    void PresentDownloaderAndFetchBundles() { ShowDownloadingBundles(); }

private:
    void BundlesWereDownloaded();

    /// The view goes with the hub's scene; a download that ends after it has nothing to dismiss.
    Ref<BundleDownloadBattleButtonView> _bundleDownloadBattleButtonView;
    bundles::DownloaderHandle _pvpBundleDownloader;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _bundleViewController;
    bool _isDownloadingBundles = false;

public:
    Signal<> DownloadedBundles;
};

/// A face of the battle area for the arena challenge: two texts over a button.
class IArenaChallengeBattleButtonFace : public ui::pvp::IView {
public:
    Signal<> Click;

    virtual void UpdateButtonInteraction(bool isEnabled) = 0;
};

/// Battle at the current round of a running challenge.
class IArenaChallengeCommonBattleButtonView : public IArenaChallengeBattleButtonFace {
public:
    struct ViewInfo {
        std::string Battle;
        std::string RoundWithNumber;
    };
    virtual void Setup(const ViewInfo& info) = 0;
};

/// A new challenge that costs nothing.
class IArenaChallengeStartFreeButtonView : public IArenaChallengeBattleButtonFace {
public:
    struct ViewInfo {
        std::string Start;
        std::string Free;
    };
    virtual void Setup(const ViewInfo& info) = 0;
};

/// A new challenge for its price in diamonds.
class IArenaChallengeStartWithCostButtonView : public IArenaChallengeBattleButtonFace {
public:
    struct ViewInfo {
        std::string Start;
        std::string Cost;
    };
    virtual void Setup(const ViewInfo& info) = 0;
};

/// What the three challenge faces share: a button and two labels, written in order.
class ArenaChallengeBattleButtonFaceView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

protected:
    void SetTexts(const std::string& first, const std::string& second);
    void SetInteractable(bool isEnabled);
    virtual void RaiseClick() = 0;
    virtual const char* FirstTextField() const = 0;
    virtual const char* SecondTextField() const = 0;
    /// Hears the button's click, which raises the face's `Click`.
    void OnCreate() override;

private:
    void OnClick() { RaiseClick(); }

    Ref<Label> _firstText;
    Ref<Label> _secondText;
    Ref<Button> _button;
};

class ArenaChallengeCommonBattleButtonView final : public ArenaChallengeBattleButtonFaceView,
                                                   public IArenaChallengeCommonBattleButtonView {
public:
    void Show() override { ArenaChallengeBattleButtonFaceView::Show(); }
    void Dismiss() override { ArenaChallengeBattleButtonFaceView::Dismiss(); }
    void Setup(const ViewInfo& info) override { SetTexts(info.Battle, info.RoundWithNumber); }
    void UpdateButtonInteraction(bool isEnabled) override { SetInteractable(isEnabled); }

private:
    void RaiseClick() override { Click(); }
    const char* FirstTextField() const override { return "battleButtonText"; }
    const char* SecondTextField() const override { return "battleButtonRoundText"; }
};

class ArenaChallengeStartFreeButtonView final : public ArenaChallengeBattleButtonFaceView,
                                                public IArenaChallengeStartFreeButtonView {
public:
    void Show() override { ArenaChallengeBattleButtonFaceView::Show(); }
    void Dismiss() override { ArenaChallengeBattleButtonFaceView::Dismiss(); }
    void Setup(const ViewInfo& info) override { SetTexts(info.Start, info.Free); }
    void UpdateButtonInteraction(bool isEnabled) override { SetInteractable(isEnabled); }

private:
    void RaiseClick() override { Click(); }
    const char* FirstTextField() const override { return "startText"; }
    const char* SecondTextField() const override { return "costText"; }
};

class ArenaChallengeStartWithCostButtonView final : public ArenaChallengeBattleButtonFaceView,
                                                    public IArenaChallengeStartWithCostButtonView {
public:
    void Show() override { ArenaChallengeBattleButtonFaceView::Show(); }
    void Dismiss() override { ArenaChallengeBattleButtonFaceView::Dismiss(); }
    void Setup(const ViewInfo& info) override { SetTexts(info.Start, info.Cost); }
    void UpdateButtonInteraction(bool isEnabled) override { SetInteractable(isEnabled); }

private:
    void RaiseClick() override { Click(); }
    const char* FirstTextField() const override { return "startText"; }
    const char* SecondTextField() const override { return "costText"; }
};

/// The arena challenge's faces of the battle area: the running round, or a new challenge, free or for its price.
class ArenaChallengeBattleButtonPresenter : public Tracked {
public:
    ArenaChallengeBattleButtonPresenter(IArenaChallengeCommonBattleButtonView& commonView,
                                        IArenaChallengeStartFreeButtonView& freeView,
                                        IArenaChallengeStartWithCostButtonView& costView,
                                        const IArenaChallengeStateProvider& arenaChallengeStateProvider);
    ~ArenaChallengeBattleButtonPresenter() override;

    /// Battle at the current round, while a challenge runs.
    void PresentCommonButton();
    /// A new challenge, unless one runs.
    void PresentStartButton();
    void HideButton();
    void BlockButton();
    void UnlockButton();
    void Dispose();

private:
    void OnBattleButtonClicked() { BattleButtonClicked(); }
    void ShowOnly(ui::pvp::IView& shown);

    IArenaChallengeCommonBattleButtonView* _commonView;
    IArenaChallengeStartFreeButtonView* _freeView;
    IArenaChallengeStartWithCostButtonView* _costView;
    const IArenaChallengeStateProvider& _arenaChallengeStateProvider;

public:
    Signal<> BattleButtonClicked;

private:
    /// The bar disposes it and its destructor does again; the views may be gone by the second time.
    bool _disposed = false;
};

/// Hands out the loaded or the loading presentation of data that a report tells about.
class AsyncPresenterTrigger : public Tracked {
public:
    explicit AsyncPresenterTrigger(app::IDataFetchStatusReport& report);
    ~AsyncPresenterTrigger() override;

    /// The loading state now and the loaded one at each later success of the report, or the loaded state at once.
    void TriggerPresentEvents();
    void TriggerPresentLoadingState() { PresentLoadingState(); }
    void TriggerPresentLoadedState() { PresentLoadedState(); }
    /// A later success of the report: the data is in.
    void OnFetchSucceeded() { PresentLoadedState(); }
    /// Stops waiting for the data; the handlers stay.
    void CancelPending();
    void Dispose();

private:
    bool ReportAlive() const;

    app::IDataFetchStatusReport* _dataFetcher;

public:
    Signal<> PresentLoadingState;
    Signal<> PresentLoadedState;

private:
    /// Whether the report is a tracked object, and that object: one that is may go before the trigger.
    Ref<Tracked> _reportOwner;
    bool _tracked = false;
};

/// Picks the face of the battle area: nothing changes before the arena's content is on the device; then a running
/// challenge takes Battle on every tab, a new one shows on its own tab, and otherwise Battle starts a match.
class BattleButtonOptionUpdater : public Tracked {
public:
    BattleButtonOptionUpdater(PvpViewState& pvpViewState,
                              BundleDownloadPresenterAndFetcher& bundleDownloadPresenterAndFetcher,
                              const IArenaChallengeStateProvider& arenaChallengeStateProvider,
                              const app::IDataFetchStatusReport& arenaChallengeDataFetcher,
                              BattleButtonPresenter& battleButtonPresenter,
                              ArenaChallengeBattleButtonPresenter& arenaChallengeBattleButtonPresenter);
    ~BattleButtonOptionUpdater() override;

    /// Again for the last option.
    void UpdateBattleButton();
    void UpdateBattleButton(const PvpViewOptionChangedInfo& info);
    void CacheViewOptionAndUpdateButton(PvpViewOption option);
    /// The tab the battle button last followed; read by the tests.
    PvpViewOption LastPvpViewOption() const { return _lastPvpViewOption; }
    void Dispose();

private:
    void OnDownloadedBundles();
    void InternalUpdateBattleButton(PvpViewOption option);

    PvpViewState& _pvpViewState;
    /// Cleared at `Dispose`, which the bar and the destructor may both call.
    BundleDownloadPresenterAndFetcher* _bundleDownloadPresenterAndFetcher;
    const IArenaChallengeStateProvider& _arenaChallengeStateProvider;
    const app::IDataFetchStatusReport& _arenaChallengeDataFetcher;
    BattleButtonPresenter& _battleButtonPresenter;
    ArenaChallengeBattleButtonPresenter& _arenaChallengeBattleButtonPresenter;
    bool _hasDownloadedBundles = false;
    PvpViewOption _lastPvpViewOption = PvpViewOption::ArenaStatus;
};

}  // namespace karvex::pvp
