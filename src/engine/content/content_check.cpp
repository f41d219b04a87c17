/*
 * Loads the shipped library and then every folder below "bundles", and gathers what is wrong as
 * lines in one `ContentReport`. `CheckAllContent` drives it: `CheckLibrary` loads and checks file
 * by file, `CheckFile` asks the assets and components of each, and the registered content checks
 * come last, while the bundles are still mounted. Problems arrive by direct calls, by exceptions
 * that `Run` catches, and by logged errors that the listener picks up. The report's place is
 * shared state: `Run` sets it before each check, so a problem lands under the place that was set
 * last.
 */
#include "engine/content/content_check.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "engine/content/content_cache.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"
#include "engine/widgets/text_source.h"

namespace karvex {

namespace {

using Check = void (*)(ContentReport&);

// Built on the first call, so that a check registered during another source file's static
// initialisation finds the list whatever the order of the two.
std::vector<Check>& Checks() {
    static std::vector<Check> checks;
    return checks;
}

using ComponentCheck = void (*)(Component&, ContentReport&);

std::vector<ComponentCheck>& ComponentChecks() {
    static std::vector<ComponentCheck> checks;
    return checks;
}

// Takes the top-level keys of all files in one set, so it does not tell which file a key came
// from. A file that does not parse is logged, and reading goes on with the next.
std::set<std::string, std::less<>> ReadEnglishKeys() {
    std::set<std::string, std::less<>> keys;
    const FolderSource texts(Engine::Current().ContentFolder() / "texts" / "en");
    for (const std::string& path : texts.List()) {
        const std::optional<JsonValue> json = JsonValue::TryParse(texts.Read(path).value_or(""));
        if (!json) Log::Error("texts/en/{} is not valid JSON", path);
        for (const JsonMember& member : json.value_or(JsonValue()).Members()) keys.insert(member.key);
    }
    return keys;
}

Global<std::set<std::string, std::less<>>> englishKeys{[] { return ReadEnglishKeys(); }};

// An exception counts as one more problem under the same place, so a check that fails does not
// keep the later ones from running. The place stays set afterwards.
void Run(ContentReport& report, std::string place, FunctionRef<void()> check) {
    report.SetPlace(std::move(place));
    try {
        check();
    } catch (const std::exception& error) {
        report.Error(error.what());
    }
}

// Reading keeps a key's last value in an object that gives it twice, so that the first is lost without a word.
void CheckRepeatedKeys(const ContentFile& file, ContentReport& report) {
    if (file.Extension() != ".json") return;
    const std::optional<std::string> text = file.Read();
    if (!text) return;
    std::vector<std::set<std::string, std::less<>>> objects;
    // A stack with one set of keys for each object that is still open. In {"a": {"x": 1}, "b":
    // {"x": 2}} each "x" goes into a fresh set and nothing is reported; in {"x": 1, "x": 2} the
    // second insert into the same set fails.
    const Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            objects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!objects.empty()) objects.pop_back();
        } else if (event == Json::parse_event_t::key && !objects.empty()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!objects.back().insert(key).second) {
                report.Error("\"" + key + "\" is given twice in one object, and only its last value counts");
            }
        }
        return true;
    };
    // A file that does not parse is reported as it loads.
    (void)Json::parse(*text, callback, false, true);
}

void CheckFile(const ContentFile& file, ContentReport& report) {
    const std::string place = ContentCache::Get().PlaceOf(file);
    Run(report, place, [&] { CheckRepeatedKeys(file, report); });
    std::vector<Ref<Asset>> assets = file.inlineAssets;
    assets.emplace_back(file.main.As<Asset>());
    for (const ContentFile::Part& part : file.parts) assets.emplace_back(part.object.As<Asset>());
    for (const Ref<Asset>& asset : assets) {
        // The cast leaves an empty reference for whatever is not an asset, such as a template's
        // root, and those are passed over here.
        if (asset) Run(report, place, [&] { asset->CheckContent(report); });
    }

    auto* root = file.main.As<SceneObject>();
    if (!root) return;
    for (SceneObject* node : SceneRuntime::Subtree(*root)) {
        for (const auto& component : SceneRuntime::ComponentsOf(*node)) {
            // The place names file, node and component class, so that equal problems on two nodes
            // stay two lines.
            Run(report, place + ": " + node->GetTransform().Path() + ":" + component->ClassName(), [&] {
                component->CheckContent(report);
                for (const ComponentCheck check : ComponentChecks()) check(*component, report);
            });
        }
    }
}

