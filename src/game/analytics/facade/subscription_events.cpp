#include "engine/scene/global.h"
#include "game/analytics/analytics.h"

namespace karvex::analytics {
namespace {

/// Which subscription was last offered, from where and in which layout.
struct SubscriptionContext {
    SubscriptionType type = SubscriptionType::NotSpecified;
    SubscriptionSource source = SubscriptionSource::NotSpecified;
    SubscriptionPopupName popupName = SubscriptionPopupName::NotSpecified;
    std::string sku;
};

Global<SubscriptionContext> last;

void LogSubscriptionEvent(std::string_view event) {
    // TODO(subscriptions): count views and declines, and send the event with the context.
}

}  // namespace

void Analytics::SetLastSubscriptionType(SubscriptionType type) {
    last->type = type;
}

void Analytics::SetLastSubscriptionSource(SubscriptionSource source) {
    last->source = source;
}

void Analytics::SetLastSubscriptionPopupName(SubscriptionPopupName name) {
    last->popupName = name;
}

void Analytics::SetLastSubscriptionSKU(std::string_view sku) {
    last->sku = sku;
}

void Analytics::LogSubscriptionPrint() {
    LogSubscriptionEvent("SubscriptionPrint");
}

void Analytics::LogSubscriptionClick() {
    LogSubscriptionEvent("SubscriptionClick");
}

void Analytics::LogSubscriptionAccepted() {
    LogSubscriptionEvent("SubscriptionAccepted");
}

void Analytics::LogSubscriptionDeclined() {
    LogSubscriptionEvent("SubscriptionDeclined");
}

void Analytics::LogSubscriptionCollectedDailyReward() {
    LogSubscriptionEvent("SubscriptionCollectedDailyReward");
}

void Analytics::LogSubscriptionNextStep() {
    LogSubscriptionEvent("SubscriptionNextStep");
}

}  // namespace karvex::analytics
