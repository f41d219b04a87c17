/*
 * Draws the login-reward popup: a row of track buttons, one tab of day cards per track, a
 * countdown, a collect button and a separate popup for a missed day. InitUi takes the list of
 * ViewInfo, builds the buttons and tabs or keeps those it has, and SelectTab hands the chosen
 * track down to its tab, which fills its cards. Each card picks its colours from a style asset and
 * fetches weapon or gear pictures through a download of its own. Clicks and the width of a row
 * travel back up as signals; nothing here claims a reward.
 */
#include "game/achievements/loginrewards/login_rewards_views.h"

#include "framework/localization/numbers.h"
#include "framework/ui/text/label_helpers.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/routines/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/item_lookups.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::achievements {

using localization::Localization;

KARVEX_ASSET(ComponentStyleSelector);
KARVEX_COMPONENT(LoginRewardsTimer);
KARVEX_COMPONENT(LoginRewardsComponentView);
KARVEX_COMPONENT(LoginRewardsNavButtonView);
KARVEX_COMPONENT(LoginRewardsTabView);
KARVEX_COMPONENT(LoginRewardsPopupView);
KARVEX_COMPONENT(LoginRewardsMissedDayPopupView);

namespace {

// Serves both as a text colour and as a factor for the plate of a navigation button, so its alpha
// stays at 1 and only the brightness halves.
constexpr Color Unselected{0.5f, 0.5f, 0.5f, 1};

// Capitals follow the current culture, since the same letter can have different capitals in
// different languages.
std::string Upper(std::string_view text) {
    return ToUpper(text, Localization::CurrentCulture());
}

}  // namespace

void ComponentStyleSelector::ComponentStyle::Describe(Fields& fields) {
    fields("status", status);
    fields("prizeType", prizeType);
    fields("componentColor", componentColor);
    fields("textColor", textColor);
    fields("textPrizeColor", textPrizeColor);
    fields("imageAlpha", imageAlpha);
}

void ComponentStyleSelector::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("styles", styles);
}

// Both keys must match and the first match wins. A style for the default prize does not stand in
// for a missing last-prize one: with only Missed and Default stored, asking for Missed and
// LastPrize gives the transparent style below.
ComponentStyleSelector::ComponentStyle ComponentStyleSelector::Select(LoginRewardsStatus status,
                                                                      PrizeType prizeType) const {
    for (const ComponentStyle& style : styles) {
        if (style.status == status && style.prizeType == prizeType) return style;
    }
    // Everything is transparent, so a card without a style shows no colours left from an earlier
    // fill. The icons are switched by status elsewhere and do not depend on this.
    return {.status = status,
            .prizeType = prizeType,
            .componentColor = Color::Clear,
            .textColor = Color::Clear,
            .textPrizeColor = Color::Clear,
            .imageAlpha = 0};
}

void LoginRewardsTimer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("timerGroupObj", _timerGroupObj);
    fields.Required("descText", _descText);
    fields.Required("timerText", _timerText);
}

// The key and the end date are stored before the start because the countdown reads them from the
// fields. Without a timer the group is hidden and no countdown is started.
void LoginRewardsTimer::SetAndStartTimer(DateTime endDate, const std::string& localizationKey, bool hasTimer) {
    _localizationKey = localizationKey;
    _endDate = endDate;
    _timerGroupObj->SetActive(hasTimer);
    if (hasTimer) StartTimer();
}

void LoginRewardsTimer::StartTimer() {
    // The countdown works on the shared _timeSpan, so two running at once would each subtract
    // their second and the time would fall twice as fast.
    _timerRoutine.Stop();
    _timerGroupObj->SetActive(true);
    // The clock is read once per start; from here on the routine counts down by itself. A changed
    // end date therefore takes effect only through a new start.
    _timeSpan = _endDate - core::DeviceUtcNow();
    if (_timeSpan <= TimeSpan()) {
        // An end date already past is shown as zero rather than as a negative span, and no routine
        // is started for it.
        _timeSpan = TimeSpan();
        SetTimerText();
        return;
    }
    _timerRoutine = StartRoutine(Countdown());
}

