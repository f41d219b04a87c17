#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum_over.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/ui/popups/popup_view.h"
#include "game/achievements/loginrewards/login_rewards_controller.h"

namespace karvex::ui {
class ResizeGroupFontSize;
}

namespace karvex {
class Button;
class Grid;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Sprite;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::core {
class ItemData;
}

namespace karvex::economy {
class CurrencyBundleProvider;
}

namespace karvex::store {
class ItemToImageMap;
}

namespace karvex::achievements {

/// One byte.
KARVEX_ENUM_OVER(PrizeType, std::uint8_t, Default = 0, LastPrize = 1);

/// The colours of a day card for each status and kind of prize.
class ComponentStyleSelector : public Asset {
public:
    struct ComponentStyle {
        LoginRewardsStatus status = LoginRewardsStatus::ToDue;
        PrizeType prizeType = PrizeType::Default;
        Color componentColor;
        Color textColor;
        Color textPrizeColor;
        float imageAlpha = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The first that matches both; transparent when none does.
    ComponentStyle Select(LoginRewardsStatus status, PrizeType prizeType) const;

    std::vector<ComponentStyle> styles;
};

/// The countdown of a track that ends: counted down a second at a time.
class LoginRewardsTimer final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetAndStartTimer(DateTime endDate, const std::string& localizationKey, bool hasTimer);
    void StartTimer();
    void SetTimerText();

private:
    Routine Countdown();

    Ref<SceneObject> _timerGroupObj;
    Ref<Label> _descText;
    Ref<Label> _timerText;
    DateTime _endDate;
    TimeSpan _timeSpan;
    RoutineHandle _timerRoutine;
    std::string _localizationKey;
    std::string _previousTimer;
};

/// The card of one day of a track. A weapon's or gear's picture is shown once its content is ready, with a small
/// download bar over the card until then.
class LoginRewardsComponentView final : public Component {
public:
    LoginRewardsComponentView();
    ~LoginRewardsComponentView() override;

    void Describe(Fields& fields) override;

    /// `day` from 1; the provider draws the currency icons.
    void UpdateUi(int day, const RewardDataViewInfo& viewInfo, const economy::CurrencyBundleProvider& currencyProvider,
                  bool enableArrowNextPrize, bool lastPrize);
    void DisableUiObjects();
    /// The prize label's text, read by the tests.
    const std::string& PrizeText() const;
    /// The weapon or gear that the day gives, if any.
    const Ref<core::ItemData>& ItemData() const { return _itemData; }
    /// The bar of the picture's download; none before the card shows an item. Read by the tests.
    const Ref<bundles::BundleDownloadUtilView>& DownloadWidget() const { return _downloadWidget; }

    /// The reward's first gear, else its first weapon; none when it has neither or the game does not know it.
    static Ref<core::ItemData> CreateItemDataById(const RewardDataViewInfo& viewInfo);

private:
    void OnDestroy() override;
    void UpdateUiReward(const RewardDataViewInfo& viewInfo, const economy::CurrencyBundleProvider& currencyProvider);
    void SetupUiPrizeForCurrencies(const Sprite& sprite, std::int64_t value);
    void SetupUiPrizeForWeaponOrGear(const RewardDataViewInfo& viewInfo);
    void SetWeaponOrGearBundleDownloader();
    void SetItemImage();
    void DisposeDownload();
    void UpdateUiRewardState(LoginRewardsStatus status, PrizeType prizeType);

    Ref<Image> _imageCurrency;
    Ref<Image> _containerImage;
    Ref<Label> _textDay;
    Ref<Label> _textPrize;
    Ref<SceneObject> _collectedIcon;
    Ref<SceneObject> _lockedIcon;
    Ref<SceneObject> _arrowNextPrize;
    Ref<Image> _collectGlow;
    Ref<ComponentStyleSelector> _styleSelector;
    Ref<Image> _imageWeapon;
    Ref<Image> _imageGear;
    Ref<store::ItemToImageMap> _itemImageMap;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadWidget;
    Ref<RectTransform> _downloadBarAnchoringAid;
    Ref<core::ItemData> _itemData;
    /// Made with the card; writes the amounts.
    core::BigNumberFormatter _formatter;
    /// One widget per card, which each new fill reuses.
    Ref<bundles::BundleDownloadUtilView> _downloadWidget;
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// What a navigation button shows of its track.
struct ButtonNavViewInfo {
    std::string localizationKey;
    std::string loginRewardsType;
    /// The track's collectable days.
    int notificationCount = 0;
};

/// A button of the row of tracks, with its badge.
class LoginRewardsNavButtonView final : public Component {
public:
    void Describe(Fields& fields) override;

    void InitUi(const ButtonNavViewInfo& viewInfo);
    void SetNotification(int notificationCount);
    void UpdateUi(bool isSelected);
    /// The title and the plate, which keeps its own colour darkened by this one.
    void SetColorToComponents(Color color);
    const std::string& GetLoginRewardsType() const { return _loginRewardsType; }
    Ref<Label> Title() const { return _titleButton; }

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<SceneObject> _notificationObject;
    Ref<SceneObject> _rightBottomArrowObject;
    Ref<Label> _notificationText;
    Ref<Label> _titleButton;
    std::string _loginRewardsType;

public:
    /// With the track's type.
    Signal<const std::string&> OnClickButton;

private:
    /// The plate at its brightest, darkened with the title when not selected.
    Color _buttonColor = Color::White;
};

/// The grid of one track's days.
class LoginRewardsTabView final : public Component {
public:
    void Describe(Fields& fields) override;

