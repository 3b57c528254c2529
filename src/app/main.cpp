/*
 * Hands the command line to RunEmberwood and returns its exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return ember::RunEmberwood(argc, argv);
}
