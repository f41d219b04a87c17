#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/save/save_document.h"

/// Where the save lives and how it is enciphered. Paths leave out the extension.
/// These are the App's own file operations, apart from `App::SaveFilePath` and `App::SaveGameKey`, which the game
/// calls: they stand in a namespace of their own so that App's header, which nearly every file includes, need not
/// carry the save document's types.
namespace karvex::app::SaveFiles {

struct Copy {
    core::SaveDocument document;
    bool isFallback = false;
};

std::string MainPath();
/// Where older installations kept it: the internal, the external, the traditional and the no-mount folder, in that
/// order.
std::vector<std::string> FallbackPaths();
std::string InternalFilePath();
std::string ExternalFilePath();
/// The engine's persistent data folder.
std::string TraditionalFilePath();
std::string NoMountFilePath();

/// The fixed table, mixed with the user id if that is a GUID.
std::string SaveGameKeyFromUserId(std::string_view userId);

std::optional<core::SaveDocument> GetDocumentFromPath(const std::string& path, std::string_view key);
/// -1 without a profile. It takes the root itself, which a document's `Root()` answers, so no helper stands between.
int GetPlayerLevel(const core::SaveObject& root);
/// The main copy, unless one of the others has a higher player level.
std::optional<Copy> ReadBestCopy(const std::string& mainPath, const std::vector<std::string>& fallbackPaths,
                                 std::string_view key);

/// Renames the main file and its backup, so that a new game cannot overwrite them. Answers whether there was either.
bool SetAside();
/// Writes the document beside the main file, under a name that no other file has: a save that was read only in part.
void KeepAside(const core::SaveDocument& document, std::string_view key);
/// Renames whatever stands in the place of the main file or its backup and is not a file, such as a folder, so that
/// the save can be written.
void SetAsideWhatBlocksWriting();
void DeleteAll();

}  // namespace karvex::app::SaveFiles
