#pragma once

#include <any>
#include <string>

#include "engine/routines/routine_handle.h"
#include "framework/ui/toasts/toaster.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/challenges/hitlist/hit_list_records.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::challenges::hitlist {

class GlobalIconProvider;

/// The notice that a challenge progressed: its view comes from the hit list's bundle, and slides in once filled.
class HitLisToasterLoader : public ui::BaseToasterEntry {
public:
    void Describe(Fields& fields) override;

    /// `args` is the `Challenge`.
    void Show(const ui::ToasterEntryData& entryData, const std::any& args, bool autoPlay) override;
    /// Loads the view, fills it and slides it in; `Show` starts it.
    Routine DownloadRoutine(std::any args);

private:
    void OnDisable() override;
    void OnDestroy() override;

    bundles::AssetBundleAssetHelper _assetBundleAssetHelper;
    RoutineHandle _downloadRoutine;
};

/// The downloaded view of a progress notice: the mission's icon and text, its bar and its numbers.
class HitListToaster : public Component {
public:
    void Describe(Fields& fields) override;

    Routine Initialize(const Challenge* challenge);
    /// Does nothing. A tap on the toast opens the hit list all the same: the toast's layout puts a
    /// HitListOpenWindowButton on the same button.
    void OpenHitList() {}

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<Label> _missionName;
    Ref<Image> _missionIcon;
    Ref<Image> _progressBar;
    Ref<Label> _progressText;
    Ref<Button> _openHitListButton;
    std::string _numericProgressFormat = "{0}/{1}";
    std::string _globalIconProviderPath;
};

}  // namespace karvex::challenges::hitlist
