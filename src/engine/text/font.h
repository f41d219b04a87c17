#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/asset.h"

namespace karvex {

/// A font file among the content, such as one that a content bundle carries. A label shows it when its font
/// pattern names `Family()`. A file that is no font is logged and stands for the default font.
class Font : public Asset {
public:
    /// Reads the face in `bytes`; `path` names the file in the error when they are no font.
    Font(std::shared_ptr<const std::string> bytes, const std::string& path);

    /// The font pattern to give a label, also while the file could not be read.
    const std::string& Family() const;
    /// The face in the running engine's font library.
    std::uint16_t Face() const;
    /// Whether the file held a font.
    bool IsUsable() const { return _usable; }

private:
    std::shared_ptr<const std::string> _bytes;
    std::string _family;
    bool _usable = false;
};

}  // namespace karvex
