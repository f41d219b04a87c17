/*
 * Shows what a loot box can give as a popup of cards, and the detailed chances as a text popup
 * behind the cards' info buttons. The controller first lets the view build its cards, which
 * registers their download views, and then requests the box bundle for those views. Once the
 * bundle is ready, control returns through the controller to the view, which fills in the
 * backdrop, the icon and the cards' pictures. The cards add up the chances sent with a group,
 * while the text popup also goes through the box's reward table.
 */
#include "game/economy/lootboxes/loot_box_info_popup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/menus/menu_music.h"
#include "game/store/multipliers.h"

namespace karvex::economy {
namespace {

using localization::Localization;
using U = LootBoxUtils;

// A wide card takes two places of a row, any other card one; CreateGroupInfos counts by this.
bool IsWide(const RewardGroupInfo& group) {
    return group.itemType.type == U::WeaponItemType || group.itemType.type == U::GearItemType;
}

// Cards of these kinds get a download view registered under the box bundle and stay without a
// picture until it is ready. Cards of other kinds are given theirs as they are made.
bool WaitsForTheBoxBundle(const RewardGroupInfo& group) {
    const std::string& type = group.itemType.type;
    return type == U::WeaponItemType || type == U::GearItemType || type == U::PatternItemType ||
           type == U::DecalItemType || type == U::GenericCurrencyItemType || type == U::SpecialBulletType;
}

// Shards share their type with ordinary generic currency, so the type alone does not tell them
// apart. Code that treats the two differently has to ask this before it tests for the currency
// type.
bool IsShardGroup(const RewardGroupInfo& group) {
    return group.itemType.type == U::GenericCurrencyItemType && U::IsGenericCurrencyShard(group);
}

// Without a MenuMusic object in the scene the popup works silently.
void PlaySound(bool back) {
    if (const Ref<menus::MenuMusic> music = FindObjectOfType<menus::MenuMusic>()) {
        back ? music->PlayBackButtonClip() : music->PlayButtonPressClip();
    }
}

}  // namespace

KARVEX_COMPONENT(LootBoxItemInfoView);
KARVEX_COMPONENT(LootBoxInfoPopupView);

std::vector<std::string> LootBoxPopupInfoViewController::CreateInfoFieldsForRewardGroupInfo(
    const RewardGroupInfo& group, const LootBox& lootBox) {
    const LootBoxRewardGroupInfoData data(group, lootBox.rewardTableInstances);
    const std::vector<std::string> tiers = data.GetMinMaxFormatted();
    // A shard group's chances are worked out from the whole box rather than from the group. If
    // they cannot be worked out, the list is empty and the group gets no tier lines.
    const std::vector<float> chances =
        IsShardGroup(group) ? U::CalculateGenericCurrencyPercentage(lootBox).value_or(std::vector<float>{})
                            : data.GetPercentages();
    std::vector<std::string> lines;
    // Tiers and chances are paired by position: three tiers with two chances give two lines.
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        // A tier without a chance of its own is left out.
        if (i >= chances.size()) break;
        lines.push_back(Localization::Format("LootboxReceiveProbability", Format("{0:0.##}", chances[i]), tiers[i]));
    }
    return lines;
}

std::string LootBoxPopupInfoViewController::GetProbabilitiesByItemType(const std::string& type,
                                                                       const LootBox& lootBox) {
    std::string text;
    // All matching entries run together into one string, parted by a space and not by line breaks.
    // An entry without a known name still shows its percentage, and an entry without an item type
    // is passed over.
    for (const RewardTable& entry : lootBox.rewardTableInstances) {
        if (!entry.itemType || entry.itemType->type != type) continue;
        text += Format(Localization::CurrentCulture(), "\xE2\x80\xA2 {0:0.##}% {1} ", entry.truePercentage,
                       U::GetItemName(*entry.itemType, entry.itemID).value_or(""));
    }
    return text;
}

std::string LootBoxPopupInfoViewController::BuildShardsInfoText(const LootBox& lootBox) {
    std::string text;
    // Only the first tier's value is shown for a shard name, and front() needs at least one tier
    // for each name that ShardsPercentageInfo returns.
    for (const auto& [name, tiers] : U::ShardsPercentageInfo(lootBox)) {
        text += Format(Localization::CurrentCulture(), "\xE2\x80\xA2 {0}% {1} ", tiers.front().second,
                       Localization::Get(name));
    }
    return text;
}