Routine LoginRewardsTimer::Countdown() {
    _descText->SetText(Upper(Localization::Get(_localizationKey)));
    while (_timeSpan > TimeSpan()) {
        SetTimerText();
        // Subtracted before the wait, so the field already holds the next value to show. With 2
        // seconds left the loop writes 2, then 1, and ends a second after that.
        _timeSpan = _timeSpan - TimeSpan::FromSeconds(1);
        co_await Seconds(1);
    }
}

void LoginRewardsTimer::SetTimerText() {
    const std::string text = Upper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(_timeSpan));
    // The formatted text can stay the same over many ticks, so the label is written only when it
    // changes. This holds as long as the label is written nowhere but here.
    if (text == _previousTimer) return;
    _previousTimer = text;
    _timerText->SetText(text);
}

// Defined here rather than in the header because the type behind _download is complete here, which
// a unique_ptr needs in order to delete it.
LoginRewardsComponentView::LoginRewardsComponentView() = default;

LoginRewardsComponentView::~LoginRewardsComponentView() = default;

void LoginRewardsComponentView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("imageCurrency", _imageCurrency);
    fields.Required("containerImage", _containerImage);
    fields.Required("textDay", _textDay);
    fields.Required("textPrize", _textPrize);
    fields.Required("collectedIcon", _collectedIcon);
    fields.Required("lockedIcon", _lockedIcon);
    fields.Required("arrowNextPrize", _arrowNextPrize);
    fields.Required("collectGlow", _collectGlow);
    fields.Required("styleSelector", _styleSelector);
    fields.Required("imageWeapon", _imageWeapon);
    fields.Required("imageGear", _imageGear);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
    fields.Required("downloadBarAnchoringAid", _downloadBarAnchoringAid);
}

// The download holds a callback that captures this card, so it is ended along with the card.
void LoginRewardsComponentView::OnDestroy() {
    DisposeDownload();
}

const std::string& LoginRewardsComponentView::PrizeText() const {
    return _textPrize->Text();
}

// The order matters: everything optional is switched off first, and the two steps after it only
// switch on what this day needs. Days count from 1. A card can be filled again and again, with a
// different reward or status each time.
void LoginRewardsComponentView::UpdateUi(int day, const RewardDataViewInfo& viewInfo,
                                         const economy::CurrencyBundleProvider& currencyProvider,
                                         bool enableArrowNextPrize, bool lastPrize) {
    _textDay->SetText(Upper(Localization::Format("DayFormat", day)));
    _arrowNextPrize->SetActive(enableArrowNextPrize);
    DisableUiObjects();
    UpdateUiReward(viewInfo, currencyProvider);
    UpdateUiRewardState(viewInfo.status, lastPrize ? PrizeType::LastPrize : PrizeType::Default);
}

void LoginRewardsComponentView::DisableUiObjects() {
    _imageCurrency->GetSceneObject().SetActive(false);
    _imageWeapon->GetSceneObject().SetActive(false);
    _imageGear->GetSceneObject().SetActive(false);
    _lockedIcon->SetActive(false);
    _collectedIcon->SetActive(false);
    _collectGlow->GetSceneObject().SetActive(false);
}

// Shows one prize only, the first found in the order gold, gems, tokens, other currencies, gear or
// weapon. A day giving both 100 gold and 5 gems shows the gold alone. Gold and gems pass through
// their multipliers, while tokens and other currencies appear as the reward states them.
void LoginRewardsComponentView::UpdateUiReward(const RewardDataViewInfo& viewInfo,
                                               const economy::CurrencyBundleProvider& currencyProvider) {
    // A day that gives no item leaves no download behind it from an earlier fill.
    DisposeDownload();
    // Cleared after the download is disposed of, since the download's callback reads this field to
    // choose the picture.
    _itemData.Reset();
    const economy::Reward& reward = viewInfo.reward;
    if (reward.HasGoldRewards()) {
        SetupUiPrizeForCurrencies(currencyProvider.GetThumbnailSprite("softCurrency"),
                                  app::App::IapSoftCurrencyMultiplier().GetMultipliedValue(reward.gold));
        return;
    }
    if (reward.HasGemsRewards()) {
        SetupUiPrizeForCurrencies(currencyProvider.GetThumbnailSprite("hardCurrency"),
                                  App::UiHardCurrencyMultiplier().GetDisplayValue(reward.gems));
        return;
    }
    if (reward.HasTokensRewards()) {
        SetupUiPrizeForCurrencies(currencyProvider.GetThumbnailSprite("pvpCurrency"), reward.tokens);
        return;
    }
    if (reward.HasGenericCurrenciesRewards()) {
        // The first entry that gives something, where the map's very first entry could show "0" of a currency that the
        // day does not give.
        const auto given = std::ranges::find_if(reward.currencies, [](const auto& entry) { return entry.second > 0; });
        // The result is used without a test against the end, so the check above must hold only
        // when some amount is over zero. Amounts of 0 for the first currency and 3 for the second
        // show the second with 3.
        SetupUiPrizeForCurrencies(currencyProvider.GetThumbnailSprite(given->first), given->second);
        return;
    }
    if (reward.HasGearRewards() || reward.HasWeaponRewards()) SetupUiPrizeForWeaponOrGear(viewInfo);
}

