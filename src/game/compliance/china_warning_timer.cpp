#include "game/compliance/china_warning_timer.h"

#include <optional>

#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::compliance {

namespace {

constexpr double ReadingSeconds = 3;

/// Real time at which the notice may go; empty until the timer is started.
Global<std::optional<double>> noticeEnd;

}  // namespace

bool& ChinaWarningTimer::ShowChinaWarning() {
    static Global<bool> show{true};
    return *show;
}

void ChinaWarningTimer::StartChinaWarningTimer() {
    if (!*noticeEnd) *noticeEnd = Time::RealtimeSinceStartupAsDouble() + ReadingSeconds;
}

Routine ChinaWarningTimer::GetTimer() {
    if (!core::RuntimeInfo::IsChineseCompliant() || !*noticeEnd) co_return;
    const double left = **noticeEnd - Time::RealtimeSinceStartupAsDouble();
    if (left > 0) co_await RealSeconds(static_cast<float>(left));
}

}  // namespace karvex::compliance
