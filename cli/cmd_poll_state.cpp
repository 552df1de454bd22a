// poll-state --ip A.B.C.D [--port N] [--local-port N] [--wait-ms N] COMMAND
// Does what the buttons of the Advance Functions window do, over UDP:
//   read                 B0: prints the disabled polls
//   write [N,N,...]      B1: the listed polls disabled, every other poll enabled
//   errors               B2: prints the polls with errors and their counts
//   transparent          B4: prints the transparent-mode state
//   transparent-enable | transparent-disable    B3
//   enable N | disable N                        B6: one poll (0 ... 255)
//   enable-slave ID | disable-slave ID          B5: the polls of one slave (1 ... 247)
// The local port is the window's (settings, default 5000; 0: any free port); replies are
// awaited --wait-ms (default 3000 ms) and taken only from the converter. A write, which the
// converter does not answer, is followed by the read that shows it was taken; without a reply
// the command ends with a message naming the address and port and exit status 1.

#include <chrono>
#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/text.h"
#include "update/datagram_endpoint.h"
#include "update/ip_address.h"
#include "update/poll_state.h"

namespace braidor::cli {
namespace {

struct PollArguments {
    std::string ip;
    long port = update::kConverterCommandPort;
    long local_port = -1;  // not given: the settings' port (5000 by default)
    long wait_ms = update::kReplyWaitMs;
    std::vector<std::string> command;
};

bool port_number(const std::string& text, long& port, long low) {
    const auto number = parse_decimal(text);
    if (!number || *number < low || *number > 65535) return false;
    port = static_cast<long>(*number);
    return true;
}

bool parse(const std::vector<std::string>& args, PollArguments& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool has_value = i + 1 < args.size();
        if (word == "--ip" && has_value) parsed.ip = args[++i];
        else if (word == "--port" && has_value) { if (!port_number(args[++i], parsed.port, 1)) return false; }
        else if (word == "--local-port" && has_value) { if (!port_number(args[++i], parsed.local_port, 0)) return false; }
        else if (word == "--wait-ms" && has_value) { if (!port_number(args[++i], parsed.wait_ms, 1)) return false; }
        else if (word.starts_with("--")) return false;
        else parsed.command.push_back(word);
    }
    return !parsed.ip.empty() && !parsed.command.empty();
}

// The polls of "3,9,12" (1 ... 1024), or nothing when a number is not one.
std::optional<std::array<bool, update::kPollRows>> poll_list(const std::string& text) {
    std::array<bool, update::kPollRows> disabled{};
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto n = parse_decimal(trim_view(item));
        if (!n || *n < 1 || *n > update::kPollRows) return std::nullopt;
        disabled[*n - 1] = true;
    }
    return disabled;
}

class PollSession {
public:
    PollSession(CliContext& ctx, update::DatagramEndpoint& endpoint, update::Ipv4Octets converter,
                const PollArguments& args)
        : ctx_(ctx), endpoint_(endpoint), converter_(converter), args_(args) {
        state_.set_converter(converter, static_cast<std::uint16_t>(args.port));
    }

    // Sends one command and waits for its reply; a write, which the
    // converter does not answer, is followed by the read that confirms it.
    bool run(const update::Datagram& datagram, update::PollCommand command) {
        if (!send(datagram, command)) return false;
        const update::PollCommand read = update::confirming_read(command);
        if (read != update::PollCommand::None && !send(update::read_command(read), read)) return false;
        if (!await_reply()) return false;
        if (read != update::PollCommand::None) ctx_.out << "sent\n";
        return true;
    }

    const update::PollState& state() const { return state_; }

private:
    bool send(const update::Datagram& datagram, update::PollCommand command) {
        const Status sent = endpoint_.send_to(converter_, static_cast<std::uint16_t>(args_.port), datagram);
        if (!sent) {
            ctx_.err << sent.message() << "\n";
            return false;
        }
        state_.sent(command);
        return true;
    }

    bool await_reply() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(args_.wait_ms);
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
            const auto got = endpoint_.receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
            if (got && state_.take_reply(got->from, got->from_port, got->bytes) != update::ReplyEffect::Ignored)
                return true;
        }
        ctx_.err << state_.missing_reply_message(args_.ip, static_cast<std::uint16_t>(args_.port),
                                                 static_cast<int>(args_.wait_ms))
                 << "\n";
        return false;
    }

    CliContext& ctx_;
    update::DatagramEndpoint& endpoint_;
    update::Ipv4Octets converter_;
    const PollArguments& args_;
    update::PollState state_;
};