// The picture is switched on here, but how strongly it shows is settled later, when the style's
// alpha is applied to it.
void LoginRewardsComponentView::SetupUiPrizeForCurrencies(const Sprite& sprite, std::int64_t value) {
    _imageCurrency->SetSprite(sprite);
    _textPrize->SetText(_formatter.Format(value));
    _imageCurrency->GetSceneObject().SetActive(true);
}

// Gear goes before a weapon, and only the first id of the list is shown, so a day with two gears
// shows one. The Has checks guard the calls to front(), which needs a list that is not empty.
// Without either kind the result is null.
Ref<core::ItemData> LoginRewardsComponentView::CreateItemDataById(const RewardDataViewInfo& viewInfo) {
    const economy::Reward& reward = viewInfo.reward;
    if (reward.HasGearRewards()) return bundles::GetItemData::GetGearFromId(reward.gears.front());
    if (reward.HasWeaponRewards()) return bundles::GetItemData::GetWeaponFromId(reward.weapons.front());
    return {};
}

void LoginRewardsComponentView::SetupUiPrizeForWeaponOrGear(const RewardDataViewInfo& viewInfo) {
    // Set before the downloader is made: both the choice of downloader and the later choice of
    // picture go by the type of this item.
    _itemData = CreateItemDataById(viewInfo);
    // An id that names no item of the game leaves the card without a picture, and its label as it was.
    if (!_itemData) return;
    SetWeaponOrGearBundleDownloader();
    _textPrize->SetText(Upper(_itemData->Title()));
}

void LoginRewardsComponentView::SetWeaponOrGearBundleDownloader() {
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    // One widget per card, which a refilled card reuses rather than stacking another under it.
    if (!_downloadWidget) {
        _downloadWidget = Instantiate(_bundleDownloadWidget, Ref<Transform>(&GetTransform()));
        _downloadWidget->Init(_downloadBarAnchoringAid);
    }
    // A weapon gets a downloader made for it, while gear uses the one the gear manager holds. The
    // feature name is a view, which is fine for these literals because they live as long as the
    // program; a temporary string would not do.
    std::shared_ptr<bundles::IBundleDownloader> downloader;
    std::string_view featureName;
    if (const auto* weapon = _itemData.As<weapons::WeaponData>()) {
        downloader = app::App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon);
        featureName = "loginrewardsweapon";
    } else if (_itemData.As<gear::GearData>()) {
        downloader = app::App::GearManager().Downloader();
        featureName = "loginrewardsgear";
    } else {
        return;
    }
    // The callback is the only way the weapon or gear picture gets filled, so the card has its
    // title from the start and its picture once the download calls back.
    _download->Init(_downloadWidget, std::move(downloader), [this] { SetItemImage(); }, {}, featureName);
}

void LoginRewardsComponentView::SetItemImage() {
    // The map shows the image as it fills it.
    if (const auto* weapon = _itemData.As<weapons::WeaponData>()) {
        _itemImageMap->InitImage(*weapon, *_imageWeapon);
    } else if (const auto* gear = _itemData.As<gear::GearData>()) {
        _itemImageMap->InitImage(*gear, *_imageGear);
    }
}