void CheckLibrary(ContentLibrary& library, ContentReport& report) {
    ContentCache& cache = ContentCache::Get();
    for (ContentFile* file : ContentCache::FilesOf(library)) {
        // What the build generates are tables for their own readers, not templates.
        if (FileExists(Engine::Current().GeneratedFolder() / file->path)) continue;
        // `Make` only creates the objects. Without `FinishLoading` the checks would look at fields
        // that have not been read yet.
        cache.Make(*file);
        cache.FinishLoading();
        CheckFile(*file, report);
    }
}

std::vector<ContentLibrary*> MountBundleFolders() {
    // Directory iteration has no fixed order. The sorted set gives the same order of mounting, and
    // so of problems, on each run.
    std::set<std::filesystem::path> folders;
    // With an error code, a missing "bundles" folder yields no entries instead of an exception.
    std::error_code missing;
    for (const auto& entry :
         std::filesystem::directory_iterator(Engine::Current().ContentFolder() / "bundles", missing)) {
        if (entry.is_directory()) folders.insert(entry.path());
    }
    std::vector<ContentLibrary*> libraries;
    for (const std::filesystem::path& folder : folders) {
        libraries.push_back(
            &ContentLibrary::Mount("bundles/" + folder.filename().string(), std::make_unique<FolderSource>(folder)));
    }
    return libraries;
}

}  // namespace

void ContentReport::Error(std::string_view problem) {
    std::string line = _place.empty() ? std::string(problem) : _place + ": " + std::string(problem);
    // A problem may come both from the log and from a direct call, or from several loads. The same
    // line is kept once, at its first position.
    if (std::ranges::find(_problems, line) == _problems.end()) _problems.push_back(std::move(line));
}

// A key that no language file holds may still have a text of its own: the resolver that the labels read through
// knows it (the real-name registration's texts are one table, the same in every language).
void ContentReport::RequireText(std::string_view key) {
    if (key.empty() || englishKeys->contains(key) || TextSource::Knows(std::string(key))) return;
    Error("there is no English text \"" + std::string(key) + "\"");
}

ContentReport CheckAllContent() {
    ContentReport report;
    const LogListener listener([&report](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Error) report.Error(message);
    });
    ContentCache::Get().SetReport(&report);

    // Before any bundle is mounted, so that shipped content which needs one is found out.
    CheckLibrary(ContentLibrary::Shipped(), report);
    // All bundles are mounted before the first is checked, because their content may refer to one
    // another.
    const std::vector<ContentLibrary*> bundles = MountBundleFolders();
    for (ContentLibrary* bundle : bundles) CheckLibrary(*bundle, report);
    // The empty place leaves these problems without a prefix, unless the check sets a place of its
    // own.
    for (const Check check : Checks()) Run(report, {}, [&] { check(report); });

    // Only now, since the registered checks may still look into the bundles. What was loaded from
    // them is destroyed as well.
    for (ContentLibrary* bundle : bundles) bundle->Unmount(true);
    // The cache keeps a plain pointer to the local report, which must not outlast this function.
    ContentCache::Get().SetReport(nullptr);
    return report;
}

bool detail::RegisterComponentCheck(void (*check)(Component&, ContentReport&)) {
    ComponentChecks().push_back(check);
    return true;
}

bool detail::RegisterContentCheck(void (*check)(ContentReport&)) {
    Checks().push_back(check);
    return true;
}

}  // namespace karvex
