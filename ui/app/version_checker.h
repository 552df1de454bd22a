#pragma once
// The update check over Qt Network: one GET to the version server, off the
// user-interface thread's blocking path, ended by a time-out. The answer
// reaches the caller on the main thread through a callback.

#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <functional>
#include <string>

#include "app/version_check.h"

class QNetworkAccessManager;

class QTimer;

namespace braidor::ui {

struct VersionCheckOutcome {
    app::VersionAnswer answer;
    bool timed_out = false;
    std::string transfer_error;  // why the transfer failed; empty when it did not
};

class VersionChecker : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const VersionCheckOutcome&)>;

    VersionChecker(int product_code, QObject* parent = nullptr);
    ~VersionChecker() override;

    // Starts a check against the server base address; `done` runs once when
    // the answer, a failure or the time-out comes. A check already running
    // is abandoned (its callback does not run).
    void start(const std::string& server, Done done);
    void cancel();
    bool running() const { return reply_ != nullptr; }
    void set_timeout_ms(int timeout_ms) { timeout_ms_ = timeout_ms; }
    int timeout_ms() const { return timeout_ms_; }

private:
    void finish(bool timed_out);

    int product_code_;
    int timeout_ms_ = app::kVersionCheckTimeoutMs;
    QNetworkAccessManager* network_;
    QTimer* timer_;
    QPointer<QNetworkReply> reply_;
    Done done_;
};

}  // namespace braidor::ui
