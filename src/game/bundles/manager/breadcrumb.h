/*
 * Puts bundle breadcrumbs on the SDK's monitoring service through one inline call.
 */
#pragma once

#include <string_view>

#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"

namespace karvex::bundles {

inline void LeaveBreadcrumb(std::string_view text) {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(text);
}

}  // namespace karvex::bundles
