#pragma once
// Why a database file could not be read or written, for the line that follows the class
// library's message ("Cannot open file %s", "Cannot create file %s", "Stream read error",
// "Stream write error"). The user reads it in Russian: our own words for what the system
// answered and the file or folder it concerns, then the system's own text when the user's
// locale has one of its own (an English text would only repeat our words).
#include <string>
#include <string_view>

namespace keplo {

// What an answer of the system concerns: the file itself, or the folder that holds it.
enum class TConcern { File, Folder };

// "<our words>: <path>", and " (<the system's text>)" after it when the locale has its own
// text for Error, or when we have no words of our own for it. A relative path is shown from
// the current folder.
std::string SystemReason(int Error, TConcern Concern, const std::string& Path);

// "<words>: <path>", for a cause that is no answer of the system.
std::string OwnReason(std::string_view Words, const std::string& Path);

// The message of a file error: the library's text, and the reason on a line of its own.
std::string WithReason(std::string_view Text, const std::string& Reason);

} // namespace keplo
