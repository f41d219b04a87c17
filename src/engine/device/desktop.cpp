/*
 * Connects the game to the desktop's clipboard and browser through a replaceable set of functions.
 * `Desktop::Attach` swaps the whole set, and the `Device` calls use whichever functions it holds.
 * Without them the clipboard works within the game only, and no address is opened.
 */
#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "base/log.h"
#include "engine/device/device.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

Global<Desktop> attached;
Global<std::string> privateClipboard;

bool IsWebAddress(std::string_view url) {
    // Taken as unsigned, because bytes of UTF-8 text can be negative as plain `char` and would
    // pass for control characters.
    const bool hasControls = std::ranges::any_of(url, [](unsigned char character) { return character < ' '; });
    return !hasControls && (url.starts_with("http://") || url.starts_with("https://"));
}

std::string ReadSessionClipboard() {
    // SDL hands over ownership of the text, which is freed after the return value has been copied
    // from it.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

/// The session's browser is reached through the desktop's link opener, which is started without waiting for it: a
/// machine that has none would take the address and show nothing, so that only one that has it takes addresses.
bool HasLinkOpener() {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    const std::string folders = path;
    // Each round takes one folder: "/usr/bin:/bin" gives 0 to 8, then 9 to 13, and the next start,
    // 14, is past the end. Empty entries are skipped.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder / "xdg-open").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Desktop Desktop::OfSession() {
    return {
        .readClipboard = ReadSessionClipboard,
        .writeClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
        .openUrl = [](const std::string& url) { return HasLinkOpener() && SDL_OpenURL(url.c_str()) == 0; },
    };
}

void Desktop::Attach(Desktop desktop) {
    *attached = std::move(desktop);
}

std::string Device::Clipboard() {
    return attached->readClipboard ? attached->readClipboard() : *privateClipboard;
}

void Device::SetClipboard(std::string_view text) {
    *privateClipboard = text;
    // The private copy also supplies the terminated string that a view can't promise.
    if (attached->writeClipboard) attached->writeClipboard(*privateClipboard);
}

bool Device::OpenUrl(std::string_view url) {
    // Checked before the attached function is called, so the rule holds for whichever desktop is
    // attached.
    if (!IsWebAddress(url)) {
        Log::Warning("Only http and https addresses are opened, not \"{}\"", url);
        return false;
    }
    return attached->openUrl && attached->openUrl(std::string(url));
}

}  // namespace karvex
