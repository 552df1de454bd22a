/*
 * Builds a meter entry and its data records from one long frame. decode_telegram checks the frame
 * and its CI byte first. Only then does it create the entry from the fixed header, and only when
 * the caller passes none. It then hands the bytes between the header and the checksum to
 * read_records, which appends to List_Var.
 */
#include "mbus/decoder.h"

#include <charconv>
#include <iterator>

#include "mbus/frame.h"
#include "mbus/names.h"

namespace braidor::mbus {
namespace {

std::uint32_t little_endian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // The first byte is least significant: {78h, 56h, 34h, 12h} gives 12345678h.
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

TSlave_MBus meter_from_header(std::span<const std::uint8_t> frame) {
    TSlave_MBus meter;
    meter.Primary_Addresss = frame[kOffsetAddress];
    meter.Secondary_Addresss = secondary_address_text(little_endian(frame.subspan(kOffsetIdentification, 4)));
    meter.Manufacture = static_cast<std::uint16_t>(little_endian(frame.subspan(kOffsetManufacturer, 2)));
    meter.descManufacture = manufacturer_letters(meter.Manufacture);
    meter.Version = frame[kOffsetVersion];
    meter.Medium = frame[kOffsetMedium];
    meter.descmedium = std::string(medium_text(meter.Medium));
    meter.Status = frame[kOffsetStatus];
    return meter;
}

Failure unsupported_ci(std::uint8_t ci) {
    const std::string code = dollar_hex(ci).substr(1) + "h";
    if (ci == kCiApplicationError)
        return {-1, "The meter answered with an application error report (CI " + code + "), not with data."};
    return {-1, "CI " + code + " is not a variable data response (CI 72h); the telegram is not decoded."};
}

}  // namespace

std::string secondary_address_text(std::uint32_t identification) {
    // text[0] is '0' and to_chars writes lower-case digits after it. A 32-bit value has at most
    // eight digits, exactly the room left.
    char text[9] = {'0'};
    char* const digits = text + 1;  // after a leading zero, used for a single digit
    char* const end = std::to_chars(digits, std::end(text), identification, 16).ptr;
    for (char* c = digits; c != end; ++c)
        if (*c >= 'a') *c = static_cast<char>(*c - 'a' + 'A');
    // A single digit starts at text[0], so 5 gives "05" and 0 gives "00"; 12345678h stays
    // "12345678".
    char* const begin = end - digits < 2 ? text : digits;
    return std::string(begin, end);
}

Result<TelegramDecoded> decode_telegram(std::span<const std::uint8_t> frame, std::optional<TSlave_MBus>& meter,
                                        const DecodeOptions& options) {
    if (const Status check = check_long_frame(frame); !check) return check.failure();
    if (frame[kOffsetCi] != kCiVariableData) return unsupported_ci(frame[kOffsetCi]);

    // Created only after both checks have passed, so a refused frame leaves `meter` as it was; an
    // existing entry keeps its header.
    if (!meter) meter = meter_from_header(frame);
    std::vector<TVariable_MBus>& records = meter->List_Var;
    // Counted first, so records_added covers only this telegram's records.
    const std::size_t before = records.size();
    // The data records run from the first DIF to the byte before the checksum.
    const auto data = frame.subspan(kOffsetRecords, frame.size() - 2 - kOffsetRecords);
    // check_long_frame has required more than 21 bytes, so the span holds at least one byte.
    RecordListEnd end = read_records(data, records, options, kOffsetRecords);

    TelegramDecoded decoded;
    decoded.last_telegram = !end.more_follows;
    decoded.records_added = records.size() - before;
    decoded.manufacturer_data = end.manufacturer_data;
    decoded.manufacturer_bytes = std::move(end.manufacturer_bytes);
    decoded.incomplete = std::move(end.stopped);
    return decoded;
}

}  // namespace braidor::mbus
