// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// Preloaded into the program in the sanitizer build's end-to-end tests: the program ends with
// std::_Exit (at once, on 「終了」 and on a close during a pass), which skips the leak check
// LeakSanitizer makes at exit, so the check is made here, before the real _Exit.

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

extern "C" [[noreturn]] void _Exit(int status) noexcept {
    __lsan_do_leak_check(); // on a leak: reports it and ends the program with a failure status
    using Exit = void (*)(int);
    reinterpret_cast<Exit>(dlsym(RTLD_NEXT, "_Exit"))(status);
    __builtin_unreachable();
}
