/*
 * Finds content by name across the mounted libraries and loads its files in stages: Make runs a
 * loader and creates the objects, Fill completes them, and OnLoaded tells the assets last. Because
 * objects can be found before they are filled, files may refer to each other in circles while
 * filling. Two stacks, _awaitingFill and _awaitingOnLoaded, hold what is still due; LoadNow notes
 * their heights and drains only what was added above them, so loads can nest. FinishLoading drains
 * both completely.
 */
#include "engine/content/content_cache.h"

#include <algorithm>
#include <map>
#include <typeindex>

#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/content/asset_store.h"
#include "engine/content/content_check.h"
#include "engine/content/json_content.h"
#include "engine/content/loader.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

using State = ContentFile::State;
using LoadFunction = void (*)(LoadContext&);
using LoadFunctions = std::map<std::string, LoadFunction, std::less<>>;

Global<ContentCache> cache;

// A function-local static is built at first use, so a registration made during static
// initialisation finds a ready map, in whatever order the source files initialise. The two maps
// below rely on the same.
LoadFunctions& Loaders() {
    static LoadFunctions loaders;
    return loaders;
}

LoadFunctions& BuiltIns() {
    static LoadFunctions builtIns;
    return builtIns;
}

std::map<std::type_index, Object& (*)()>& Placeholders() {
    static std::map<std::type_index, Object& (*)()> placeholders;
    return placeholders;
}

/// Runs a loader over one file.
class FileLoad final : public LoadContext {
public:
    FileLoad(ContentFile& file, std::string bytes) : _file(file), _bytes(std::move(bytes)) {}

    const std::string& Path() const override { return _file.path; }
    const std::string& Bytes() const override { return _bytes; }

    std::optional<std::string> ReadSibling(std::string_view fileName) const override {
        // "models/rock.obj" has its last slash at 6, so 7 characters, "models/", are kept. Without
        // a slash, npos + 1 wraps to 0 and the folder is empty.
        const std::string folder = _file.path.substr(0, _file.path.rfind('/') + 1);
        return _file.library->ReadBytes(folder + std::string(fileName));
    }

    SceneObject& CreateTemplate() override {
        SceneObject& root = SceneRuntime::Get().NewObject(_file.BareName());
        _file.main = &root;
        return root;
    }

    // An empty part name marks the file's main asset, which takes the file's bare name. OnLoaded
    // is not called here; Fill queues the asset for it.
    Asset& Add(std::string_view partName, std::unique_ptr<Asset> owned) override {
        Asset& asset = AssetStore::Get().Adopt(std::move(owned));
        asset.SetName(partName.empty() ? _file.BareName() : std::string(partName));
        if (partName.empty()) {
            _file.main = &asset;
        } else {
            _file.parts.push_back({std::string(partName), &asset});
        }
        return asset;
    }

    Ref<Object> Load(std::string_view name, ObjectType type) override {
        const auto found = cache->FindFrom(*_file.library, name, type);
        if (!found.object) return nullptr;
        // Keeps UnloadAsset from destroying the file while another one may use its objects.
        found.file->isReferredTo = true;
        // The file stays on _awaitingFill; when its turn comes, Fill sees that it is no longer
        // Made and returns. If it is already being filled, as in a circle, the caller gets the
        // object as it stands.
        cache->Fill(*found.file);
        return found.object;
    }

private:
    ContentFile& _file;
    std::string _bytes;
};

std::string ReadOrThrow(const ContentFile& file) {
    std::optional<std::string> bytes = file.Read();
    // Make catches this, reports it and marks the file Broken.
    if (!bytes) throw IoError("the file cannot be read");
    return std::move(*bytes);
}

// A built-in needs no bytes. Otherwise a loader registered for the extension goes before the
// general JSON reading, and a file of another kind makes no objects, though it can still be had as
// text.
void RunLoader(ContentFile& file) {
    if (file.builtIn) {
        FileLoad load(file, {});
        file.builtIn(load);
    } else if (const auto loader = Loaders().find(file.Extension()); loader != Loaders().end()) {
        FileLoad load(file, ReadOrThrow(file));
        loader->second(load);
    } else if (file.Extension() == ".json") {
        MakeFromJson(file, JsonValue::Parse(ReadOrThrow(file)));
    }
}

/// Whether a text asset is asked for, rather than merely acceptable.
bool AsksForText(ContentCache::Filter accepts) {
    static TextAsset text;
    static Asset other;
    // A filter for any asset accepts both samples and gives false; one for text assets accepts
    // only the first and gives true.
    return accepts(text) && !accepts(other);
}

