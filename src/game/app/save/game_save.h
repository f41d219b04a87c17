#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/function_ref.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/saveable.h"
#include "game/app/save_tag.h"

namespace karvex::profile {
class Profile;
}

namespace karvex::app {

struct SaveSection {
    SaveTag tag;
    /// Null when the feature does not exist in this run.
    core::ISaveable* saveable;
};

/// In the order of saving and loading.
std::vector<SaveSection> SaveSections();

/// Builds the save document from every feature, decides when it is written, and restores the features from it.
class GameSave {
public:
    /// False until the save is loaded, and again once another has been installed in its place.
    static bool IsLoaded();

    /// Reads the best copy or starts a new game. The profile and the other features must be fresh.
    void LoadGame();
    bool IsNewGame() const { return _isNewGame; }

    void RequestSave() { _saveNextFrame = true; }
    /// Whether a save is asked for the next frame; clearing it takes back every request made so far.
    bool SaveNextFrame() const { return _saveNextFrame; }
    void SetSaveNextFrame(bool save) { _saveNextFrame = save; }
    void RequestSaveEvenInPlay() { _saveNextFrame = _saveEvenInPlay = true; }
    void SaveGameOncePerFrame();
    void ForceSaveGame();
    /// A new document filled by `Save`.
    core::SaveDocument CreateDocument();
    /// Fills the root with every feature's section and App's own members.
    void Save(core::SaveObject& root, const core::SaveDocument& document);
    bool Install(const core::SaveDocument& document);
    /// Writes nothing more until the next load, once the save files have been wiped.
    void StopSaving() { _loaded = false; }

private:
    /// Whether the player has been told that the save cannot be written.
    enum class Notice { None, Due, Given };

    /// Restores every feature from the root of the document read.
    void Load(const core::SaveObject& root, const core::SaveDocument& document);
    static void LoadSection(SaveTag tag, FunctionRef<void()> load);
    void NewGame();
    /// A new player profile over the authored data, and the tutorial profile over its first region.
    static profile::Profile& CreateProfile();
    void TellThatProgressIsNotSaved();

    /// The sections of features that are not there, which are written back as they were read.
    core::SaveObject _unclaimed;
    /// The save as it was read, until it is kept beside the new one or the run ends.
    std::optional<core::SaveDocument> _asRead;
    std::vector<std::string> _platforms;
    bool _loaded = false;
    bool _isNewGame = false;
    bool _saveNextFrame = false;
    bool _saveEvenInPlay = false;
    Notice _unsavedNotice = Notice::None;
};

}  // namespace karvex::app
