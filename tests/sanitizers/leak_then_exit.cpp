// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Ends through std::_Exit as the program does, after losing a block if told to ("leak"): the
// check at _Exit must report that block and only it.

#include <cstdlib>
#include <cstring>

namespace {
void* volatile held = nullptr;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        held = std::malloc(4096);
        held = nullptr; // the only pointer to the block is gone
    }
    std::_Exit(EXIT_SUCCESS);
}