// Also run for a day without an item, and for a card destroyed before it showed one: no download then, and no widget
// before the first item.
void LoginRewardsComponentView::DisposeDownload() {
    // The controller is told to stop before it is deleted. The widget is only hidden, not
    // destroyed, so that the next item on this card can use it again.
    if (_download) _download->Dispose();
    _download.reset();
    if (_downloadWidget) _downloadWidget->DisableView();
}

// Only switches things on, or repeats that they are off, so it relies on DisableUiObjects having
// run first. Invalid adds neither icon nor glow, and the card then has only the colours its style
// gives.
void LoginRewardsComponentView::UpdateUiRewardState(LoginRewardsStatus status, PrizeType prizeType) {
    const ComponentStyleSelector::ComponentStyle style = _styleSelector->Select(status, prizeType);
    _containerImage->SetColor(style.componentColor);
    _collectGlow->SetColor(style.componentColor);
    _textDay->SetColor(style.textColor);
    _textPrize->SetColor(style.textPrizeColor);
    // White leaves the sprite's own colours as they are, so the style changes its opacity alone.
    // The weapon and gear pictures are not faded by it.
    _imageCurrency->SetColor({1, 1, 1, style.imageAlpha});
    switch (status) {
        case LoginRewardsStatus::CheckedIn: _collectGlow->GetSceneObject().SetActive(true); break;
        case LoginRewardsStatus::Claimed: _collectedIcon->SetActive(true); break;
        case LoginRewardsStatus::ToDue:
        case LoginRewardsStatus::Missed:
            _lockedIcon->SetActive(true);
            // The last prize glows even while it is locked; any other locked day does not. A
            // Missed day 7 of 7 thus has both lock and glow, a Missed day 3 the lock alone.
            _collectGlow->GetSceneObject().SetActive(prizeType == PrizeType::LastPrize);
            break;
        case LoginRewardsStatus::Invalid: break;
    }
}

void LoginRewardsNavButtonView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields.Required("notificationObject", _notificationObject);
    fields.Required("rightBottomArrowObject", _rightBottomArrowObject);
    fields.Required("notificationText", _notificationText);
    fields.Required("titleButton", _titleButton);
    // The stored name differs from the member's, so a search for one does not find the other.
    fields("plateColor", _buttonColor);
}

void LoginRewardsNavButtonView::OnCreate() {
    // The type is read at the click, not at the subscription, so it may be set later by InitUi.
    _button->Clicked.Subscribe(this, [this] { OnClickButton(_loginRewardsType); });
}

void LoginRewardsNavButtonView::InitUi(const ButtonNavViewInfo& viewInfo) {
    _titleButton->SetText(Upper(Localization::Get(viewInfo.localizationKey)));
    _loginRewardsType = viewInfo.loginRewardsType;
    SetNotification(viewInfo.notificationCount);
}

void LoginRewardsNavButtonView::SetNotification(int notificationCount) {
    // The badge appears from 1 upwards. At 0 the text is still written, but nobody sees it.
    _notificationObject->SetActive(notificationCount >= 1);
    // Grouped by the language, as the game writes every quantity on screen.
    _notificationText->SetText(localization::Number(notificationCount));
}

void LoginRewardsNavButtonView::UpdateUi(bool isSelected) {
    _rightBottomArrowObject->SetActive(isSelected);
    SetColorToComponents(isSelected ? Color::White : Unselected);
}

// The result is always worked out from the stored plate colour, not from the image's present one,
// so repeated selecting does not darken it step by step. A plate of 0.2, 0.4, 0.6 becomes 0.1,
// 0.2, 0.3 when unselected and returns to its own colour when selected; its alpha is untouched.
void LoginRewardsNavButtonView::SetColorToComponents(Color color) {
    _titleButton->SetColor(color);
    // Our images draw a plain shape in their colour, where a tint would multiply a coloured picture: given white as
    // it stands, the plate would turn white under its white title. The colour multiplies the plate's own instead,
    // which is what the tint does to a picture.
    if (const Ref<Image> image = _button->GetSceneObject().GetComponent<Image>())
        image->SetColor({_buttonColor.r * color.r, _buttonColor.g * color.g, _buttonColor.b * color.b, _buttonColor.a});
}

