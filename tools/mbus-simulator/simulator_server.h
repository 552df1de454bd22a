#pragma once
// The converter model on a UDP port, on its own thread: answers go back to
// the sender after the delay that the model gives them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/result.h"
#include "converter_model.h"
#include "mbus/udp_endpoint.h"

namespace braidor::mbus::sim {

class SimulatorServer {
public:
    explicit SimulatorServer(ConverterModel model);
    ~SimulatorServer();
    SimulatorServer(const SimulatorServer&) = delete;
    SimulatorServer& operator=(const SimulatorServer&) = delete;

    // Port 0: the socket layer picks one; port() tells which.
    Status start(const std::string& bind_address = "127.0.0.1", std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return port_; }

    bool analyzer_mode() const;
    int frames_seen() const;
    int datagrams_seen() const;

private:
    void run();

    mutable std::mutex mutex_;
    ConverterModel model_;
    std::unique_ptr<UdpEndpoint> endpoint_;
    std::uint16_t port_ = 0;
    int datagrams_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace braidor::mbus::sim
