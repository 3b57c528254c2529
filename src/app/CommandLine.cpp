#include "app/CommandLine.h"

#include <cstdio>

namespace ember {

int RunEmberwood(int, char**) {
    std::puts("emberwood: engine starting");
    return 0;
}

}  // namespace ember
