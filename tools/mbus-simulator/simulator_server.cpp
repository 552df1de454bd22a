/*
 * Runs a ConverterModel behind a UDP endpoint on one worker thread. run receives datagrams, passes
 * each to the model under mutex_ and queues the answers with their delays, sending each once it is
 * due to the datagram's sender. The mutex is shared with the counters and analyzer_mode, which
 * other threads may read while run is working. start always calls stop first, so start can be
 * called again.
 */
#include "simulator_server.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace braidor::mbus::sim {
namespace {

using Clock = std::chrono::steady_clock;

// One queued reply: when to send it and the sender it goes back to.
struct Pending {
    Clock::time_point due;
    std::string address;
    std::uint16_t port;
    Bytes bytes;
};

}  // namespace

SimulatorServer::SimulatorServer(ConverterModel model) : model_(std::move(model)) {}

SimulatorServer::~SimulatorServer() { stop(); }

Status SimulatorServer::start(const std::string& bind_address, std::uint16_t port) {
    // Any earlier thread is joined and its endpoint closed before a new endpoint replaces it.
    stop();
    endpoint_ = make_udp_endpoint();
    if (const Status opened = endpoint_->open(bind_address, port); !opened) return opened;
    // Read back after opening because port 0 lets the system pick the port.
    port_ = endpoint_->local_port();
    stop_ = false;
    thread_ = std::thread([this] { run(); });
    return Status::success();
}

void SimulatorServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The thread notices stop_ at most one receive timeout (20 ms or less) later; replies still
    // queued then are never sent.
    if (thread_.joinable()) thread_.join();
    if (endpoint_) endpoint_->close();
}

bool SimulatorServer::analyzer_mode() const {
    std::lock_guard lock(mutex_);
    return model_.analyzer_mode();
}

int SimulatorServer::frames_seen() const {
    std::lock_guard lock(mutex_);
    return model_.frames_seen();
}

int SimulatorServer::datagrams_seen() const {
    std::lock_guard lock(mutex_);
    return datagrams_;
}

void SimulatorServer::run() {
    std::vector<Pending> pending;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        const auto now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            (void)endpoint_->send_to(it->address, it->port, it->bytes);
            it = pending.erase(it);
        }
        // Waits at most 20 ms so stop_ is checked often, and less when a queued reply falls due
        // sooner.
        int wait_ms = 20;
        for (const Pending& p : pending)
            wait_ms = std::min<int>(wait_ms, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                  p.due - now).count()));
        // A reply already overdue makes wait_ms negative, and it is clamped to zero.
        auto datagram = endpoint_->receive(std::max(wait_ms, 0));
        if (!datagram) continue;
        std::vector<Answer> answers;
        {
            std::lock_guard lock(mutex_);
            ++datagrams_;
            answers = model_.handle(datagram->bytes);
        }
        for (Answer& a : answers)
            pending.push_back({Clock::now() + std::chrono::milliseconds(a.delay_ms), datagram->address, datagram->port,
                               std::move(a.bytes)});
    }
}

}  // namespace braidor::mbus::sim