int run_poll_state(CliContext& ctx) {
    PollArguments args;
    if (!parse(ctx.args, args)) return usage_error(ctx, "poll-state");
    const auto converter = update::parse_ipv4(args.ip);
    if (!converter) {
        ctx.err << "\"" << args.ip << "\" is not an IP address (four numbers from 0 to 255 joined with \".\")\n";
        return kExitRefused;
    }
    const app::Session session = start_session(ctx);
    if (args.local_port < 0) args.local_port = session.settings().poll_local_port;
    const app::UiTextTable& t = session.texts();
    const std::string& verb = args.command[0];
    const std::string value = args.command.size() > 1 ? args.command[1] : std::string();
    const bool one_word = args.command.size() == 1;

    // Everything that can be refused is checked before the socket is opened.
    std::optional<update::Datagram> datagram;
    update::PollCommand command = update::PollCommand::None;
    if (verb == "read" && one_word) {
        datagram = update::read_status_command(), command = update::PollCommand::ReadStatus;
    } else if (verb == "errors" && one_word) {
        datagram = update::read_errors_command(), command = update::PollCommand::ReadErrors;
    } else if (verb == "transparent" && one_word) {
        datagram = update::read_transparent_command(), command = update::PollCommand::ReadTransparent;
    } else if ((verb == "transparent-enable" || verb == "transparent-disable") && one_word) {
        datagram = update::write_transparent_command(verb == "transparent-enable");
        command = update::PollCommand::WriteTransparent;
    } else if (verb == "write" && args.command.size() <= 2) {
        const auto disabled = poll_list(value);
        if (!disabled) {
            ctx.err << "\"" << value << "\" is not a list of poll numbers from 1 to 1024 joined with \",\"\n";
            return kExitRefused;
        }
        datagram = update::write_status_command(*disabled), command = update::PollCommand::WriteStatus;
    } else if ((verb == "enable" || verb == "disable") && args.command.size() == 2) {
        const auto built = update::single_poll_command(value, verb == "disable", app::caption_text(t[854]));
        if (!built) {
            ctx.err << built.failure().message << "\n";
            return kExitRefused;
        }
        datagram = *built, command = update::PollCommand::SinglePoll;
    } else if ((verb == "enable-slave" || verb == "disable-slave") && args.command.size() == 2) {
        const auto built = update::slave_polls_command(value, verb == "disable-slave", app::caption_text(t[853]));
        if (!built) {
            ctx.err << built.failure().message << "\n";
            return kExitRefused;
        }
        datagram = *built, command = update::PollCommand::SlavePolls;
    } else {
        return usage_error(ctx, "poll-state");
    }

    auto endpoint = update::open_udp_endpoint(static_cast<std::uint16_t>(args.local_port));
    if (!endpoint) {
        ctx.err << endpoint.failure().message << "\n";
        return kExitRefused;
    }
    PollSession session_io(ctx, **endpoint, *converter, args);
    if (!session_io.run(*datagram, command)) return kExitRefused;
    const update::PollState& state = session_io.state();
    if (command == update::PollCommand::ReadStatus) {
        int disabled = 0, known = 0;
        for (int row = 0; row < update::kPollRows; ++row) {
            if (state.read_status()[row] == update::PollFlag::Unknown) continue;
            ++known;
            if (state.read_status()[row] == update::PollFlag::Disable) {
                ++disabled;
                ctx.out << row + 1 << " Disable\n";
            }
        }
        ctx.out << "polls disabled: " << disabled << " of " << known << "\n";
    } else if (command == update::PollCommand::ReadErrors) {
        int with_errors = 0;
        for (int row = 0; row < update::kPollRows; ++row) {
            const auto& count = state.errors()[row];
            if (count && *count != 0) {
                ++with_errors;
                ctx.out << row + 1 << " " << *count << "\n";
            }
        }
        ctx.out << "polls with errors: " << with_errors << "\n";
    } else if (command == update::PollCommand::ReadTransparent) {
        ctx.out << app::caption_text(t[*state.transparent_enabled() ? 852 : 851]) << "\n";
    }
    return kExitOk;
}

const CommandRegistration registration(
    {"poll-state",
     "--ip A.B.C.D [--port N] [--local-port N] [--wait-ms N] read|errors|write [N,N...]|transparent|"
     "transparent-enable|transparent-disable|enable N|disable N|enable-slave ID|disable-slave ID",
     "query or change the poll state of a running Modbus-master converter over UDP", run_poll_state});

}  // namespace
}  // namespace braidor::cli