void LootBoxPopupInfoViewController::OpenPopupInfo(const LootBox* lootBox) {
    if (!lootBox) {
        sdk::Get<sdk::Monitoring>().LogBreadcrumb("loot box object is null, not able to display any info");
        return;
    }
    ui::PopupInfoView::ViewInfo info;
    // The bullet and shard texts are built from the whole box, so a second group of either kind
    // would repeat the same list. These flags let only the first group of each make a section.
    bool bulletsListed = false;
    bool shardsListed = false;
    for (const RewardGroupInfo& group : U::SortRewardGroupInfos(lootBox->rewardGroupInfos)) {
        const std::string& type = group.itemType.type;
        std::vector<std::string> lines = CreateInfoFieldsForRewardGroupInfo(group, *lootBox);
        if (type == U::WeaponItemType || type == U::GearItemType || type == U::PatternItemType ||
            type == U::DecalItemType) {
            lines.push_back(GetProbabilitiesByItemType(type, *lootBox));
        } else if (type == U::SpecialBulletType) {
            // exchange returns the old value as it sets the new one: the first bullet group reads
            // false and goes on, the second reads true and is skipped, along with the tier lines
            // already made for it.
            if (std::exchange(bulletsListed, true)) continue;
            lines.push_back(GetProbabilitiesByItemType(type, *lootBox));
        } else if (IsShardGroup(group)) {
            if (std::exchange(shardsListed, true)) continue;
            lines.push_back(BuildShardsInfoText(*lootBox));
        }
        // The section localizes its title itself, so it is given the group name's key: the group name already
        // localized would be looked up again as a key, and reported as a missing text.
        ui::InfoSectionView::ViewInfo section{U::GetGroupNameKey(group.itemType), {}};
        for (std::string& line : lines) section.SubSectionViewsInfo.push_back({.LocalizedText = std::move(line)});
        info.SectionsViewInfo.push_back(std::move(section));
    }
    _popupInfoViewController.Present(info);
    PlaySound(false);
}

void LootBoxItemInfoView::Describe(Fields& fields) {
    fields.Required("currencyImage", _currencyImage);
    fields.Required("weaponImage", _weaponImage);
    fields.Required("gearImage", _gearImage);
    fields.Required("shardImage", _shardImage);
    fields.Required("patternAndDecalImage", _patternAndDecalImage);
    fields.Required("itemName", _itemName);
    fields.Required("itemDropPercentage", _itemDropPercentage);
    fields.Required("minMaxText", _minMaxText);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Required("infoButton", _infoButton);
}

std::array<std::int64_t, 2> LootBoxItemInfoView::GroupInfoMinMax(const RewardGroupInfo& group) {
    // A group sent without tiers has no range to show.
    if (group.groupInfo.minMax.empty()) return {0, 0};
    // The bounds start at the opposite extremes so that the first tier replaces both. Tiers of 10
    // to 20 and 50 to 80 give 10 to 80, which CalculateMinMax then takes together with the item
    // type. Without the early return above, a group with no tiers would pass the extremes on.
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();
    for (const LootBoxMinMax& tier : group.groupInfo.minMax) {
        low = std::min(low, tier.min);
        high = std::max(high, tier.max);
    }
    return U::CalculateMinMax(group.itemType, {low, high});
}

float LootBoxItemInfoView::GroupInfoPercentage(const RewardGroupInfo& group) {
    const std::vector<float>& chances = group.groupInfo.percentages;
    // A group sent without chances has none to add up.
    if (chances.empty()) return 0;
    // A shard group sent with one chance shows that chance alone.
    if (IsShardGroup(group)) return chances[0] + (chances.size() > 1 ? chances[1] : 0);
    // Shards have this type too, so they must be dealt with above. For chances of 10, 5 and 2, a
    // shard group shows 15, an ordinary currency group 10 and any other group 17.
    if (group.itemType.type == U::GenericCurrencyItemType) return chances[0];
    float sum = 0;
    for (const float chance : chances) sum += chance;
    return sum;
}

