// mbus-simulator: an M-Bus converter in analyzer mode on a UDP port, with
// meters loaded from telegram files behind it, for tests and demos of the
// scan without a real converter.
//
//   mbus-simulator --port N [--bind A.B.C.D] --meters PATH [--meters PATH ...]
//                  [--assign-addresses] [--slow ADDRESS:MS] [--lose ADDRESS]
//                  [--refuse-analyzer] [--ack-every-frame]

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "meter_files.h"
#include "simulator_server.h"

namespace {

// Atomic because the signal handler writes it while main polls it.
std::atomic<bool> g_quit{false};

void on_signal(int) { g_quit = true; }

int usage() {
    std::cerr << "usage: mbus-simulator --port N [--bind A.B.C.D] --meters FILE|FOLDER [--meters ...]\n"
                 "                      [--assign-addresses] [--slow ADDRESS:MS] [--lose ADDRESS]\n"
                 "                      [--refuse-analyzer] [--ack-every-frame]\n"
                 "Each meter file holds the meter's answer telegrams as hexadecimal text,\n"
                 "separated by blank lines; a folder gives one meter per *.hex file.\n"
                 "--port 0 picks a free port; the port in use is printed on the first line.\n";
    return 2;
}

// Accepts only text that is entirely a number: "12x" fails because not all characters were used,
// and non-numeric or out-of-range text fails through the exception stoi throws.
bool to_int(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

// Parses the options, loads the meters, starts the UDP server and then waits until SIGINT or
// SIGTERM. Exit code 2 is a usage error, 1 a failed start and 0 a normal stop.
int main(int argc, char** argv) {
    using namespace braidor::mbus::sim;
    std::vector<std::string> args(argv + 1, argv + argc);
    // -1 marks that no valid --port was given, which is the only required option.
    int port = -1;
    std::string bind = "127.0.0.1";
    std::vector<std::filesystem::path> meter_paths;
    bool assign = false;
    ConverterBehaviour behaviour;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but is last, or whose value does not parse, falls through
        // to the final else and ends in usage.
        const bool has_value = i + 1 < args.size();
        int number = 0;
        // Port 0 is accepted on purpose: the system picks a free port, and the port actually in
        // use is printed later.
        if (a == "--port" && has_value && to_int(args[i + 1], number) && number >= 0 && number <= 65535) {
            port = number;
            ++i;
        } else if (a == "--bind" && has_value) {
            bind = args[++i];
        } else if (a == "--meters" && has_value) {
            meter_paths.emplace_back(args[++i]);
        } else if (a == "--assign-addresses") {
            assign = true;
        } else if (a == "--refuse-analyzer") {
            behaviour.confirm_analyzer = false;
        } else if (a == "--ack-every-frame") {
            behaviour.ack_every_frame = true;
        } else if (a == "--lose" && has_value && to_int(args[i + 1], number)) {
            behaviour.lost.insert(number);
            ++i;
        } else if (a == "--slow" && has_value) {
            // The value has the form ADDRESS:MS, so "5:300" delays the answers of primary address
            // 5 by 300 ms.
            const std::string& v = args[++i];
            const auto colon = v.find(':');
            int ms = 0;
            if (colon == std::string::npos || !to_int(v.substr(0, colon), number) || !to_int(v.substr(colon + 1), ms))
                return usage();
            behaviour.slow_ms[number] = ms;
        } else {
            return usage();
        }
    }
    if (port < 0) return usage();

    LoadedMeters loaded = load_meters(meter_paths, assign);
    for (const std::string& s : loaded.skipped) std::cerr << "mbus-simulator: skipped " << s << "\n";
    // Taken before the meters are moved into the model, where the vector is no longer readable.
    const std::size_t count = loaded.meters.size();
    SimulatorServer server(ConverterModel(std::move(loaded.meters), behaviour));
    if (const auto started = server.start(bind, static_cast<std::uint16_t>(port)); !started) {
        std::cerr << "mbus-simulator: " << started.message() << "\n";
        return 1;
    }
    // Handlers are installed only after a successful start, so a signal before that still ends the
    // process in the default way.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // Skipped-file messages go to stderr, so on stdout this is the first line, and std::endl
    // flushes it for a process reading the port.
    std::cout << "mbus-simulator: listening on " << bind << ":" << server.port() << " with " << count
              << " meters" << std::endl;
    while (!g_quit) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
