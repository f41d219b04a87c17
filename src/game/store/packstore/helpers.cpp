#include "game/store/packstore/helpers.h"

#include "base/log.h"
#include "base/strings.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store {

std::string LocalizedCurrenciesTitle::Generate(std::int64_t amount, Currency type) {
    using localization::Localization;
    std::string title;
    switch (type) {
        case Currency::Soft:
            title = Localization::Format("SoftCurrencyNameAndValue", core::FormattedString(amount));
            break;
        case Currency::PVP:
            title = Localization::Format("PvPCurrencyNameAndValue", core::FormattedString(amount));
            break;
        case Currency::Hard:
            title =
                Localization::Format("HardCurrencyNameAndValue",
                                     core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(amount)));
            break;
        default: Log::Error("Currency type is not mapped to a Localization Key."); return {};
    }
    return ToUpper(title, Localization::CurrentCulture());
}

TimedElementUtil::TimedElement::TimedElement(DateTime resetTimeUtc) : _resetTime(resetTimeUtc) {}

void TimedElementUtil::TimedElement::SetResetTime(DateTime resetTimeUtc) {
    _resetTime = resetTimeUtc;
    _hasTriggered = false;
}

TimeSpan TimedElementUtil::TimedElement::UpdateClock() {
    if (_resetTime > core::TrustedClock::UtcNow()) return _resetTime - core::TrustedClock::UtcNow();
    // Without a listener the timeout stays armed for the one who comes later.
    if (!_hasTriggered && TimeoutAction.HasSubscribers()) {
        _hasTriggered = true;
        TimeoutAction();
    }
    return {};
}

DateTime TimedElementUtil::TimedElement::GetNextDayUtc() {
    return core::TrustedClock::UtcNow().Date().AddDays(1).WithKind(DateTimeKind::Utc);
}

void TimedElementViewController::Init(const Ref<TimedElementView>& view, DateTime resetTime,
                                      std::function<void()> timeoutAction) {
    _view = view;
    _timedElement = std::make_unique<TimedElementUtil::TimedElement>(resetTime);
    // The element lives inside this controller, so its event cannot outlive the subscription.
    // An empty action is no listener: the timeout then stays armed, as for any element nobody listens to.
    if (timeoutAction) _timedElement->TimeoutAction.Subscribe(std::move(timeoutAction));
    // A view counts down to one end: a controller set up again replaces the element the view polled before, which
    // would otherwise go on raising its own timeout.
    if (_view) _view->getRemainingTime = [this] { return _timedElement->UpdateClock(); };
}

TimedElementViewController::~TimedElementViewController() {
    // A view that stays behind stops asking a controller that is gone.
    if (_view) _view->getRemainingTime = nullptr;
}

void TimedElementViewController::UpdateTimer(DateTime resetTimeUtc) {
    // Before `Init` there is no countdown to move; the reset time comes with `Init`.
    if (_timedElement) _timedElement->UpdateTimer(resetTimeUtc);
}

}  // namespace karvex::store
