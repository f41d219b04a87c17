// The platform's configuration service, by scope, and its experiments manager.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// An error in the service's own form: a status code, a message and typed details.
WebAnswer Status(int httpStatus, int code, const std::string& message, const std::string& field) {
    JsonValue violation = JsonValue::Object({{"field", field}, {"description", message}});
    JsonValue details = JsonValue::Array();
    details.Append(JsonValue::Object({{"@type", "type.googleapis.com/google.rpc.BadRequest"},
                                      {"fieldViolations", JsonValue::Array().Append(violation)}}));
    return WebAnswer::Json(JsonValue::Object({{"code", code}, {"message", message}, {"details", details}}), httpStatus);
}

/// The scope's document from records "configurations" / scope, with the document as JSON text.
WebAnswer GetConfiguration(const WebCall& call) {
    const std::string project = call.request.query["project"].AsString();
    const std::string scope = call.request.query["configurationScope"].AsString();
    if (project.empty()) return Status(400, 3, "project is required", "project");
    if (scope.empty()) return Status(400, 3, "configurationScope is required", "configurationScope");
    const JsonValue document = call.world.records["configurations"].ValueOr(scope);
    if (document.IsNull()) return Status(404, 5, "no configuration for scope " + scope, "configurationScope");
    return WebAnswer::Json(
        JsonValue::Object({{"configurationScope", scope}, {"type", "json"}, {"data", document.Dump()}}));
}

/// Keeps, under records "experimentTrackings" / the tracking id, every experiment that it has been reported in.
WebAnswer TrackExperiments(const WebCall& call) {
    const JsonValue& body = call.request.body;
    if (!body.IsObject() || !body["tracking_id"].IsString() || !body["experiment_slugs"].IsArray())
        throw Refusal("KVX-400", "not a tracking");
    const std::string trackingId = body["tracking_id"].AsString();
    JsonValue slugs = call.world.records["experimentTrackings"].ValueOr(trackingId);
    if (!slugs.IsArray()) slugs = JsonValue::Array();
    for (const JsonValue& slug : body["experiment_slugs"].Items()) {
        const std::vector<JsonValue> known = slugs.Items();
        if (slug.IsString() && std::ranges::find(known, slug) == known.end()) slugs.Append(slug);
    }
    call.world.records["experimentTrackings"][trackingId] = slugs;
    return WebAnswer::Json(JsonValue::Object(), 201);
}

KARVEX_WEB_ROUTE("GET /v1/configurations", GetConfiguration);
KARVEX_WEB_ROUTE("POST /api/v1/experiments/trackings", TrackExperiments);

}  // namespace
}  // namespace karvex::backend