    void InitUi(const std::string& type) { _loginRewardsType = type; }
    void UpdateUi(bool isSelected, const ViewInfo& viewInfo);
    void ShowTab(const ViewInfo& viewInfo) { UpdateUi(true, viewInfo); }
    void HideTab();
    void CreateOrUpdateView(const ViewInfo& viewInfo);
    int CalculateColumnCount(const ViewInfo& viewInfo);
    const std::string& GetLoginRewardsType() const { return _loginRewardsType; }
    const std::vector<Ref<LoginRewardsComponentView>>& Components() const { return _components; }

private:
    void CreateComponents(const ViewInfo& viewInfo);
    void UpdateUiComponents(const ViewInfo& viewInfo);
    /// The cards of `days` that one row of the content holds now.
    int FitColumns(int days) const;
    void OnRectChanged() override;

    Ref<SceneObject> _componentViewTemplate;
    /// The cards go under its content rectangle, whose width sets the columns.
    Ref<ScrollView> _scrollView;
    Ref<Grid> _gridLayout;
    std::vector<Ref<LoginRewardsComponentView>> _components;
    std::string _loginRewardsType;
    bool _isInitialized = false;

public:
    /// The width of one full row.
    Signal<float> OnUpdateColumnCount;

private:
    /// What the cards were last filled with, and the columns counted then: the fill is done again when the tab's
    /// laid-out width holds another number of columns.
    std::optional<ViewInfo> _viewInfo;
    int _columns = 0;
};

/// The login-rewards popup: a button and a tab for each track, the selected track's title, collect button and
/// countdown. "LoginRewardsPopupView".
class LoginRewardsPopupView final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void InitUi(const std::vector<ViewInfo>& viewsInfo, int selectedTab);
    void SelectTab(const ViewInfo& viewInfoToSelect);
    void SetTimer(const ViewInfo& viewInfo);
    void UpdateUiNotifications(const std::vector<ViewInfo>& viewsInfo);
    void UpdateCloseButtonState(bool active);
    const Ref<SceneObject>& MissedDayPopupTemplate() const { return _loginRewardsMissedDayPopupView; }
    LoginRewardsTabView* TabOf(const std::string& type) const;
    const std::vector<Ref<LoginRewardsNavButtonView>>& Buttons() const { return _buttons; }

private:
    void OnCreate() override;
    bool ShouldRedrawViewInfos(const std::vector<ViewInfo>& viewsInfo) const;
    void DestroyViewInfoUI();
    void CreateNavButtons(const std::vector<ViewInfo>& viewsInfo);
    void CreateNavButton(const ViewInfo& viewInfo);
    static ButtonNavViewInfo CreateButtonNavViewInfo(const ViewInfo& viewInfo);
    void CreateTabs(const std::vector<ViewInfo>& viewsInfo);
    void UpdateCollectButton(bool canCollect, bool trackLocked);
    void UpdateTexts(const std::string& localizationKey);
    void UpdateUi(const std::string& selectedLoginRewards);
    void OnSelectedLoginReward(const std::string& selectedLoginRewards);
    void UpdateUiTitleContainer(float newWidth);

    Ref<SceneObject> _loginRewardsMissedDayPopupView;
    Ref<Label> _titleText;
    Ref<Label> _subtitleText;
    Ref<Button> _collectButton;
    Ref<Label> _collectButtonText;
    Ref<RectTransform> _titleContainerRect;
    Ref<Button> _closeButton;
    Ref<LoginRewardsTimer> _timer;
    Ref<SceneObject> _loginRewardsNavButtonViewTemplate;
    Ref<RectTransform> _buttonsContainer;
    /// Gives the buttons' titles one font size.
    Ref<ui::ResizeGroupFontSize> _resizeGroupFontSize;
    std::vector<Ref<LoginRewardsNavButtonView>> _buttons;
    Ref<SceneObject> _loginRewardsTabViewTemplate;
    Ref<RectTransform> _loginRewardsTabViewContainer;
    std::map<std::string, Ref<LoginRewardsTabView>> _loginRewardsTabViews;
    bool _isInitialized = false;

public:
    Signal<> OnCollectUnlockButtonClick;
    Signal<const std::string&> OnNavClickButton;
    Signal<> OnClickCloseButton;
};

/// Says once per track that a day of a gems-only track was missed.
class LoginRewardsMissedDayPopupView final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    void InitAndShow(int day, const RewardDataViewInfo& rewardDataViewInfo);

private:
    void OnCreate() override;

    Ref<LoginRewardsComponentView> _componentCard;
    Ref<Button> _closeButton;
    Ref<Label> _textTitle;
    Ref<Label> _textMessage;
};

}  // namespace karvex::achievements