// The text is kept apart from the main object and read without running a loader, so a file that
// has a loader, or is Broken, can still give its text.
TextAsset* TextOf(ContentFile& file) {
    if (!file.text) {
        std::optional<std::string> bytes = file.Read();
        if (!bytes) return nullptr;
        file.text = CreateAsset<TextAsset>(std::move(*bytes));
        file.text->SetName(file.BareName());
    }
    return file.text;
}

Object* SelfOrComponent(Object& object, ContentCache::Filter accepts) {
    auto* node = dynamic_cast<SceneObject*>(&object);
    if (node) return NodeAs(*node, accepts);
    return accepts(object) ? &object : nullptr;
}

}  // namespace

ContentCache& ContentCache::Get() {
    return *cache;
}

JsonValue ContentCache::ReadProjectFile(std::string_view name) {
    // A missing file gives an empty value, while a malformed one throws with the file's name put
    // in front.
    const std::optional<std::string> text = TryReadFile(Engine::Current().ContentFolder() / name);
    try {
        return text ? JsonValue::Parse(*text) : JsonValue();
    } catch (const FormatError& error) {
        throw FormatError(std::string(name) + ": " + error.what());
    }
}

ContentLibrary& ContentCache::Shipped() {
    if (_shipped) return *_shipped;
    _shipped = std::make_unique<ContentLibrary>("resources");
    for (const auto& [path, make] : BuiltIns()) {
        ContentFile file;
        file.library = _shipped.get();
        file.path = path;
        file.builtIn = make;
        _shipped->_files->Add(std::move(file));
    }
    const Engine& engine = Engine::Current();
    _shipped->AddSource(std::make_unique<FolderSource>(engine.ContentFolder() / "resources"));
    _shipped->AddSource(std::make_unique<FolderSource>(engine.ContentFolder() / "scenes"), ContentFile::SceneFolder);
    _shipped->AddSource(std::make_unique<FolderSource>(engine.GeneratedFolder()));
    return *_shipped;
}

ContentLibrary& ContentCache::Mount(std::string name, std::unique_ptr<ContentSource> source) {
    auto library = std::make_unique<ContentLibrary>(std::move(name));
    library->AddSource(std::move(source));
    // The library itself sits on the heap, so the reference stays valid when _mounted grows.
    return *_mounted.emplace_back(std::move(library));
}

void ContentCache::Unmount(ContentLibrary& library, bool destroyLoaded) {
    if (&library == _shipped.get()) throw InvalidOperationError("The shipped resources cannot be unmounted");
    // _awaitingFill holds plain pointers to files, which would dangle once the library is erased.
    FinishLoading();
    for (ContentFile* file : FilesOf(library)) {
        if (destroyLoaded) DestroyLoaded(*file);
    }
    std::erase_if(_mounted, [&library](const auto& mounted) { return mounted.get() == &library; });
}

void ContentCache::DestroyLoaded(ContentFile& file) {
    DestroyImmediate(file.main);
    DestroyImmediate(file.text);
    for (const ContentFile::Part& part : file.parts) DestroyImmediate(part.object);
    for (const Ref<Asset>& asset : file.inlineAssets) DestroyImmediate(asset);
    // Comes last, since the destruction above works through the references that the file still
    // holds.
    file.Forget();
}

std::vector<ContentFile*> ContentCache::Candidates(const ContentLibrary& library, std::string_view name,
                                                   Among among) const {
    // Platform variants come first: with a platform of "pc", "rock" tries "rock_pc" before "rock".
    // The plain file is still used when the variant has no acceptable object.
    std::vector<ContentFile*> files = library._files->Matching(std::string(name) + "_" + _platform);
    std::ranges::copy(library._files->Matching(name), std::back_inserter(files));
    std::erase_if(files, [among](const ContentFile* file) { return file->IsScene() != (among == Among::Scenes); });
    return files;
}

// The given library goes first, then the shipped one, then the mounted ones in mounting order,
// without repeats. The list is a copy, so mounting during a search does not disturb the loop over
// it.
std::vector<ContentLibrary*> ContentCache::SearchOrder(ContentLibrary& first) {
    std::vector<ContentLibrary*> libraries{&first};
    if (&first != &Shipped()) libraries.push_back(&Shipped());
    for (const auto& library : _mounted) {
        if (library.get() != &first) libraries.push_back(library.get());
    }
    return libraries;
}

