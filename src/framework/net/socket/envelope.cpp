/*
 * Translates between Envelope and its JSON text, with one table deciding for both directions which
 * fields a type carries. Parse finds the row by the type's name and turns its position into the
 * enum value; ToMessage goes from the enum value back to the row. A new type therefore needs its
 * row at the same position as its enum value.
 */
#include "framework/net/socket/envelope.h"

#include <algorithm>
#include <array>

#include "base/errors.h"

namespace karvex::net {
namespace {

struct Shape {
    std::string_view name;
    bool hasId;
    bool hasRoute;
    bool hasBody;
};

/// In the order of Envelope::Type.
constexpr std::array<Shape, 8> Shapes{{
    {"handshake", false, false, true},
    {"request", true, true, true},
    {"answer", true, false, true},
    {"error", true, false, true},
    {"notify", false, true, true},
    {"push", false, true, true},
    {"kick", false, false, false},
    {"heartbeat", false, false, false},
}};

}  // namespace

Envelope Envelope::Parse(std::string_view message) {
    const JsonValue json = JsonValue::Parse(message);
    const auto shape = std::ranges::find(Shapes, json["type"].AsString(), &Shape::name);
    if (shape == Shapes.end()) throw FormatError("envelope of unknown type");
    if (shape->hasId && !json["id"].TryInt64()) throw FormatError("envelope without an id");
    if (shape->hasRoute && !json["route"].IsString()) throw FormatError("envelope without a route");
    return {static_cast<Type>(shape - Shapes.begin()), json["id"].AsInt64(), json["route"].AsString(), json["body"]};
}

std::string Envelope::ToMessage() const {
    const Shape& shape = Shapes[static_cast<std::size_t>(type)];
    JsonValue json = JsonValue::Object({{"type", shape.name}});
    // Fields foreign to the type are dropped even when set: a Notify built with id 0 is written
    // without an id.
    if (shape.hasId) json.Set("id", id);
    if (shape.hasRoute) json.Set("route", route);
    if (shape.hasBody) json.Set("body", body);
    return json.Dump();
}

}  // namespace karvex::net
