#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex {
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::achievements {
struct LoginReward;
}

namespace karvex::store::view {

/// The texts of the daily diamonds delivery offer of the login rewards.
struct ViewInfo {
    std::string offerTitle;
    std::string instantRewardOfferText;
    std::string instantRewardOfferValueText;
    std::string rewardEachDayText;
    std::string rewardEachDayValueText;
    std::string rewardEachDaySubtitleText;
    std::string totalRewardText;
    std::string offerPrice;

    /// From the daily gems' track of the login rewards; absent amounts are empty texts.
    static ViewInfo From(const achievements::LoginReward* loginReward);
};

/// The body of the daily diamonds delivery offer: what comes at once, each day, and in all.
class DailyGemsOfferView : public Component {
public:
    static constexpr std::string_view colorToReplace = "4FDCDA";

    void Describe(Fields& fields) override;

    void InitUi(const ViewInfo& viewInfo);
    void SetTexts(const ViewInfo& viewInfo);
    /// In the primary colour; the parts that the text marks with `colorToReplace`, in the secondary one.
    void SetTitle(const std::string& localizedTitle);

private:
    Ref<Label> _dailyGemsTitle;
    Ref<Label> _instantRewardOfferText;
    Ref<Label> _instantRewardOfferValueText;
    Ref<Label> _rewardEachDayText;
    Ref<Label> _rewardEachDayValueText;
    Ref<Label> _rewardEachDaySubtitleText;
    Ref<Label> _totalRewardText;
    std::string _primaryColorTitle = "FFFFFF";
    std::string _secondaryColorTitle = "4FDCDA";
    bool _removeBold = false;
};

class SpecialOfferButtonPrice;
class BadgeSpecialOffer;

/// A card whose picture is in its layout: only its title, price and badge are filled in.
class CustomImageOfferCardView : public CardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override {}

protected:
    core::TagLogger _logger{"CustomImageOfferCardView"};
    Ref<RectTransform> _titleContainer;
    Ref<Label> _offerTitle;
    Ref<SpecialOfferButtonPrice> _buttonPrice;
    Ref<BadgeSpecialOffer> _badgeSpecialOffer;
};

/// The card of the login rewards' daily diamonds delivery: its title, its body chosen by the login rewards'
/// configuration, its price and its badge.
class DailyGemsOfferCardView : public CustomImageOfferCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    int GetPosition() const override { return GetPositionBasedOnOtherCardsInPanelsArea<DailyGemsOfferCardView>(); }
    /// The body's texts for the daily gem reward of the login rewards, none when there is no such reward.
    static ViewInfo GetViewInfo(const achievements::LoginReward* loginRewardsSelected);

private:
    Ref<RectTransform> _containerDailyGemsOfferView;
    Ref<DailyGemsOfferView> _dailyGemsOfferView;
};

/// Which body the daily gems offer takes, by card size and the login rewards' image type.
namespace DailyGemsOfferAbTestSelector {
std::string SelectDailyGemsOfferView(CardSize cardSize);
}  // namespace DailyGemsOfferAbTestSelector

}  // namespace karvex::store::view
