#pragma once
// Builds valid long frames around data records for the decoder tests.

#include <cstdint>
#include <vector>

namespace braidor::mbus::test {

using ByteList = std::vector<std::uint8_t>;

// A frame 68h L L 68h with the given user data, checksum and stop byte.
inline ByteList long_frame(const ByteList& user_data) {
    ByteList frame{0x68, static_cast<std::uint8_t>(user_data.size()), static_cast<std::uint8_t>(user_data.size()),
                   0x68};
    std::uint8_t sum = 0;
    for (std::uint8_t byte : user_data) {
        frame.push_back(byte);
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    frame.push_back(sum);
    frame.push_back(0x16);
    return frame;
}

// An RSP_UD from primary address 5, identification number 12345678,
// manufacturer 2C2Dh, version 1, medium 07h (water), status 0, carrying
// the given data records.
inline ByteList telegram(const ByteList& records, std::uint8_t ci = 0x72) {
    ByteList user_data{0x08, 0x05, ci, 0x78, 0x56, 0x34, 0x12, 0x2D, 0x2C, 0x01, 0x07, 0x55, 0x00, 0x00, 0x00};
    user_data.insert(user_data.end(), records.begin(), records.end());
    return long_frame(user_data);
}

}  // namespace braidor::mbus::test