ContentCache::Found ContentCache::FindIn(ContentLibrary& library, std::string_view name, Filter accepts, Among among) {
    // "ship#wing" splits into the file "ship" and the part "wing". Without a '#', the whole name
    // is the file and the part is empty.
    const std::size_t hash = name.find('#');
    const std::string_view part = hash == std::string_view::npos ? std::string_view() : name.substr(hash + 1);
    for (ContentFile* file : Candidates(library, name.substr(0, hash), among)) {
        if (Object* object = Pick(*file, part, accepts)) return {object, file};
    }
    return {};
}

ContentCache::Found ContentCache::FindFrom(ContentLibrary& library, std::string_view name, Filter accepts,
                                           Among among) {
    for (ContentLibrary* searched : SearchOrder(library)) {
        if (const Found found = FindIn(*searched, name, accepts, among); found.object) return found;
    }
    return {};
}

Object* ContentCache::Pick(ContentFile& file, std::string_view part, Filter accepts) {
    // Comes before Make, so asking for text does not create the file's objects.
    if (AsksForText(accepts)) return TextOf(file);
    Make(file);
    // Making means that the file's own loader led back here; giving nothing ends that circle.
    if (file.state == State::Making || file.state == State::Broken) return nullptr;

    if (part.empty() && file.main) {
        if (Object* object = SelfOrComponent(*file.main, accepts)) return object;
    }
    for (const ContentFile::Part& candidate : file.parts) {
        const bool isNamed = part.empty() || part == candidate.name;
        if (isNamed && candidate.object && accepts(*candidate.object)) return candidate.object;
    }
    // Last resort for a named part: a node of the template whose path ends with that name, such as
    // a child object.
    if (auto* root = file.main.As<SceneObject>(); root && !part.empty()) {
        for (SceneObject* node : SceneRuntime::Subtree(*root)) {
            Object* object = node->GetTransform().HasPathEnding(part) ? NodeAs(*node, accepts) : nullptr;
            if (object) return object;
        }
    }
    return nullptr;
}

std::vector<Ref<Object>> ContentCache::ObjectsOf(ContentFile& file, Filter accepts) {
    std::vector<Ref<Object>> objects;
    if (Object* first = Pick(file, {}, accepts)) objects.emplace_back(first);
    for (const ContentFile::Part& part : file.parts) {
        // Pick's choice leads the list and is not repeated. If it found nothing, the list stays
        // empty.
        if (!objects.empty() && part.object && part.object != objects.front() && accepts(*part.object)) {
            objects.push_back(part.object);
        }
    }
    return objects;
}

void ContentCache::Make(ContentFile& file) {
    // Something else has destroyed the main object, so the file is forgotten and can be made
    // afresh below.
    if (file.state == State::Loaded && file.main.GetLifeline().HasExpired()) file.Forget();
    if (file.state != State::Unloaded) return;

    // Set before the loader runs, so that a request for this file from inside it is turned away
    // instead of running the loader again.
    file.state = State::Making;
    try {
        RunLoader(file);
        file.state = State::Made;
        _awaitingFill.push_back(&file);
    } catch (const std::exception& error) {
        ReportProblem(file, {}, error.what());
        DestroyLoaded(file);
        // Must follow DestroyLoaded, whose Forget would otherwise have the last word on the state.
        // A Broken file is not tried again by later calls.
        file.state = State::Broken;
    }
}

void ContentCache::Fill(ContentFile& file) {
    if (file.state != State::Made) return;
    // Set before the fill runs, so a file that refers back to this one does not start it twice.
    file.state = State::Filling;
    try {
        if (const auto fill = std::exchange(file.fill, nullptr)) fill();
    } catch (const std::exception& error) {
        // Unlike a failure in Make, this keeps the objects: the file still becomes Loaded and its
        // assets are still told.
        ReportProblem(file, {}, error.what());
    }
    file.state = State::Loaded;

    // They are told from the back: a file's parts before the file itself, and later files before earlier ones.
    if (auto* asset = file.main.As<Asset>()) _awaitingOnLoaded.emplace_back(asset);
    // A part that is not an asset adds a null entry, which is skipped when it is popped.
    for (const ContentFile::Part& part : file.parts) _awaitingOnLoaded.emplace_back(part.object.As<Asset>());
    // Reversed so that popping restores their order. Main M, parts P1 and P2 and inline I1 and I2
    // are stacked as M, P1, P2, I2, I1 and told as I1, I2, P2, P1, M.
    _awaitingOnLoaded.insert(_awaitingOnLoaded.end(), file.inlineAssets.rbegin(), file.inlineAssets.rend());
}

