// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace bench {

// What the machine was doing around a run: the figures mean little without it.
struct MachineState {
    std::string cpuModel;
    std::string clockSource;
    std::string loadAverage; // the 1, 5 and 15 minute figures, as the kernel gives them
};

MachineState readMachineState();

std::string readLoadAverage();

// The CPU this thread may run on that was the most idle over a short look (0.2 s), avoiding
// CPU 0, which takes most interrupts, while another is as idle; -1 if none could be read.
int mostIdleCpu();

// Keeps the calling thread on `cpu` from now on (threads it starts later inherit it); false if
// the kernel refused. restoreCpus() gives it back every CPU it could use before.
bool pinToCpu(int cpu);
void restoreCpus();

// Which CPUs the calling thread may use, as a list ("0-14", "3").
std::string allowedCpus();

} // namespace bench
