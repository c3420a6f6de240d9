// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The command line: --help and --version answer and end the program, Qt's own options (-platform,
// -display, …) are left for the toolkit, anything else is a usage error. It is read before the
// toolkit connects to the display, so help and version need none.

#include <string>
#include <string_view>
#include <vector>

namespace startup {

struct CommandLineIdentity {
    std::string_view name;      // the executable's name
    std::string_view version;   // as the version window shows it
    std::string_view summary;   // what the program is, in a line or two
    std::string_view copyright; // the year and the holder
    std::string_view license;   // the licence, in a line or two
};

// What the command line asks for: to run the program, or to end it at once with a status
// after writing its answer to standard output or its complaint to standard error.
struct CommandLineAnswer {
    bool run = true;
    int exitStatus = 0;
    std::string standardOutput;
    std::string standardError;
};

inline constexpr int kUsageErrorStatus = 2;

// Reads the arguments (the first is the program's path, as in argv).
CommandLineAnswer readCommandLine(const std::vector<std::string>& arguments,
                                  const CommandLineIdentity& identity);

// Reads argv; when the command line asks for anything but running the program, writes the
// answer and ends the program with its status. Returns only when the program is to run.
void answerCommandLine(int argc, char** argv, const CommandLineIdentity& identity);

} // namespace startup