void LoginRewardsTabView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("componentViewTemplate", _componentViewTemplate);
    fields.Required("scrollView", _scrollView);
    fields.Required("gridLayout", _gridLayout);
}

// The popup passes the selected track's data to all its tabs, so a tab that is not selected must
// hide without reading it, or it would fill itself with another track's days. A tab therefore has
// no cards until it is first selected.
void LoginRewardsTabView::UpdateUi(bool isSelected, const ViewInfo& viewInfo) {
    if (!isSelected) {
        HideTab();
        return;
    }
    CreateOrUpdateView(viewInfo);
    GetSceneObject().SetActive(true);
}

void LoginRewardsTabView::HideTab() {
    GetSceneObject().SetActive(false);
}

void LoginRewardsTabView::CreateOrUpdateView(const ViewInfo& viewInfo) {
    // A track whose number of days changed is laid out anew.
    if (!_isInitialized || _components.size() != viewInfo.rewards.size()) {
        CreateComponents(viewInfo);
    } else {
        UpdateUiComponents(viewInfo);
    }
}

void LoginRewardsTabView::CreateComponents(const ViewInfo& viewInfo) {
    for (const auto& component : _components) {
        // A card whose object is already gone is skipped; the list is emptied either way.
        if (component) Destroy(component->GetSceneObject());
    }
    _components.clear();
    _isInitialized = true;
    for (std::size_t i = 0; i < viewInfo.rewards.size(); ++i) {
        // The template waits switched off inside the tab; each copy is switched on, and named by its day so that it
        // can be found.
        const Ref<SceneObject> card = Instantiate(_componentViewTemplate, _scrollView->Content().GetTransform());
        card->SetName("Day" + std::to_string(i + 1));
        card->SetActive(true);
        _components.push_back(card->GetComponent<LoginRewardsComponentView>());
    }
    UpdateUiComponents(viewInfo);
}

// Needs exactly one card per reward, as cards and rewards are paired by index. CreateOrUpdateView
// sees to that, and OnRectChanged passes back the data of the last fill.
void LoginRewardsTabView::UpdateUiComponents(const ViewInfo& viewInfo) {
    const economy::CurrencyBundleProvider provider;
    const int columns = CalculateColumnCount(viewInfo);
    _viewInfo = viewInfo;
    // Kept for OnRectChanged, which refills the cards only when the count differs from this one.
    _columns = columns;
    const int count = static_cast<int>(_components.size());
    for (int i = 0; i < count; ++i) {
        // The arrow points to the next card in the same row, so the end of a row and the last day
        // have none. Seven days in 3 columns put arrows on days 1, 2, 4 and 5.
        const int day = i + 1;
        // With no room for a whole card the row holds one.
        const bool arrow = day % std::max(columns, 1) != 0 && day != count;
        _components[i]->UpdateUi(day, viewInfo.rewards[i], provider, arrow, day == count);
    }
}

// Does more than count: it also signals the width of a full row, which the popup gives to its
// title. Three cells of 100 with gaps of 10 make 320, as there is one gap fewer than cells. With
// no column the width is 0.
int LoginRewardsTabView::CalculateColumnCount(const ViewInfo& viewInfo) {
    const int columns = FitColumns(static_cast<int>(viewInfo.rewards.size()));
    const float cell = _gridLayout->CellSize().x;
    const float spacing = _gridLayout->Gap().x;
    OnUpdateColumnCount(spacing * static_cast<float>(std::max(columns - 1, 0)) + cell * static_cast<float>(columns));
    return columns;
}

// Counts whole cards that fit, but never more than there are days, so that a short track gets a
// title as wide as its cards. A usable width of 330 with cells of 100 and gaps of 10 holds 3,
// since the third ends at 320 and a fourth would end at 430. The last card needs no gap after it.
int LoginRewardsTabView::FitColumns(int days) const {
    // Our grid lays its cells inside its padding, so the room for a row is the content's width less that padding;
    // counted over the whole width, a row one card short of the count would put an arrow on its last card that
    // leads to the next row.
    const float width = _scrollView->Content().Size().x - _gridLayout->Padding().Total().x;
    const float cell = _gridLayout->CellSize().x;
    const float spacing = _gridLayout->Gap().x;
    int columns = 0;
    while (columns < days && static_cast<float>(columns) * (cell + spacing) + cell <= width) ++columns;
    return columns;
}