void LootBoxItemInfoView::Setup(const RewardGroupInfo& group, std::function<void()> onInfoButtonClicked) {
    _infoButton->Clicked.Subscribe(this, [onInfoButtonClicked] {
        if (onInfoButtonClicked) onInfoButtonClicked();
    });
    // Kept because SetTexture picks its image by the group's type, and the popup reads the group
    // back through Group(); Setup therefore has to come before either.
    _rewardGroupInfo = group;
    const auto [low, high] = GroupInfoMinMax(group);
    _itemName->SetText(ToUpper(U::GetGroupName(group.itemType)));
    // One decimal is kept, and a tie goes to the even digit: 12.25 becomes 12.2 and 12.75 becomes
    // 12.8.
    const double chance = RoundHalfEven(static_cast<double>(GroupInfoPercentage(group)), 1);
    _itemDropPercentage->SetText(ToUpper(Localization::Format("ChanceFormat", chance)));
    const core::BigNumberFormatter formatter;
    _minMaxText->SetText(formatter.Format(low) + "-" + formatter.Format(high));
}

void LootBoxItemInfoView::SetTexture(const Sprite& texture) {
    const std::string& type = _rewardGroupInfo.itemType.type;
    // The currency image is the default, so kinds without an image of their own, special bullets
    // among them, are drawn there. Shards would land there as well, hence the separate test at the
    // end.
    Image* image = _currencyImage.Get();
    if (type == U::WeaponItemType) image = _weaponImage.Get();
    if (type == U::GearItemType) image = _gearImage.Get();
    if (type == U::PatternItemType || type == U::DecalItemType) image = _patternAndDecalImage.Get();
    if (IsShardGroup(_rewardGroupInfo)) image = _shardImage.Get();
    image->SetSprite(texture);
    // Only the chosen image is switched on, and only after it has its sprite; the card's other
    // images are left as they are.
    image->GetSceneObject().SetActive(true);
}

void LootBoxInfoPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("lootBoxName", _lootBoxName);
    fields("lootBoxNameColor", _lootBoxNameColor);
    fields.Required("lootBoxBackgroundImage", _lootBoxBackgroundImage);
    fields.Required("lootBoxIconImage", _lootBoxIconImage);
    fields.Required("contentParent", _contentParent);
    fields.Required("closeBtn", _closeBtn);
    fields.Required("buyBtn", _buyBtn);
    fields.Required("priceText", _priceText);
    fields.Required("backgroundDownloadUtilView", _backgroundDownloadUtilView);
    fields.Required("iconDownloadUtilView", _iconDownloadUtilView);
    fields.Required("rowTemplate", _rowTemplate);
    fields.Required("smallCardTemplate", _smallCardTemplate);
    fields.Required("wideCardTemplate", _wideCardTemplate);
    fields.Method("OnGoBackClicked", &LootBoxInfoPopupView::OnGoBackClicked);
}

