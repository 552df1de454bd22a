/*
 * Sends one HTTP GET for the product's version information and hands a VersionCheckOutcome to a
 * callback. start cancels any earlier request, sends the new one and arms a single-shot timer.
 * Whichever comes first, the reply's finished signal or the timer, calls finish, which clears
 * reply_ at once so that the other path finds nothing and returns. cancel aborts the reply and
 * drops the callback without calling it.
 */
#include "app/version_checker.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "app/qt_text.h"

namespace braidor::ui {

VersionChecker::VersionChecker(int product_code, QObject* parent)
    : QObject(parent), product_code_(product_code), network_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { finish(true); });
}

// Cancelling here means the callback never runs on a destroyed checker.
VersionChecker::~VersionChecker() { cancel(); }

void VersionChecker::start(const std::string& server, Done done) {
    cancel();
    QNetworkRequest request(QUrl(qs(app::version_request_url(server, product_code_))));
    request.setRawHeader("Accept", QByteArray::fromStdString(std::string(app::kVersionAccept)));
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    // Cookies are neither sent nor stored, and HTTP/2 is off, so the request goes out as HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    done_ = std::move(done);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::finished, this, [this] { finish(false); });
    timer_->start(timeout_ms_);
}

void VersionChecker::cancel() {
    timer_->stop();
    done_ = nullptr;
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        // Disconnecting before abort matters because abort emits finished, which would otherwise
        // call finish for a cancelled check.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void VersionChecker::finish(bool timed_out) {
    QNetworkReply* reply = reply_;
    if (reply == nullptr) return;
    timer_->stop();
    reply_ = nullptr;
    // The same holds for the abort on time-out below.
    reply->disconnect(this);
    VersionCheckOutcome outcome;
    outcome.timed_out = timed_out;
    std::string body;
    if (timed_out) {
        reply->abort();
    } else if (reply->error() != QNetworkReply::NoError) {
        outcome.transfer_error = to_utf8(reply->errorString());
    } else {
        body = reply->readAll().toStdString();
    }
    reply->deleteLater();
    // After a time-out or a transfer error the body stays empty, and that empty body is what gets
    // judged.
    outcome.answer = app::judge_version_answer(app::version_identity(product_code_).current_version, body);
    // The callback is moved out and cleared before it runs, so a callback that calls start again
    // keeps the new one.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome);
}

}  // namespace braidor::ui
