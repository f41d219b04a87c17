#pragma once

#include <string>
#include <string_view>

namespace karvex::leaderboards {

/// Another player's name or a clan's, as a label may show it: the toolkit's colour, bold and italic codes
/// ("[rrggbb]", "[-]", "[b]", "[/b]", "[i]", "[/i]") become rich-text tags, a colour at least half opaque, and every
/// other bracket or angle bracket is shown as a look-alike character, so that a name cannot bring tags of its own.
/// Arabic in it is shaped into display order first (`localization::NameForDisplay`).
std::string NameToRichText(std::string_view name);
/// The same name without the toolkit's colour, bold and italic codes; any other text stays as it is.
std::string StripStyleCodes(std::string_view name);

}  // namespace karvex::leaderboards
