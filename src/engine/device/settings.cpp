/*
 * Keeps one merged JSON object per topic, built from its two files and then overrides, in a cache
 * shared by all calls. Reading and overriding both go through LoadedTopic, which fills the cache
 * on the first request and looks at no file for that topic afterwards. Overrides change the cached
 * object, so later reads see them and records already filled do not.
 */
#include "engine/device/settings.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

Global<std::map<std::string, JsonValue, std::less<>>> topics;
Global<std::set<std::string>> reportedProblems;

void MergeFile(JsonValue& topic, const std::filesystem::path& file) {
    if (!FileExists(file)) return;
    try {
        const JsonValue layer = JsonValue::Parse(ReadFile(file));
        if (!layer.IsObject()) throw FormatError("expected an object");
        // Merging waits until the whole file has parsed and proved an object, so a bad file leaves
        // the layers below it as they were.
        topic.Merge(layer);
    } catch (const Error& error) {
        Log::Error("{}: {}", file.string(), error.what());
    }
}

JsonValue& LoadedTopic(std::string_view name) {
    if (const auto loaded = topics->find(name); loaded != topics->end()) return loaded->second;
    const std::filesystem::path folder = Engine::Current().ConfigFolder();
    const std::string fileName = std::string(name) + ".json";
    JsonValue topic = JsonValue::Object();
    MergeFile(topic, folder / fileName);
    MergeFile(topic, folder / "local" / fileName);
    return topics->emplace(name, topic).first->second;
}

}  // namespace

JsonValue Settings::Topic(std::string_view topic) {
    return LoadedTopic(topic);
}

void Settings::Override(std::string_view topic, std::string_view jsonText) {
    OverrideWith(topic, JsonValue::Parse(jsonText));
}

void Settings::OverrideWith(std::string_view topic, const JsonValue& members) {
    // Loading first puts the files beneath the members; an entry made without them would be found
    // by later calls and keep the files out.
    LoadedTopic(topic).Merge(members);
}

void Settings::ReadInto(std::string_view topic, const FieldType& type, void* record) {
    FieldContext context;
    type.ReadOrReport(record, LoadedTopic(topic), context);
    for (const FieldIssue& issue : context.issues) {
        if (issue.kind == FieldIssue::Kind::UnknownField) continue;  // several records may share a topic
        const std::string problem = fmt::format("config/{}.json: {}: {}", topic, issue.path, issue.message);
        // A record read again and again logs the same problem once, as insert answers true only
        // for a new text.
        if (reportedProblems->insert(problem).second) Log::Error(problem);
    }
}

}  // namespace karvex
