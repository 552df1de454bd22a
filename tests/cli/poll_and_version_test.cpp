/*
 * Runs the real CLI for version-check and poll-state. LoopbackHttp serves HTTP from a thread on a
 * kernel-chosen loopback port and records the last request. Simulator finds a free UDP port,
 * starts the poll simulator child on it and waits for its "listening on" line. One test plays the
 * converter directly through a datagram endpoint to send a reply of the wrong kind.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "cli/cli_runner.h"
#include "support/test_support.h"
#include "update/datagram_endpoint.h"

namespace braidor::test {
namespace {

// Builds the argument list with --home and --product ahead of the command words.
std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// A version server on loopback that answers each request with `body`, or
// holds the connection without a word when `silent`.
class LoopbackHttp {
public:
    // Binding port 0 lets the kernel choose a free port, which getsockname then reads back. port_
    // is set before the serving thread starts, so address() is valid as soon as construction
    // returns.
    LoopbackHttp(std::string body, bool silent) : body_(std::move(body)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(fd_, 4);
        socklen_t size = sizeof sa;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &size);
        port_ = ntohs(sa.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // shutdown and close make a blocked accept fail so serve returns. stop_ ends the silent wait
    // loop, so join does not hang.
    ~LoopbackHttp() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string request() const { return request_; }

private:
    // Serves one connection at a time. It reads until the blank line ending the headers or until
    // the peer closes, keeps that request, then either answers with an HTTP/1.0 reply carrying
    // body_ or holds the connection until stop_.
    void serve() {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            // Each connection overwrites request_, so request() returns only the most recent one.
            request_ = request;
            // In silent mode the connection stays open with no reply, so the client can only give
            // up on its own timeout.
            if (silent_) {
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else {
                const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body_;
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }
    std::string body_;
    bool silent_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::string request_;
    std::thread thread_;
};

// A newer version prints the download link and must have requested the version page for TK-3130.
// An equal version prints "No Update Available". A silent server with a 300 ms timeout exits 1 yet
// still prints "No Update Available". A server that is already gone also exits 1.
TEST(CliVersionCheck, NewerSameSilentAndDownServers) {
    ScratchDir home;
    LoopbackHttp newer("VER. 1.102", false);
    const CliRun told = run_cli(words(home, "9", {"version-check", "--server", newer.address()}));
    EXPECT_EQ(told.exit_code, 0) << told.err;
    EXPECT_EQ(told.out, "built-in version: 1.101\nnewest version: 1.102\nnewer: yes\n"
                        "New Version Available. Click Here for more Details: " +
                            newer.address() + "/home/download/#GW-3130\n");
    EXPECT_NE(newer.request().find("GET /home/download/GetversionSW.asp?nomesw=TK-3130 HTTP/1.0\r\n"),
              std::string::npos);

    LoopbackHttp same("VER. 1.101", false);
    const CliRun equal = run_cli(words(home, "9", {"version-check", "--server", same.address()}));
    EXPECT_EQ(equal.exit_code, 0);
    EXPECT_EQ(equal.out, "built-in version: 1.101\nnewest version: 1.101\nnewer: no\nNo Update Available\n");

    LoopbackHttp silent("", true);
    const CliRun waited = run_cli(words(home, "9", {"version-check", "--server", silent.address(), "--timeout-ms", "300"}));
    EXPECT_EQ(waited.exit_code, 1);
    EXPECT_NE(waited.err.find("cannot be reached"), std::string::npos) << waited.err;
    EXPECT_NE(waited.out.find("No Update Available"), std::string::npos);

    std::string down_address;
    { LoopbackHttp gone("", false); down_address = gone.address(); }
    const CliRun down = run_cli(words(home, "9", {"version-check", "--server", down_address}));
    EXPECT_EQ(down.exit_code, 1);
    EXPECT_NE(down.err.find("cannot be reached"), std::string::npos) << down.err;

    // The server of the settings file when none is named.
    write_file(home / "Braidor.xml", "<Conf_Settings><updateserver><address>" + newer.address() +
                                         "</address></updateserver></Conf_Settings>");
    // Without --server, the address comes from the settings file in the home folder, and the
    // output must equal the --server run's.
    EXPECT_EQ(run_cli(words(home, "9", {"version-check"})).out, told.out);
}

// The poll-state simulator on a free loopback port, for the length of a test.
class Simulator {
public:
    Simulator() {
        // A UDP endpoint is opened on port 0 only to learn a free port, then released so the
        // simulator can bind it.
        auto probe = update::open_udp_endpoint(0, {127, 0, 0, 1});
        port_ = (*probe)->local_port();
        probe.value().reset();
        int out[2];
        if (::pipe(out) != 0) return;
        const std::string port_text = std::to_string(port_);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(BRAIDOR_POLL_SIMULATOR, BRAIDOR_POLL_SIMULATOR, "--port", port_text.c_str(), nullptr);
            _exit(127);
        }
        ::close(out[1]);
        // Ready when it says where it listens.
        pollfd ready{out[0], POLLIN, 0};
        char line[64] = {};
        if (::poll(&ready, 1, 5000) == 1 && ::read(out[0], line, sizeof line - 1) > 0)
            started_ = std::string(line).starts_with("listening on");
        ::close(out[0]);
    }
    bool started() const { return started_; }
    ~Simulator() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::string port() const { return std::to_string(port_); }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    bool started_ = false;
};

// All commands talk to one simulator process, so state set by one run is seen by the next. After
// writing 3,9, disabling 12 and enabling 3, the read lists 9 and 12: two of 1024.
TEST(CliPollState, DoesWhatTheWindowButtonsDo) {
    ScratchDir home;
    Simulator simulator;
    ASSERT_TRUE(simulator.started());
    auto poll = [&](std::vector<std::string> command) {
        std::vector<std::string> args = {"poll-state", "--ip", "127.0.0.1", "--port", simulator.port(), "--local-port", "0"};
        args.insert(args.end(), command.begin(), command.end());
        return run_cli(words(home, "4", args));
    };
    EXPECT_EQ(poll({"read"}).out, "polls disabled: 0 of 1024\n");
    EXPECT_EQ(poll({"write", "3,9"}).out, "sent\n");
    EXPECT_EQ(poll({"disable", "12"}).out, "sent\n");
    EXPECT_EQ(poll({"enable", "3"}).out, "sent\n");
    EXPECT_EQ(poll({"read"}).out, "9 Disable\n12 Disable\npolls disabled: 2 of 1024\n");
    EXPECT_EQ(poll({"transparent-enable"}).exit_code, 0);
    EXPECT_EQ(poll({"transparent"}).out, "Transparent Mode Enable\n");
    const CliRun errors = poll({"errors"});
    // Only the first eight characters are compared, which cover the first two error lines.
    EXPECT_EQ(errors.out.substr(0, 8), "1 1\n2 2\n");

    // Out-of-range arguments are refused with exit 1 and the command's own message; an unknown
    // command word is a usage error with exit 2.
    const CliRun refused = poll({"disable-slave", "248"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "Error !! Command B5 - Slave ID must be between 1 and 247\n");
    EXPECT_EQ(poll({"disable", "256"}).err, "Error !! Command B6 - Number Poll must be between 0 and 255\n");
    EXPECT_EQ(poll({"write", "1025"}).exit_code, 1);
    EXPECT_EQ(poll({"jump"}).exit_code, 2);

    // A silent endpoint: every command, a write too, ends with the message and exit status 1.
    for (const char* command : {"read", "errors", "transparent", "transparent-enable", "write"}) {
        const CliRun nobody = run_cli(words(home, "4", {"poll-state", "--ip", "127.0.0.1", "--port", "9",
                                                        "--local-port", "0", "--wait-ms", "200", command}));
        EXPECT_EQ(nobody.exit_code, 1) << command;
        EXPECT_EQ(nobody.out, "") << command;
        EXPECT_EQ(nobody.err,
                  "No reply from 127.0.0.1:9 within 200 ms: the converter does not answer at this address and port\n")
            << command;
    }
}

// A converter that answers with something that is no reply to the command:
// the command says what it received rather than that nothing came.
TEST(CliPollState, AMalformedAnswerIsSaidNotTakenForSilence) {
    ScratchDir home;
    auto converter = update::open_udp_endpoint(0, {127, 0, 0, 1});
    ASSERT_TRUE(converter);
    update::DatagramEndpoint& endpoint = **converter;
    // The thread waits up to five seconds for one datagram and answers its sender's address and
    // port with bytes that do not reply to the request. It ends without replying if nothing
    // arrives.
    std::thread answering([&endpoint] {
        const auto asked = endpoint.receive(std::chrono::milliseconds(5000));
        if (!asked) return;
        const std::uint8_t wrong[] = {0xB2, 0x01, 0x00};  // an error counter reply to a B0 request
        (void)endpoint.send_to(asked->from, asked->from_port, wrong);
    });
    const CliRun run = run_cli(words(home, "4", {"poll-state", "--ip", "127.0.0.1", "--port",
                                                 std::to_string(endpoint.local_port()), "--local-port", "0",
                                                 "--wait-ms", "300", "read"}));
    // The join comes after the CLI run so the thread can serve the CLI's request first.
    answering.join();
    EXPECT_EQ(run.exit_code, 1);
    // The ignored answer and the later timeout are both reported, along with the sender's address.
    EXPECT_EQ(run.err, "From 127.0.0.1:" + std::to_string(endpoint.local_port()) +
                           ": an answer that is not a reply to B0 was ignored, and no reply came within 300 ms\n");
}

}  // namespace
}  // namespace braidor::test
