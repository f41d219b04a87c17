#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/json.h"
#include "engine/content/content_file.h"

namespace karvex {

class ContentReport;
class SceneObject;

/// Finds files by name and loads each once. Not for game code, which has `Resources` and `ContentLibrary`.
class ContentCache {
public:
    using Filter = FunctionRef<bool(Object&)>;

    struct Found {
        Object* object = nullptr;
        ContentFile* file = nullptr;
    };

    enum class Among { Resources, Scenes };

    static ContentCache& Get();
    /// A JSON file at the top of the content folder; null when it is missing.
    static JsonValue ReadProjectFile(std::string_view name);

    ContentLibrary& Shipped();
    ContentLibrary& Mount(std::string name, std::unique_ptr<ContentSource> source);
    void Unmount(ContentLibrary& library, bool destroyLoaded);
    const std::vector<std::unique_ptr<ContentLibrary>>& Mounted() const { return _mounted; }
    void SetPlatform(std::string platform) { _platform = std::move(platform); }

    // What these give has its fields only after `Fill` or `FinishLoading`.
    Found FindIn(ContentLibrary& library, std::string_view name, Filter accepts, Among among = Among::Resources);
    /// As a reference that is written in that library finds it.
    Found FindFrom(ContentLibrary& library, std::string_view name, Filter accepts, Among among = Among::Resources);
    std::vector<Ref<Object>> ObjectsOf(ContentFile& file, Filter accepts);
    void Make(ContentFile& file);

    void Fill(ContentFile& file);
    void FinishLoading();
    /// Finishes what the search finds and makes, and nothing else: a load that happens in the middle of another must
    /// leave that one's files alone, since their bases may be half filled.
    Object* LoadNow(FunctionRef<Found()> search);

    /// The platform's variants first.
    std::vector<ContentFile*> Candidates(const ContentLibrary& library, std::string_view name, Among among) const;
    static std::vector<ContentFile*> FilesOf(const ContentLibrary& library) { return library._files->Below({}); }

    bool HasScene(std::string_view name);
    /// A template whose children are the scene's roots.
    SceneObject* LoadScene(std::string_view name);
    void UnloadScenes();
    void UnloadAsset(const Object& asset);

    /// The file as people know it: its path below the content folder.
    std::string PlaceOf(const ContentFile& file) const;
    /// Logs a fault in content, or hands it to the content check while that runs.
    void ReportProblem(const ContentFile& file, std::string_view place, std::string_view problem);
    void SetReport(ContentReport* report) { _report = report; }

private:
    std::vector<ContentLibrary*> SearchOrder(ContentLibrary& first);
    Object* Pick(ContentFile& file, std::string_view part, Filter accepts);
    void FinishLoadingAbove(std::size_t files, std::size_t assets);
    static void DestroyLoaded(ContentFile& file);

    std::unique_ptr<ContentLibrary> _shipped;
    std::vector<std::unique_ptr<ContentLibrary>> _mounted;
    std::string _platform = "android";
    std::vector<ContentFile*> _awaitingFill;
    std::vector<Ref<Asset>> _awaitingOnLoaded;
    ContentReport* _report = nullptr;
};

}  // namespace karvex
