#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace karvex::drive {

class Driver;

/// Runs a script, one command a line; what `tree` and `stats` print goes to `output`.
/// Throws DriveError as "<scriptName>:<line>: <the command>: <what went wrong>".
void RunScript(Driver& driver, std::istream& script, std::string_view scriptName, std::ostream& output);

/// The sections of the stand-in that the script's opening comments, those before its first command, leave off on a
/// line "# Sections left off: NAME, NAME...", of those that `karvex-backend` switches on by default. Throws
/// DriveError as "<scriptName>:<line>: ..." for any other name.
std::set<std::string> SectionsLeftOff(std::istream& script, std::string_view scriptName);

/// The commands and their arguments, one a line.
std::string ScriptUsage();

}  // namespace karvex::drive