// The cards are first filled while the popup is still closed and the tab switched off, when the content has the
// template's width rather than the one its layout gives it; our layout sizes a widget only once it is shown. When
// the laid-out width holds another number of columns, the arrows and the title's width are counted again.
void LoginRewardsTabView::OnRectChanged() {
    // The rect can change before the tab was ever filled, hence the first two checks. Comparing
    // the counts keeps a resize that leaves the columns alone from refilling every card.
    if (_isInitialized && _viewInfo && FitColumns(static_cast<int>(_viewInfo->rewards.size())) != _columns)
        UpdateUiComponents(*_viewInfo);
}

void LoginRewardsPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("loginRewardsMissedDayPopupView", _loginRewardsMissedDayPopupView);
    fields.Required("titleText", _titleText);
    fields.Required("subtitleText", _subtitleText);
    fields.Required("collectButton", _collectButton);
    fields.Required("collectButtonText", _collectButtonText);
    fields.Required("titleContainerRect", _titleContainerRect);
    fields.Required("closeButton", _closeButton);
    fields.Required("timer", _timer);
    fields.Required("loginRewardsNavButtonViewTemplate", _loginRewardsNavButtonViewTemplate);
    fields.Required("buttonsContainer", _buttonsContainer);
    fields.Required("resizeGroupFontSize", _resizeGroupFontSize);
    fields.Required("loginRewardsTabViewTemplate", _loginRewardsTabViewTemplate);
    fields.Required("loginRewardsTabViewContainer", _loginRewardsTabViewContainer);
}

void LoginRewardsPopupView::OnCreate() {
    PopupView::OnCreate();
    // One button serves both collecting and unlocking, and the signal does not say which was
    // meant; the subscriber has to know the state of the selected track.
    _collectButton->Clicked.Subscribe(this, [this] { OnCollectUnlockButtonClick(); });
    _closeButton->Clicked.Subscribe(this, [this] { OnClickCloseButton(); });
}

LoginRewardsTabView* LoginRewardsPopupView::TabOf(const std::string& type) const {
    // Looked up with find because the index operator would add an empty entry for an unknown type.
    const auto found = _loginRewardsTabViews.find(type);
    return found == _loginRewardsTabViews.end() ? nullptr : found->second.Get();
}

// The index must be valid for the list, which must not be empty; neither is checked here. Buttons
// and tabs are kept while the set of tracks stays the same, and kept buttons hold their old counts
// until UpdateUiNotifications is called. The cards are filled before the popup is shown.
void LoginRewardsPopupView::InitUi(const std::vector<ViewInfo>& viewsInfo, int selectedTab) {
    if (!_isInitialized) {
        CreateNavButtons(viewsInfo);
        CreateTabs(viewsInfo);
    } else if (ShouldRedrawViewInfos(viewsInfo)) {
        DestroyViewInfoUI();
        CreateNavButtons(viewsInfo);
        CreateTabs(viewsInfo);
    }
    _isInitialized = true;
    _resizeGroupFontSize->GetSceneObject().SetActive(true);
    // A closed popup sizes the titles as it opens, when the group is enabled; an open one does so now.
    if (_resizeGroupFontSize->GetSceneObject().ActiveInHierarchy()) _resizeGroupFontSize->ForceResize();
    SelectTab(viewsInfo[selectedTab]);
    Show();
    SetTimer(viewsInfo[selectedTab]);
}

// Compares the set of track types and ignores their order. Both directions are checked because
// equal sizes are not enough: with buttons A and A against tracks A and B, the first pass finds
// every button, and only the second notices that B has none.
bool LoginRewardsPopupView::ShouldRedrawViewInfos(const std::vector<ViewInfo>& viewsInfo) const {
    if (_buttons.size() != viewsInfo.size()) return true;
    for (const auto& button : _buttons) {
        if (std::none_of(viewsInfo.begin(), viewsInfo.end(),
                         [&](const ViewInfo& view) { return view.loginRewardsType == button->GetLoginRewardsType(); }))
            return true;
    }
    for (const ViewInfo& view : viewsInfo) {
        if (std::none_of(_buttons.begin(), _buttons.end(),
                         [&](const auto& button) { return button->GetLoginRewardsType() == view.loginRewardsType; }))
            return true;
    }
    return false;
}

