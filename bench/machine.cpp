// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

#include "bench/machine.h"

#include <cstdio>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <time.h>
#include <vector>

namespace bench {

namespace {

// Reads the machine's state from /proc and /sys and moves the calling thread between CPUs. The
// CPUs allowed at the start are remembered on first use, and choosing, listing and restoring all
// work from that one set, so it has to be taken before the thread is pinned. The idlest CPU comes
// from the difference between two readings of the kernel's tick counts. Text that can't be read
// becomes "unknown" instead of an error.
std::string firstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line.empty() ? "unknown" : line;
}

std::string cpuModel() {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with("model name")) {
            const std::size_t colon = line.find(':');
            const std::size_t begin = line.find_first_not_of(" \t", colon + 1);
            return begin == std::string::npos ? "unknown" : line.substr(begin);
        }
    }
    return "unknown";
}

struct CpuTimes {
    long long idle = 0;
    long long total = 0;
};

// Per CPU, the ticks spent idle and in all, from the "cpuN" lines of /proc/stat.
std::vector<CpuTimes> readCpuTimes() {
    std::vector<CpuTimes> times;
    std::ifstream file("/proc/stat");
    std::string line;
    while (std::getline(file, line)) {
        // Keeps "cpu0" and its like, and drops the "cpu " line that sums them all.
        if (!line.starts_with("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') {
            continue;
        }
        std::istringstream fields(line.substr(3));
        std::size_t cpu = 0;
        fields >> cpu;
        CpuTimes spent;
        long long value = 0;
        for (int field = 0; fields >> value; ++field) {
            spent.total += value;
            if (field == 3 || field == 4) { // idle, iowait
                spent.idle += value;
            }
        }
        // Entries are placed by CPU number, not by line, so a CPU that is not listed leaves a
        // zeroed entry and the others keep their index.
        if (times.size() <= cpu) {
            times.resize(cpu + 1);
        }
        times[cpu] = spent;
    }
    return times;
}

// The lambda runs once, on the first call; later calls return the same set even when the thread is
// pinned by then.
cpu_set_t& cpusBeforePinning() {
    static cpu_set_t cpus = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        return allowed;
    }();
    return cpus;
}

} // namespace

MachineState readMachineState() {
    return {cpuModel(),
            firstLine("/sys/devices/system/clocksource/clocksource0/current_clocksource"),
            readLoadAverage()};
}

std::string readLoadAverage() {
    std::istringstream fields(firstLine("/proc/loadavg"));
    std::string one, five, fifteen;
    fields >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int mostIdleCpu() {
    const cpu_set_t& allowed = cpusBeforePinning();
    // The counts run from boot, so only the difference over the look says what is idle now.
    const std::vector<CpuTimes> before = readCpuTimes();
    const timespec look{0, 200'000'000};
    nanosleep(&look, nullptr);
    const std::vector<CpuTimes> after = readCpuTimes();
    int best = -1;
    double bestIdle = -1;
    for (std::size_t cpu = 0; cpu < after.size() && cpu < before.size(); ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) {
            continue;
        }
        const long long total = after[cpu].total - before[cpu].total;
        // A CPU whose counts did not move is rated 0, which also avoids dividing by zero.
        const double idle =
            total > 0 ? static_cast<double>(after[cpu].idle - before[cpu].idle) / total : 0;
        // CPU 0 only when it is clearly the idlest: it takes the interrupts that are not spread.
        const double handicap = cpu == 0 ? 0.05 : 0;
        // CPU 0 at 0.98 idle scores 0.93 and loses to another at 0.95. Of equal scores the lower
        // number stays, and as bestIdle starts at -1 even a fully busy CPU can be chosen.
        if (idle - handicap > bestIdle) {
            bestIdle = idle - handicap;
            best = static_cast<int>(cpu);
        }
    }
    return best;
}

bool pinToCpu(int cpu) {
    // Called for its effect: it records the allowed CPUs before the change below, or restoreCpus()
    // would bring back only the pinned one.
    cpusBeforePinning();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
}

void restoreCpus() {
    sched_setaffinity(0, sizeof(cpu_set_t), &cpusBeforePinning());
}

std::string allowedCpus() {
    const cpu_set_t& allowed = cpusBeforePinning();
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) {
            continue;
        }
        // Runs are joined: CPUs 0, 1, 2 and 5 give "0-2,5".
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &allowed)) {
            ++last;
        }
        if (!list.empty()) {
            list.push_back(',');
        }
        list.append(std::to_string(cpu));
        if (last > cpu) {
            list.push_back('-');
            list.append(std::to_string(last));
        }
        // The loop's own increment then goes on past the run.
        cpu = last;
    }
    return list.empty() ? "none" : list;
}

} // namespace bench
