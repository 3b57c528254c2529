#pragma once
#include <string>

#include "app/RunOptions.h"

namespace ember {

enum class ParseResult { Run, Help, Error };

// Reads the flags of the emberwood command. On Error, `error` holds one line naming the flag.
ParseResult ParseCommandLine(int argc, const char* const* argv, RunOptions& options, std::string& error);
const char* UsageText();

// Parses the command line and runs the game: headless or in the window. Returns the exit code.
int RunEmberwood(int argc, char** argv);

}  // namespace ember
