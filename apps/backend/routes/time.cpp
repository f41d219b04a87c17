// The time endpoint of the core's network clocks.

#include <string>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

WebAnswer GetTime(const WebCall& call) {
    return {.body = std::to_string(call.world.UnixNow())};
}

KARVEX_WEB_ROUTE("GET /time", GetTime);

}  // namespace
}  // namespace karvex::backend
