/*
 * Reads, writes and copies a reference field through the function pointers that the field type
 * holds for its target class. The context decides what a reference means: a ReferenceContext
 * resolves names and remaps copies, while with any other one Read looks among the shipped
 * resources and Copy keeps the original target.
 */
#include "engine/scene/reference_field.h"

#include "engine/content/content_cache.h"
#include "engine/scene/object.h"

namespace karvex {

bool ReferenceFieldType::Read(void* value, const JsonValue& json, FieldContext& context) const {
    if (!json.IsString() && !json.IsObject()) return false;
    if (json.IsString() && json.AsString().empty()) {
        set(value, nullptr);
    } else if (auto* references = dynamic_cast<ReferenceContext*>(&context)) {
        set(value, references->Resolve(json, *this));
    } else {
        ReferenceContext resources;
        set(value, resources.Resolve(json, *this));
        // The local context gathers its own issues, which would be lost with it if they were not
        // passed on.
        for (FieldIssue& issue : resources.issues) context.Report(issue.kind, std::move(issue.message));
    }
    // True even when nothing was found: the field is then empty, and the failure stands among the
    // reported issues.
    return true;
}

JsonValue ReferenceFieldType::Write(const void* value, FieldContext&) const {
    const auto* object = dynamic_cast<const Object*>(get(value));
    return object ? JsonValue(object->Name()) : JsonValue();
}

void ReferenceFieldType::Copy(void* destination, const void* source, FieldContext& context) const {
    Tracked* original = get(source);
    auto* references = original ? dynamic_cast<ReferenceContext*>(&context) : nullptr;
    set(destination, references ? references->Remap(original) : original);
}

Tracked* ReferenceContext::Resolve(const JsonValue& json, const ReferenceFieldType& type) {
    ContentCache& cache = ContentCache::Get();
    const auto accepts = [&type](Object& object) { return type.accepts(object); };
    Object* found = cache.LoadNow([&] { return cache.FindFrom(cache.Shipped(), json.AsString(), accepts); });
    if (!found) Report(FieldIssue::Kind::Other, "there is no resource " + json.Dump());
    return found;
}

}  // namespace karvex
