#pragma once
// The parameter records behind the parameter blocks, their reset values and
// field access by name (record_layout.h).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "compiler/byte_buffer.h"
#include "compiler/record_layout.h"

namespace braidor::compiler {

class ParameterRecords {
public:
    // Every record at its reset values for product_code.
    explicit ParameterRecords(int product_code = 0) { reset(product_code); }
    void reset(int product_code);

    const ByteBuffer& record(RecordId id) const { return records_[index(id)]; }

    void set(Field field, std::uint64_t value);  // low bytes of value
    std::uint64_t get(Field field) const;        // fields of width 1, 2 or 4
    void set_bit(Field field, int bit, bool on);
    bool bit(Field field, int bit) const;
    void set_text(Field field, std::string_view utf8_text);
    void set_bytes(Field field, std::span<const std::uint8_t> bytes);  // zero-filled to the width
    void set_address(const AddressFields& side, const Ipv4& ip, const Ipv4& mask, const Ipv4& gateway);
    Ipv4 address(Field field) const;

private:
    static std::size_t index(RecordId id) { return static_cast<std::size_t>(id); }
    ByteBuffer& buffer(RecordId id) { return records_[index(id)]; }
    std::array<ByteBuffer, kRecordCount> records_;
};

}  // namespace braidor::compiler