void LootBoxInfoPopupView::Show(const std::string& lootBoxBundleName, const std::string& lootBoxName, int lootBoxPrice,
                                const std::vector<LootBoxItemInfo>&, std::vector<RewardGroupInfo> rewardGroupInfos,
                                std::function<void()> onDismiss, std::function<void()> onBuy,
                                std::function<void()> onOpenPopupInfo) {
    PopupView::Show();
    _lootBoxBundleName = lootBoxBundleName;
    // Capitals for the text, but not for its colour markup, which the labels read in lower case.
    const std::string name = ReplaceAll(ReplaceAll(ToUpper(lootBoxName), "<COLOR=", "<color="), "</COLOR>", "</color>");
    // The colour's place, "{0}", holds no letters, so the change to capitals leaves it intact and
    // it can still be found here.
    const std::string hex = core::KarvexUtils::GetColorHex(_lootBoxNameColor);
    // A name without the place of its colour stays as it is.
    _lootBoxName->SetText(name.find("{0}") == std::string::npos ? name : ReplaceAll(name, "{0}", hex));
    // Grouped by the language's rule ("1,500"): the game groups every quantity on screen.
    _priceText->SetText(localization::Number(lootBoxPrice));
    _rewardGroupInfos = std::move(rewardGroupInfos);
    // Dismiss clears this event after raising it, so a callback serves a single showing.
    if (onDismiss) _onDismiss.Subscribe(this, onDismiss);
    _buyAction = [this, onBuy] {
        // The purchase may take the menus, and this popup with them, down before it returns.
        const Ref<LootBoxInfoPopupView> self = this;
        if (onBuy) onBuy();
        if (self) Dismiss();
    };
    // The cards call this without a check, and calling an empty std::function throws, so a
    // function that does nothing takes its place.
    _onOpenPopupInfo = onOpenPopupInfo ? std::move(onOpenPopupInfo) : [] {};
    // If the view is shown again, handlers left from the earlier showing would make one click act
    // twice.
    _closeBtn->Clicked.UnsubscribeAll(this);
    _buyBtn->Clicked.UnsubscribeAll(this);
    _closeBtn->Clicked.Subscribe(this, [this] { Dismiss(); });
    _buyBtn->Clicked.Subscribe(this, [this] { _buyAction(); });
    // One empty slot for each group, made before the cards because CreateGroupInfos fills them by
    // index.
    _lootBoxItemInfoViews.assign(_rewardGroupInfos.size(), {});
    // Assigning replaces the list of an earlier showing, whose card views went with their rows. It
    // has to come before CreateGroupInfos, which appends the new cards' views to this list.
    _bundleDownloadUtilViewDict[_lootBoxBundleName] = {_backgroundDownloadUtilView, _iconDownloadUtilView};
    CreateGroupInfos(_rewardGroupInfos);
}

void LootBoxInfoPopupView::CreateGroupInfos(const std::vector<RewardGroupInfo>& groups) {
    Ref<SceneObject> row;
    int used = 0;
    const auto newRow = [&] {
        row = Instantiate(_rowTemplate, _contentParent);
        row->GetTransform().SetLocalScale(Vector3::One);
        row->SetActive(true);
        used = 0;
    };
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const RewardGroupInfo& group = groups[i];
        if (!row) newRow();
        const bool wide = IsWide(group);
        // A wide card is not split across rows. If a row had four places and three were used, 3 +
        // 2 would exceed 4, so the card would open a new row and the last place would stay empty.
        if (wide && used + 2 > horizontalLayoutSizeCount) newRow();
        used += wide ? 2 : 1;
        const Ref<LootBoxItemInfoView> card =
            Instantiate(wide ? _wideCardTemplate : _smallCardTemplate, row->GetTransform());
        card->GetSceneObject().SetActive(true);
        card->GetTransform().SetLocalScale(Vector3::One);
        card->Setup(group, [this] { _onOpenPopupInfo(); });
        if (WaitsForTheBoxBundle(group)) {
            // RequestBundles later walks this list, so a card whose view is not entered here would
            // show no download progress.
            _bundleDownloadUtilViewDict[_lootBoxBundleName].push_back(card->BundleDownloadUtilView());
        } else {
            card->SetTexture(U::GetGroupTexture(group.itemType));
        }
        _lootBoxItemInfoViews[i] = card;
        // A full row is let go rather than followed by a new one at once, so no empty row is left
        // when the groups end exactly at a row's end.
        if (used >= horizontalLayoutSizeCount) row = {};
    }
}

void LootBoxInfoPopupView::OnLootBoxBundleReady(const Sprite& backgroundSprite, const Sprite& iconSprite) {
    _lootBoxBackgroundImage->SetColor(Color::White);
    _lootBoxBackgroundImage->SetSprite(backgroundSprite);
    _lootBoxIconImage->SetColor(Color::White);
    _lootBoxIconImage->SetSprite(iconSprite);
    // This covers all cards, including those that already had a picture. After Dismiss the list is
    // empty, so a bundle that arrives late touches no destroyed card.
    for (const Ref<LootBoxItemInfoView>& card : _lootBoxItemInfoViews) {
        card->SetTexture(U::GetGroupTexture(card->Group().itemType));
    }
}

void LootBoxInfoPopupView::Dismiss(bool instant) {
    // A second close (the back key during the closing animation) would raise the dismissal and its sound again.
    if (!IsShowing()) return;
    // The row and card templates live outside the content, so every child of it is a row of this showing.
    for (int i = _contentParent->ChildCount() - 1; i >= 0; --i) Destroy(_contentParent->GetChild(i).GetSceneObject());
    _lootBoxItemInfoViews.clear();
    // Raised while the popup still counts as showing, before the base class closes it.
    _onDismiss();
    _onDismiss.Clear();
    PlaySound(true);
    PopupView::Dismiss(instant);
}