Object* ContentCache::LoadNow(FunctionRef<Found()> search) {
    const std::size_t files = _awaitingFill.size();
    const std::size_t assets = _awaitingOnLoaded.size();
    const Found found = search();
    if (found.file) Fill(*found.file);
    // An outer load may have filled it without having told it yet.
    const auto untold = std::ranges::find(_awaitingOnLoaded, dynamic_cast<Asset*>(found.object), &Ref<Asset>::Get);
    // An entry below the noted height belongs to the outer load and would not be drained here.
    // With A and B waiting and A found again, A moves to the top and is told before this call
    // returns; the null left in its place is skipped later. When nothing was found, at most a null
    // entry moves.
    if (untold < _awaitingOnLoaded.begin() + static_cast<std::ptrdiff_t>(assets)) {
        _awaitingOnLoaded.push_back(std::exchange(*untold, nullptr));
    }
    FinishLoadingAbove(files, assets);
    return found.object;
}

void ContentCache::FinishLoading() {
    FinishLoadingAbove(0, 0);
}

void ContentCache::FinishLoadingAbove(std::size_t files, std::size_t assets) {
    while (_awaitingFill.size() > files) {
        ContentFile& file = *_awaitingFill.back();
        // Popped before filling, because a fill can load more files and push them; the loop then
        // picks those up too. All fills above the mark are done before any asset is told.
        _awaitingFill.pop_back();
        Fill(file);
    }
    while (_awaitingOnLoaded.size() > assets) {
        const Ref<Asset> asset = _awaitingOnLoaded.back();
        _awaitingOnLoaded.pop_back();
        if (asset) Log::Catching([&asset] { asset->OnLoaded(); }, asset->Name());
    }
}

// Looks only at names and makes nothing, so a scene that is found here can still fail to load.
bool ContentCache::HasScene(std::string_view name) {
    return std::ranges::any_of(SearchOrder(Shipped()), [&](const ContentLibrary* library) {
        return !Candidates(*library, name, Among::Scenes).empty();
    });
}

SceneObject* ContentCache::LoadScene(std::string_view name) {
    const Found found = FindFrom(Shipped(), name, ObjectType::Of<SceneObject>(), Among::Scenes);
    // Drains everything that is waiting, so the scene's objects are filled and its assets told
    // before the caller gets it. This also runs when no scene was found.
    FinishLoading();
    return static_cast<SceneObject*>(found.object);
}

void ContentCache::UnloadScenes() {
    // The assets that a scene writes in place stay: the objects that were made from it share them.
    for (ContentLibrary* library : SearchOrder(Shipped())) {
        // Only the main object goes and the file keeps its state; the next Make notices the
        // expired object and builds the scene again.
        for (ContentFile* file : library->_files->Below(ContentFile::SceneFolder)) DestroyImmediate(file->main);
    }
}

void ContentCache::UnloadAsset(const Object& asset) {
    for (ContentLibrary* library : SearchOrder(Shipped())) {
        // The name only narrows the search and identity decides, so an asset renamed since loading
        // may not be found and then stays.
        for (ContentFile* file : library->_files->Matching(asset.Name())) {
            if (file->main.As<Asset>() == &asset && !file->isReferredTo) return DestroyLoaded(*file);
        }
    }
}

std::string ContentCache::PlaceOf(const ContentFile& file) const {
    // A shipped scene is named by its path alone; other files get their library in front, as in
    // "resources/ui/button.png".
    const bool isShippedScene = file.IsScene() && file.library == _shipped.get();
    return isShippedScene ? file.path : file.library->Name() + "/" + file.path;
}

void ContentCache::ReportProblem(const ContentFile& file, std::string_view place, std::string_view problem) {
    std::string where = PlaceOf(file);
    if (!place.empty()) where += ": " + std::string(place);
    if (_report) {
        _report->SetPlace(std::move(where));
        _report->Error(problem);
    } else {
        Log::Error("{}: {}", where, problem);
    }
}

bool detail::RegisterLoader(std::string_view extension, void (*load)(LoadContext&)) {
    // The first registration for a key wins: emplace leaves an existing entry alone and the result
    // is then false. The two functions below work the same way.
    return Loaders().emplace(extension, load).second;
}

bool detail::RegisterBuiltIn(std::string_view path, void (*make)(LoadContext&)) {
    return BuiltIns().emplace(path, make).second;
}

bool detail::RegisterPlaceholder(const std::type_info& type, Object& (*make)()) {
    return Placeholders().emplace(type, make).second;
}

Object* detail::PlaceholderFor(const std::type_info& type) {
    const auto make = Placeholders().find(type);
    // Calls the registered function at each request; a type without one gives null.
    return make == Placeholders().end() ? nullptr : &make->second();
}

}  // namespace karvex
