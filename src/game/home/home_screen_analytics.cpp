/*
 * Copies a card's state into a plain record and sends it as events: one for a tap, and one for the
 * whole screen with an entry per card. A record takes its values when it is built, so the
 * impressions and visibility it reports are those of that moment.
 */
#include "game/home/home_screen_analytics.h"

#include "base/json.h"
#include "game/home/config/home_screen_remote_config.h"

namespace karvex::home {

// The lock is tested before the connection, so a card that is both locked and offline reports
// "Locked".
HomeScreenAnalytics::HomeScreenCardData::HomeScreenCardData(const ISlotAnalyticsProvider& card)
    : slotId(card.SlotID()),
      status(!card.IsUnlocked()   ? "Locked"
             : card.IsConnected() ? "Available"
                                  : "Offline"),
      impressions(card.GetCurrentImpressionCount()),
      isVisible(card.IsVisible()) {
    const HomeScreenRemoteConfig& config = HomeScreenRemoteConfig::Get();
    cardSize = HomeScreenUtils::GetSlotSize(HomeScreenUtils::FindContainerData(config, slotId), slotId);
    // A slot without visual data leaves the image name empty, and both reports still carry the
    // field.
    if (const SlotVisualData* visual = config.FindVisualData(slotId)) cardImage = visual->GetImageName();
}

std::string HomeScreenAnalytics::HomeScreenCardData::ToString() const {
    return JsonValue::Object({{"slotId", slotId},
                              {"status", status},
                              {"impressions", impressions},
                              {"cardSize", cardSize},
                              {"cardImage", cardImage},
                              {"isVisible", isVisible}})
        .Dump();
}

void HomeScreenAnalytics::LogCardClicked(const HomeScreenCardData& data) {
    LogEvent(EnumName(HomeScreenAnalyticsEvents::HomeScreenCardClicked),
             {{"slotID", data.slotId},
              {"status", data.status},
              {"impressionsBeforeClicked", data.impressions},
              {"cardSize", data.cardSize},
              {"cardImage", data.cardImage}});
}

void HomeScreenAnalytics::HomeScreenShow(const std::vector<HomeScreenCardData>& cards) {
    analytics::Parameters parameters;
    // Each card becomes one parameter, its JSON text keyed by slot id. Of two cards with the same
    // id, only the later would be reported.
    for (const HomeScreenCardData& card : cards) parameters.insert_or_assign(card.slotId, card.ToString());
    LogEvent(EnumName(HomeScreenAnalyticsEvents::HomeScreenShow), std::move(parameters));
}

}  // namespace karvex::home
