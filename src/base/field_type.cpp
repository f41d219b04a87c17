#include "base/field_type.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/strings.h"

namespace karvex {

FieldContext::Step::Step(FieldContext& context, std::string_view name) : _context(context) {
    _context._path.push_back({name, 0, false});
}

FieldContext::Step::Step(FieldContext& context, std::size_t index) : _context(context) {
    _context._path.push_back({{}, index, true});
}

FieldContext::Step::~Step() {
    _context._path.pop_back();
}

FieldContext::FieldContext() = default;
FieldContext::~FieldContext() = default;

void FieldContext::Report(FieldIssue::Kind kind, std::string message) {
    issues.push_back({kind, Path(), std::move(message)});
}

std::string FieldContext::Path() const {
    std::string path;
    for (const PathPart& part : _path) {
        path +=
            part.isIndex ? fmt::format("[{}]", part.index) : fmt::format("{}{}", path.empty() ? "" : ".", part.name);
    }
    return path;
}

bool FieldContext::HasIssue(FieldIssue::Kind kind) const {
    return std::ranges::find(issues, kind, &FieldIssue::kind) != issues.end();
}

bool FieldType::ReadOrReport(void* value, const JsonValue& json, FieldContext& context) const {
    if (json.IsNull()) return false;
    if (Read(value, json, context)) return true;
    const std::string found = json.IsObject() ? "an object" : json.IsArray() ? "an array" : Truncate(json.Dump(), 40);
    context.Report(FieldIssue::Kind::WrongType, fmt::format("cannot be {}", found));
    return false;
}

}  // namespace karvex
