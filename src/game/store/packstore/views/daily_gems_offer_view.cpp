/*
 * Turns a login reward and its configuration into the texts, price and badge of a store card. The
 * card's SetData drives it: it fetches the reward, has ViewInfo::From build the strings, creates
 * the body on first use and hands the strings to the body's labels. The body's template is picked
 * by card size and the configured image type. A null reward runs through the same path, giving
 * captions and a price but empty amounts.
 */
#include "game/store/packstore/views/daily_gems_offer_view.h"

#include <optional>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/colour_markup.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/store/store.h"

namespace karvex::store::view {
namespace {

using localization::Localization;

/// In capitals, but for the markup's tags, whose names must stay as they are.
std::string UpperKeepingMarkup(std::string_view text) {
    // Each round copies one run of plain text in capitals, then one tag untouched. "Get
    // <b>more</b>" gives "GET ", "<b>", "MORE", "</b>"; plain then equals the length and the loop
    // ends.
    std::string result;
    std::size_t plain = 0;
    while (plain < text.size()) {
        const std::size_t tag = text.find_first_of("<[", plain);
        result += ToUpper(text.substr(plain, tag == std::string_view::npos ? std::string_view::npos : tag - plain));
        if (tag == std::string_view::npos) break;
        // The closing bracket must be of the same kind as the opening one, so a "]" within "<...>"
        // does not end the tag.
        const std::size_t end = text.find(text[tag] == '<' ? '>' : ']', tag);
        // An opening bracket that is never closed is ordinary text: "a < b" becomes "A < B".
        if (end == std::string_view::npos) {
            result += ToUpper(text.substr(tag));
            break;
        }
        result += text.substr(tag, end - tag + 1);
        plain = end + 1;
    }
    return result;
}

/// The amount in digits, grouped as the language groups them, as every number the game shows.
std::string Text(const std::optional<std::int64_t>& amount) {
    // Only an absent amount gives an empty text; a zero is still formatted as a number.
    return amount ? localization::Number(*amount) : std::string();
}

}  // namespace

KARVEX_COMPONENT(DailyGemsOfferView);

ViewInfo ViewInfo::From(const achievements::LoginReward* loginReward) {
    std::optional<std::int64_t> instant;
    std::optional<std::int64_t> eachDay;
    std::optional<std::int64_t> total;
    if (loginReward) {
        if (loginReward->instantReward) {
            instant = App::UiHardCurrencyMultiplier().GetDisplayValue(loginReward->instantReward->currency.gems);
        }
        // The front() below needs at least one entry; without one, both the daily amount and the
        // total stay absent.
        if (!loginReward->rewards.empty()) {
            // The first entry's gems are shown as the amount for each day, while the sum below
            // adds up what the entries really hold. The two agree only as long as the entries are
            // equal.
            eachDay = App::UiHardCurrencyMultiplier().GetDisplayValue(loginReward->rewards.front().reward.gems);
            std::int64_t sum = 0;
            for (const achievements::Track& track : loginReward->rewards) sum += track.reward.gems;
            // The display multiplier is applied once, to the raw sum, and the instant part has
            // already been through it. Where display values equal raw ones, 500 at once and seven
            // entries of 100 give 500 + 700 = 1200. Without an instant reward the total stays
            // absent, and its text has nothing between the bold tags.
            if (instant) total = *instant + App::UiHardCurrencyMultiplier().GetDisplayValue(sum);
        }
    }
    ViewInfo info;
    info.offerTitle = UpperKeepingMarkup(ui::ToCanvasColourMarkup(Localization::Get("PremiumDailyTrackOfferTitle")));
    info.instantRewardOfferText = ToUpper(Localization::Get("PremiumDailyTrackInstantReward"));
    info.instantRewardOfferValueText = Text(instant);
    info.rewardEachDayText = ToUpper(Localization::Get("PremiumDailyTrackRewardEachDay"));
    info.rewardEachDayValueText = Text(eachDay);
    info.rewardEachDaySubtitleText = ToUpper(Localization::Get("PremiumDailyTrackRewardEachDaySubtitle"));
    // Bold in the label's tags, which it reads in lower case only.
    info.totalRewardText =
        UpperKeepingMarkup(Localization::Format("PremiumDailyTrackTotalReward", "<b>" + Text(total) + "</b>"));
    // The price depends on the configured product alone, so it is looked up even when there is no
    // reward.
    info.offerPrice = App::Store().GetPrice(achievements::LoginRewardsConfig::Get().ProductId);
    return info;
}

void DailyGemsOfferView::Describe(Fields& fields) {
    fields.Required("dailyGemsTitle", _dailyGemsTitle);
    fields("instantRewardOfferText", _instantRewardOfferText);
    fields("instantRewardOfferValueText", _instantRewardOfferValueText);
    fields("rewardEachDayText", _rewardEachDayText);
    fields("rewardEachDayValueText", _rewardEachDayValueText);
    fields("rewardEachDaySubtitleText", _rewardEachDaySubtitleText);
    fields("totalRewardText", _totalRewardText);
    fields("primaryColorTitle", _primaryColorTitle);
    fields("secondaryColorTitle", _secondaryColorTitle);
    fields("removeBold", _removeBold);
}

void DailyGemsOfferView::InitUi(const ViewInfo& viewInfo) {
    SetTexts(viewInfo);
    SetTitle(viewInfo.offerTitle);
}

void DailyGemsOfferView::SetTexts(const ViewInfo& viewInfo) {
    // The pairs hold pointers into viewInfo, which outlives the loop, so the strings are not
    // copied here. The title is left out because it needs the recolouring done in SetTitle.
    for (auto [label, text] : {std::pair(_instantRewardOfferText, &viewInfo.instantRewardOfferText),
                               std::pair(_instantRewardOfferValueText, &viewInfo.instantRewardOfferValueText),
                               std::pair(_rewardEachDayText, &viewInfo.rewardEachDayText),
                               std::pair(_rewardEachDayValueText, &viewInfo.rewardEachDayValueText),
                               std::pair(_totalRewardText, &viewInfo.totalRewardText),
                               std::pair(_rewardEachDaySubtitleText, &viewInfo.rewardEachDaySubtitleText)}) {
        // These labels are optional in a template, and those left unset are skipped.
        if (label) label->SetText(*text);
    }
}

void DailyGemsOfferView::SetTitle(const std::string& localizedTitle) {
    std::string title = localizedTitle;
    if (_removeBold) {
        // The titles are written with lower-case tags, which are the ones the label reads.
        for (const std::string_view tag : {"<B>", "</B>", "<b>", "</b>"}) title = ReplaceAll(title, tag, "");
    }
    // This runs before the primary colour is wrapped around the title. Done afterwards, it would
    // also rewrite the outer tag if the primary colour happened to equal colorToReplace. With the
    // default secondary colour it changes nothing, as the two values are the same.
    title = ReplaceAll(title, colorToReplace, _secondaryColorTitle);
    // The label's markup reads its tag names in lower case only.
    _dailyGemsTitle->SetText("<color=#" + _primaryColorTitle + ">" + title + "</color>");
}

KARVEX_COMPONENT(CustomImageOfferCardView);
KARVEX_COMPONENT(DailyGemsOfferCardView);

void CustomImageOfferCardView::Describe(Fields& fields) {
    // The base class adds its own fields first; dropping this call would leave them undescribed.
    CardView::Describe(fields);
    fields("titleContainer", _titleContainer);
    fields("offerTitle", _offerTitle);
    fields.Required("buttonPrice", _buttonPrice);
    fields("badgeSpecialOffer", _badgeSpecialOffer);
}

void DailyGemsOfferCardView::Describe(Fields& fields) {
    CustomImageOfferCardView::Describe(fields);
    fields.Required("containerDailyGemsOfferView", _containerDailyGemsOfferView);
}

ViewInfo DailyGemsOfferCardView::GetViewInfo(const achievements::LoginReward* loginRewardsSelected) {
    return ViewInfo::From(loginRewardsSelected);
}

void DailyGemsOfferCardView::SetData() {
    const achievements::LoginReward* loginReward =
        App::IsValid() ? App::ServicesProvider().GetLoginRewardsService().GetDailyGemLoginReward() : nullptr;
    const ViewInfo viewInfo = GetViewInfo(loginReward);
    const achievements::LoginRewardsConfig& config = achievements::LoginRewardsConfig::Get();
    // The body is created once and kept, so later calls only refresh its texts. A change of image
    // type after that does not swap the template.
    if (!_dailyGemsOfferView) {
        const Ref<SceneObject> body = Instantiate(
            Resources::Load<SceneObject>(DailyGemsOfferAbTestSelector::SelectDailyGemsOfferView(CardSize::Small)),
            Ref(&_containerDailyGemsOfferView->GetTransform()));
        _dailyGemsOfferView = body->GetComponent<DailyGemsOfferView>();
    }
    _dailyGemsOfferView->SetTexts(viewInfo);
    _dailyGemsOfferView->SetTitle(viewInfo.offerTitle);
    _buttonPrice->InitUi(viewInfo.offerPrice);
    // This title belongs to the card and takes its key from the configuration; the body's title
    // comes from a fixed key in ViewInfo::From.
    if (_offerTitle) _offerTitle->SetText(ToUpper(Localization::Get(config.OfferTitle)));
    // Without a daily gem reward there is no offer to weigh, and the badge stays as its template has it.
    if (_badgeSpecialOffer && loginReward) {
        _badgeSpecialOffer->SetBadgeValue(
            offers::SpecialOfferPackBinder::CreateSpecialOfferForLoginRewards(*loginReward, config));
    }
}

std::string DailyGemsOfferAbTestSelector::SelectDailyGemsOfferView(CardSize cardSize) {
    const std::string folder = std::string("store/packstore/dailygems/") + std::string(EnumName(cardSize)) + "/";
    const std::string type = achievements::LoginRewardsConfig::Get().OfferImageType;
    const std::string chosen = folder + "DailyGemsOfferView-" + type;
    // An empty type is ruled out before the lookup, since the name would end in a bare hyphen. A
    // type with no resource for this card size also falls back to Control, which is returned
    // without a check and so has to exist for each size in use.
    return !type.empty() && Resources::Exists(chosen) ? chosen : folder + "DailyGemsOfferView-Control";
}

}  // namespace karvex::store::view
