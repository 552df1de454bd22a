#pragma once
// A meter found on the M-Bus and the data records decoded from its answer
// telegrams. Field names are the ones the scan engine, the Scan & Decode
// window and the scan-result file use. The texts of a record are compact
// texts that read like strings (c_str(), comparison, conversion to
// std::string): they keep short texts inside the record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mbus/compact_text.h"

namespace braidor::mbus {

// How the VIF of a record is read (`casovif`).
inline constexpr int kVifPrimary = 0;
inline constexpr int kVifTableFD = 1;
inline constexpr int kVifTableFB = 2;
inline constexpr int kVifManufacturer = 100;  // 7Fh / FFh
inline constexpr int kVifPlainText = 101;     // 7Ch / FCh

// One data record of a meter.
struct TVariable_MBus {
    bool Enable = true;

    std::uint8_t dif = 0;
    CompactText<3> DIF;    // "$" and two hexadecimal digits
    CompactText<23> DIFE;  // each DIFE as "$", two hexadecimal digits and a blank
    int numdife = 0;
    int function_fild = 0;           // DIF bits 4..5
    std::uint64_t storage_number = 0;
    std::uint32_t tarif = 0;
    std::uint32_t device = 0;        // subunit, shown as "Unit"

    std::uint8_t VIF = 0;
    int vifvalue = -1;  // the VIF for primary codes, the first VIFE for FBh / FDh
    int casovif = kVifPrimary;
    CompactText<23> VIFE;  // each VIFE as "$", two hexadecimal digits and a blank
    int numvife = 0;
    int PrinVIFE = 0;   // the first VIFE
    CompactText<15> VIF_ASCII;  // plain-text unit of a 7Ch / FCh VIF, in reading order

    int nbyte = 0;             // number of data bytes
    CompactText<24> totdati;      // data bytes in hexadecimal, telegram order
    bool Is_BCD = false;
    CompactText<23> DataFieldStr;  // text of the data coding
    CompactText<31> FunctionFieldStr;

    int type_data = -1;        // "Type of Data" index, -1 when none
    int Type_Data_Vife = 0;    // "VIFE" index, 0 when none
    CompactText<95> Desc_Type_Data;  // the longest texts of extensions fit
    CompactText<31> ValueStr;
    // The scaled value that ValueStr shows, when the record has a number.
    std::optional<double> numeric_value;

    std::string datagiorno;  // date of decoding, as the caller formats it
    std::string tempo;       // time of decoding, as the caller formats it
};

// One meter: its identification from the telegram header and its records.
struct TSlave_MBus {
    int Primary_Addresss = 0;
    std::string Secondary_Addresss;  // identification number as hexadecimal text
    std::uint16_t Manufacture = 0;
    std::string descManufacture;     // three letters
    int Version = 0;
    int Medium = 0;
    std::string descmedium;
    int Status = 0;
    std::vector<TVariable_MBus> List_Var;
};

}  // namespace braidor::mbus
