/*
 * Owns a worker thread that advances a TMBusScanDecode engine and carries its traffic over a
 * UdpEndpoint. The public calls and the thread share the engine, the endpoint and the flags under
 * one mutex. The condition variable wakes the thread on start, resume, abort and exit, and wakes
 * wait_until_idle when a scan finishes. start opens the endpoint and arms the engine. run then
 * repeats receive, step, send and report until the engine reports the scan over, then closes the
 * endpoint and clears busy_.
 */
#include "mbus/scan_driver.h"

#include <string>
#include <utility>

#include "app/ui_text.h"

namespace braidor::mbus {
namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ScanDriver::ScanDriver(ScanPacing pacing, EndpointFactory endpoints, DecodeOptions decode_options)
    : pacing_(pacing), endpoints_(std::move(endpoints)), engine_(pacing, std::move(decode_options)) {
    // Started in the constructor body, after every member is built, so run() never sees an
    // unconstructed member.
    thread_ = std::thread([this] { run(); });
}

ScanDriver::~ScanDriver() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that run's wait predicate sees it; run leaves its loop at the next
        // wake-up, and join waits for that.
        exit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

Status ScanDriver::start(ScanSettings settings, ScanProgressFn progress) {
    std::lock_guard lock(mutex_);
    // On refusal nothing changes: the endpoint is kept only after every check passed and it
    // opened.
    if (busy_) return Failure{1226, std::string(app::default_ui_text(1226))};
    const auto address = normal_ipv4(settings.IP_Address);
    if (!address) return Failure{-1, "Not an IPv4 address: " + settings.IP_Address};
    settings.IP_Address = *address;
    std::unique_ptr<UdpEndpoint> endpoint = endpoints_();
    if (const Status opened = endpoint->open(); !opened) return opened;
    endpoint_ = std::move(endpoint);
    progress_ = std::move(progress);
    aborting_ = false;
    engine_.Start_Scan(settings);
    busy_ = true;
    changed_.notify_all();
    return Status::success();
}

void ScanDriver::stop() {
    std::lock_guard lock(mutex_);
    // Only forwards to the engine, which acts on it at its next step, so no wake-up is sent.
    if (busy_) engine_.Stop_Scan();
}

void ScanDriver::abort() {
    {
        std::lock_guard lock(mutex_);
        if (!busy_) return;
        engine_.Abort_Scan();
        // aborting_ lets run proceed even while the run event is reset, so the end sequence is
        // still sent.
        aborting_ = true;
    }
    changed_.notify_all();
}

void ScanDriver::resume() {
    {
        std::lock_guard lock(mutex_);
        run_event_ = true;
    }
    changed_.notify_all();
}

void ScanDriver::pause() {
    std::lock_guard lock(mutex_);
    // No notify is needed: the thread finishes its current step and then sleeps in its wait.
    run_event_ = false;
}

bool ScanDriver::in_scan() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

int ScanDriver::result() const {
    std::lock_guard lock(mutex_);
    return engine_.result();
}

ScanActivity ScanDriver::activity() const {
    std::lock_guard lock(mutex_);
    return engine_.activity();
}

RefusedDatagrams ScanDriver::refused() const {
    std::lock_guard lock(mutex_);
    return engine_.refused();
}

std::string ScanDriver::cut_short() const {
    std::lock_guard lock(mutex_);
    return engine_.cut_short();
}

std::vector<TSlave_MBus> ScanDriver::slaves() const {
    std::lock_guard lock(mutex_);
    return engine_.slaves();
}

bool ScanDriver::wait_until_idle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // run notifies when it clears busy_; the predicate also covers spurious wake-ups.
    return changed_.wait_for(lock, limit, [this] { return !busy_; });
}

void ScanDriver::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return exit_ || (engine_.in_scan() && (run_event_ || aborting_)); });
        if (exit_) break;

        // Gather what arrives during one step interval.
        UdpEndpoint* endpoint = endpoint_.get();
        // Unlocked while receiving, so the getters are not blocked for a whole step.
        lock.unlock();
        const std::int64_t step_end = now_ms() + pacing_.step_ms;
        // Each datagram keeps the time it arrived, so that one that came
        // within its time-out is not judged late by the step that follows.
        std::vector<std::pair<Datagram, std::int64_t>> arrived;
        // Each receive waits at most the time left, so a step keeps its length however many
        // datagrams arrive.
        for (std::int64_t left = pacing_.step_ms; left > 0; left = step_end - now_ms()) {
            auto datagram = endpoint->receive(static_cast<int>(left));
            if (datagram) arrived.emplace_back(std::move(*datagram), now_ms());
        }
        lock.lock();

        for (const auto& [d, at] : arrived) engine_.receive(d, at);
        engine_.step(now_ms());
        std::vector<Bytes> outgoing = engine_.take_outgoing();
        std::vector<ScanReport> reports = engine_.take_reports();
        const ScanSettings settings = engine_.settings();
        // Read before sending, so the frames of the last step are still sent before the endpoint
        // closes.
        const bool finished = !engine_.in_scan();
        // Copies are taken under the lock, so sending and callbacks run unlocked and a callback
        // may call the driver's getters without deadlock.
        ScanProgressFn progress = progress_;
        lock.unlock();

        for (const Bytes& bytes : outgoing) (void)endpoint->send_to(settings.IP_Address, settings.port, bytes);
        for (const ScanReport& report : reports) {
            if (!progress) break;
            try {
                progress(report);
            } catch (...) {
            }
        }

        lock.lock();
        // busy_ falls only after the final reports were delivered, which matches in_scan().
        if (finished) {
            endpoint_->close();
            aborting_ = false;
            busy_ = false;
            changed_.notify_all();
        }
    }
}

}  // namespace braidor::mbus
