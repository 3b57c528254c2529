#pragma once

namespace ember {

// Parses the command line and runs the game: headless or in the window.
int RunEmberwood(int argc, char** argv);

}  // namespace ember