void LoginRewardsPopupView::DestroyViewInfoUI() {
    while (!_buttons.empty()) {
        const Ref<LoginRewardsNavButtonView> button = _buttons.back();
        // Taken out of the group before the button is destroyed, so that the group does not go on
        // sizing a label that no longer exists.
        _resizeGroupFontSize->RemoveText(button->Title());
        // Found while the button still exists, because the button supplies the key.
        const auto tab = _loginRewardsTabViews.find(button->GetLoginRewardsType());
        // A tab whose object went with the popup's scene has nothing left to destroy.
        if (tab != _loginRewardsTabViews.end() && tab->second) Destroy(tab->second->GetSceneObject());
        Destroy(button->GetSceneObject());
        if (tab != _loginRewardsTabViews.end()) _loginRewardsTabViews.erase(tab);
        _buttons.pop_back();
    }
}

void LoginRewardsPopupView::CreateNavButtons(const std::vector<ViewInfo>& viewsInfo) {
    for (const ViewInfo& view : viewsInfo) CreateNavButton(view);
    // One track needs no row to choose from. A rebuild from one track to several shows the row again, or the
    // player could never reach the other tracks.
    _buttonsContainer->GetSceneObject().SetActive(_buttons.size() != 1);
}

void LoginRewardsPopupView::CreateNavButton(const ViewInfo& viewInfo) {
    const Ref<SceneObject> object = Instantiate(_loginRewardsNavButtonViewTemplate, _buttonsContainer->GetTransform());
    // Named by its track, so that the row's buttons can be told apart and found.
    object->SetName("Track" + viewInfo.loginRewardsType);
    const Ref<LoginRewardsNavButtonView> button = object->GetComponent<LoginRewardsNavButtonView>();
    button->InitUi(CreateButtonNavViewInfo(viewInfo));
    // Subscribed on each new button, so a rebuilt row reports its clicks just as the first one
    // did.
    button->OnClickButton.Subscribe(this, &LoginRewardsPopupView::OnSelectedLoginReward);
    _buttons.push_back(button);
    // Added once InitUi has written the title; DestroyViewInfoUI removes it again.
    _resizeGroupFontSize->AddText(button->Title());
}

ButtonNavViewInfo LoginRewardsPopupView::CreateButtonNavViewInfo(const ViewInfo& viewInfo) {
    return {.localizationKey = viewInfo.localizationKey,
            .loginRewardsType = viewInfo.loginRewardsType,
            .notificationCount = viewInfo.notificationCount};
}

void LoginRewardsPopupView::CreateTabs(const std::vector<ViewInfo>& viewsInfo) {
    for (const ViewInfo& view : viewsInfo) {
        const Ref<SceneObject> object =
            Instantiate(_loginRewardsTabViewTemplate, _loginRewardsTabViewContainer->GetTransform());
        // Named by its track, as the buttons are.
        object->SetName("Tab" + view.loginRewardsType);
        const Ref<LoginRewardsTabView> tab = object->GetComponent<LoginRewardsTabView>();
        tab->InitUi(view.loginRewardsType);
        // Subscribed before SelectTab first fills a tab, because filling is what sends the width;
        // otherwise the title would miss the first one.
        tab->OnUpdateColumnCount.Subscribe(this, &LoginRewardsPopupView::UpdateUiTitleContainer);
        // Keyed by type, so each track needs a type of its own: a second one with the same type
        // would take the first one's place in the map.
        _loginRewardsTabViews[view.loginRewardsType] = tab;
    }
}

// Brings tabs, buttons, texts and the collect button to the same track in one go. The countdown is
// not among them; InitUi sets it separately.
void LoginRewardsPopupView::SelectTab(const ViewInfo& viewInfoToSelect) {
    // A tab whose object went with the popup's scene is skipped rather than touched.
    for (const auto& [type, tab] : _loginRewardsTabViews) {
        if (tab) tab->UpdateUi(type == viewInfoToSelect.loginRewardsType, viewInfoToSelect);
    }
    UpdateUi(viewInfoToSelect.loginRewardsType);
    UpdateTexts(viewInfoToSelect.localizationKey);
    UpdateCollectButton(viewInfoToSelect.canCollect, viewInfoToSelect.trackLocked);
}

