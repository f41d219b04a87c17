#include "game/compliance/china_warning_timer.h"

#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::compliance {

bool& ChinaWarningTimer::ShowChinaWarning() {
    static Global<bool> show{true};
    return *show;
}

Routine ChinaWarningTimer::GetTimer() {
    constexpr float ReadingSeconds = 3;
    if (core::RuntimeInfo::IsChineseCompliant()) co_await RealSeconds(ReadingSeconds);
}

}  // namespace karvex::compliance
