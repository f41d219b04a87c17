#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace karvex::drive {

class Driver;

/// Runs a script, one command a line; what `tree` and `stats` print goes to `output`.
/// Throws DriveError as "<scriptName>:<line>: <the command>: <what went wrong>".
void RunScript(Driver& driver, std::istream& script, std::string_view scriptName, std::ostream& output);

/// The commands and their arguments, one a line.
std::string ScriptUsage();

}  // namespace karvex::drive