void LoginRewardsPopupView::SetTimer(const ViewInfo& viewInfo) {
    _timer->SetAndStartTimer(viewInfo.endDate, "RewardTrackTimerCounter", viewInfo.hasTimer);
}

// A locked track keeps the button clickable even with nothing to collect, because the button then
// offers to unlock it. The lock also decides the label when both flags are set. Only an unlocked
// track with nothing to collect gets a grey, inert button.
void LoginRewardsPopupView::UpdateCollectButton(bool canCollect, bool trackLocked) {
    const bool clickable = trackLocked || canCollect;
    _collectButton->SetInteractable(clickable);
    _collectButtonText->SetColor(clickable ? Color::White : Unselected);
    _collectButtonText->SetText(Localization::Get(trackLocked ? "PvpNewFeatureUnlock" : "DailyBonusCollect"));
}

void LoginRewardsPopupView::UpdateTexts(const std::string& localizationKey) {
    _titleText->SetText(Upper(Localization::Get(localizationKey)));
    // The subtitle's key is built from the title's by adding a suffix, so every track needs both
    // entries in the localization. Unlike the title, it keeps its own capitals.
    _subtitleText->SetText(Localization::Get(localizationKey + "Desc"));
}

void LoginRewardsPopupView::UpdateUi(const std::string& selectedLoginRewards) {
    for (const auto& button : _buttons) button->UpdateUi(button->GetLoginRewardsType() == selectedLoginRewards);
}

// Only the buttons change at once. The tab, texts and collect button wait until the subscriber
// answers the signal with SelectTab.
void LoginRewardsPopupView::OnSelectedLoginReward(const std::string& selectedLoginRewards) {
    UpdateUi(selectedLoginRewards);
    OnNavClickButton(selectedLoginRewards);
}

void LoginRewardsPopupView::UpdateUiTitleContainer(float newWidth) {
    _titleContainerRect->SetWidth(newWidth);
}

// Paired by position, so the list must come in the order in which the buttons were created. With
// lists of different lengths, the surplus on either side is left alone.
void LoginRewardsPopupView::UpdateUiNotifications(const std::vector<ViewInfo>& viewsInfo) {
    for (std::size_t i = 0; i < _buttons.size() && i < viewsInfo.size(); ++i)
        _buttons[i]->SetNotification(viewsInfo[i].notificationCount);
}

void LoginRewardsPopupView::UpdateCloseButtonState(bool active) {
    _closeButton->GetSceneObject().SetActive(active);
}

void LoginRewardsMissedDayPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("componentCard", _componentCard);
    fields.Required("closeButton", _closeButton);
    fields.Required("textTitle", _textTitle);
    fields.Required("textMessage", _textMessage);
}

void LoginRewardsMissedDayPopupView::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, [this] { Dismiss(false); });
    // The title and message are the same for every missed day, so they are set once here and
    // InitAndShow only fills the card.
    _textTitle->SetText(Upper(Localization::Get("PremiumDailyTrackMissedTitle")));
    _textMessage->SetText(Upper(Localization::Get("PremiumDailyTrackMissedMessage")));
}

void LoginRewardsMissedDayPopupView::InitAndShow(int day, const RewardDataViewInfo& rewardDataViewInfo) {
    // A copy, so that the caller's data keeps its real status.
    RewardDataViewInfo shown = rewardDataViewInfo;
    // Gives the card the locked look whatever the day's real status is, so a claimed or checked-in
    // day would not show its own icon or style here.
    shown.status = LoginRewardsStatus::ToDue;
    // The card stands alone, so it has no arrow, and it is drawn as a last prize so that it glows
    // although locked. The temporary provider lives until this call ends, so the card must not
    // keep a reference to it.
    _componentCard->UpdateUi(day, shown, economy::CurrencyBundleProvider(), false, true);
    Show();
}

}  // namespace karvex::achievements