LootBoxInfoPopupViewController::LootBoxInfoPopupViewController(
    const Ref<LootBoxInfoPopupView>& view, const LootBoxData& lootBoxData,
    LootBoxPopupInfoViewController lootBoxPopupInfoViewController)
    : _view(view),
      _lootBox(lootBoxData.lootBox),
      _itemData(lootBoxData.lootBoxItemData),
      _popupInfo(std::move(lootBoxPopupInfoViewController)),
      _lootBoxBundleName(LootBoxBundleProvider::LootBoxBundleName) {}

void LootBoxInfoPopupViewController::ShowPopup(const std::string& lootBoxName, int lootBoxPrice,
                                               CompositeBundleContainer* lootBoxBundleContainer,
                                               const std::vector<LootBoxInfoPopupView::LootBoxItemInfo>&,
                                               std::function<void()> onBuyButtonClicked) {
    // The groups are filtered before they are sorted, and no dismissal callback is passed. The
    // view holds on to the info callback, so it is guarded in case a click comes after this
    // controller is gone.
    _view->Show(_lootBoxBundleName, lootBoxName, lootBoxPrice, {},
                U::SortRewardGroupInfos(U::FilterGroupInfos(_lootBox)), {}, std::move(onBuyButtonClicked),
                Guard(this, [this] { OpenInfoPopup(); }));
    // This has to follow Show, which fills the dictionary read here; asked earlier, the new cards'
    // views would be missing from it.
    RequestBundles(_view->BundleDownloadUtilViewDict(), lootBoxBundleContainer);
}

void LootBoxInfoPopupViewController::RequestBundles(
    const LootBoxInfoPopupView::BundleDownloadUtilViews& bundleDownloadUtilViews,
    CompositeBundleContainer* lootBoxBundleContainer) {
    // The card passes the provider's box container, which exists only once definitions were accepted; before that
    // there is no download to show and nothing to ask of a missing container.
    if (!lootBoxBundleContainer) return;
    // With the bundles already in there is nothing to wait for: the pictures are set at once and
    // no view is bound to a download. A container with another key changes nothing.
    if (lootBoxBundleContainer->isReady()) {
        if (lootBoxBundleContainer->BundleID() == _lootBoxBundleName) OnLootBoxBundleReady();
        return;
    }
    const auto waiting = bundleDownloadUtilViews.find(_lootBoxBundleName);
    if (waiting == bundleDownloadUtilViews.end()) return;
    // Each view makes its own request, and each request calls back. With the backdrop, the icon
    // and three waiting cards that is five calls, which set the same pictures again, so
    // OnBundleReady must stay harmless to repeat.
    for (const Ref<bundles::BundleDownloadUtilView>& view : waiting->second) {
        lootBoxBundleContainer->Request(
            view, Guard(this, [this](const std::string& bundleID, const auto&) { OnBundleReady(bundleID); }));
    }
}

void LootBoxInfoPopupViewController::OnBundleReady(const std::string& bundleID) {
    if (bundleID == _lootBoxBundleName) OnLootBoxBundleReady();
}

void LootBoxInfoPopupViewController::OnLootBoxBundleReady() {
    LootBoxBundleProvider& provider = App::ServicesProvider().GetLootBoxService().GetLootBoxBundleProvider();
    // Without a look in the shipped table the box has no pictures to show.
    if (!_itemData) return;
    // The provider gives no texture until the box bundle is ready, so this may run only from the
    // paths that have established that.
    _view->OnLootBoxBundleReady(Sprite(provider.GetAssetFromLootBoxBundle(_itemData->LootBoxInfoBackgroundName)),
                                Sprite(provider.GetAssetFromLootBoxBundle(_itemData->LootBoxImageName)));
}

void LootBoxInfoPopupViewController::OpenInfoPopup() {
    // The address of a member is not null, so the null branch of OpenPopupInfo is not taken from
    // here.
    _popupInfo.OpenPopupInfo(&_lootBox);
}

}  // namespace karvex::economy
