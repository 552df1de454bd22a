// braidor-poll-simulator [--address A.B.C.D] [--port N] [--table ModbusM_SetAccess.xml]
// Stands in for a PROFINET / Modbus master converter: listens on the UDP
// address and port (default 127.0.0.1:5000) and answers the poll-state
// commands B0 ... B6 to the sender. With --table, B5 switches the polls of
// the rows whose Slave ID it names. Prints "listening on A.B.C.D:N" when ready.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "poll_converter.h"
#include "update/datagram_endpoint.h"
#include "update/ip_address.h"
#include "update/poll_rows.h"

int main(int argc, char** argv) {
    std::string address = "127.0.0.1";
    int port = braidor::update::kConverterCommandPort;
    std::string table;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: braidor-poll-simulator [--address A.B.C.D] [--port N] [--table FILE]\n");
            return 2;
        }
        const std::string value = argv[++i];
        if (key == "--address") address = value;
        else if (key == "--port") port = std::atoi(value.c_str());
        else if (key == "--table") table = value;
    }
    const auto octets = braidor::update::parse_ipv4(address);
    if (!octets || port < 0 || port > 65535) {
        std::fprintf(stderr, "not an address and port: %s:%d\n", address.c_str(), port);
        return 2;
    }
    auto endpoint = braidor::update::open_udp_endpoint(static_cast<std::uint16_t>(port), *octets);
    if (!endpoint) {
        std::fprintf(stderr, "%s\n", endpoint.failure().message.c_str());
        return 1;
    }
    braidor::sim::PollConverter converter(table.empty() ? std::vector<int>{}
                                                        : braidor::update::poll_row_slave_ids(table, 4));
    std::printf("listening on %s:%u\n", address.c_str(), unsigned((*endpoint)->local_port()));
    std::fflush(stdout);
    for (;;) {
        const auto datagram = (*endpoint)->receive(std::chrono::milliseconds(1000));
        if (!datagram) continue;
        if (const auto reply = converter.answer(datagram->bytes))
            (void)(*endpoint)->send_to(datagram->from, datagram->from_port, *reply);
    }
}
