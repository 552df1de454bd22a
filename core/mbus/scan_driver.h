#pragma once
// Runs the scan state machine on a worker thread over a UDP endpoint. The
// thread lives as long as the driver: while a scan runs it takes the
// datagrams that arrived, makes one step and sends what the step produced,
// every 40 ms; while no scan runs, or while the run event is reset (the
// Scan & Decode window is hidden), it sleeps. A scan that is aborted while
// paused still finishes its end sequence, so the converter always leaves
// analyzer mode.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/result.h"
#include "mbus/scan_engine.h"
#include "mbus/udp_endpoint.h"

namespace braidor::mbus {

using EndpointFactory = std::function<std::unique_ptr<UdpEndpoint>()>;
// Called on the scan thread; exceptions thrown by it are swallowed.
using ScanProgressFn = std::function<void(const ScanReport&)>;

class ScanDriver {
public:
    explicit ScanDriver(ScanPacing pacing = {}, EndpointFactory endpoints = make_udp_endpoint,
                        DecodeOptions decode_options = {});
    ~ScanDriver();
    ScanDriver(const ScanDriver&) = delete;
    ScanDriver& operator=(const ScanDriver&) = delete;

    // Refused with UI text 1226 while a scan runs, and with a message when
    // the address is not IPv4 or the endpoint cannot be opened.
    Status start(ScanSettings settings, ScanProgressFn progress = {});
    void stop();
    void abort();

    // The run event: set while the window is shown.
    void resume();
    void pause();

    // True from an accepted start until the scan's last progress report.
    bool in_scan() const;
    int result() const;
    ScanActivity activity() const;
    RefusedDatagrams refused() const;
    // Why the last scan ended before its end (TMBusScanDecode::cut_short).
    std::string cut_short() const;
    // The meters found; complete once in_scan() is false.
    std::vector<TSlave_MBus> slaves() const;
    // Waits until no scan runs; false when `limit` passed first.
    bool wait_until_idle(std::chrono::milliseconds limit) const;

private:
    void run();

    const ScanPacing pacing_;
    EndpointFactory endpoints_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    TMBusScanDecode engine_;
    std::unique_ptr<UdpEndpoint> endpoint_;
    ScanProgressFn progress_;
    bool run_event_ = false;
    bool aborting_ = false;
    bool busy_ = false;  // from an accepted start until the last report of the scan was made
    bool exit_ = false;
    std::thread thread_;
};

}  // namespace braidor::mbus
