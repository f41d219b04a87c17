// The content host: the bundles that the build has packed for download, whatever the platform and build asked for.

#include "backend/routes.h"
#include "base/files.h"

namespace karvex::backend {
namespace {

WebAnswer GetBundle(const WebCall& call) {
    const std::string& name = call.matches[0];
    const auto bytes = IsSafeFileName(name) ? TryReadFile(call.world.RootFolder() / "downloads" / name) : std::nullopt;
    if (!bytes) throw Refusal("KVX-404", "no such bundle");
    return {.body = *bytes, .contentType = "application/octet-stream"};
}

KARVEX_WEB_ROUTE("GET /bundles/[^/]+/[^/]+/([^/]+)", GetBundle);

}  // namespace
}  // namespace karvex::backend
