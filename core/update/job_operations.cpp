/*
 * Holds the constant operation tables that the job file builder walks. Each OperationKind names
 * its box, the product codes it applies to, where its file comes from, and per-code values chosen
 * through CodeValue lists. choose picks the first option whose code list is empty or holds the
 * code, so a list that ends in kAll works as an ordered lookup with a default. contains answers
 * plain list membership.
 */
#include "update/job_operations.h"

#include <algorithm>

namespace braidor::update {
namespace {

using enum Box;
using enum FileFolder;
using enum GoToApp;

// Product code lists.
constexpr std::span<const int> kAll{};
// kAll above is an empty list: choose treats it as matching every code, while contains finds no
// code in it.
constexpr int kK64[] = {0, 4, 6, 8, 9, 11, 12, 13, 17, 18, 35, 1018, 2004};
constexpr int kOnly35[] = {35};
constexpr int kFixedMap[] = {16, 17, 18, 19, 1018};
constexpr int kBank1Main[] = {0, 6, 8, 11, 15, 27, 28, 32, 33, 34};
constexpr int kLowConfiguration[] = {18, 19, 30, 1018};
constexpr int k9[] = {9};
constexpr int k17[] = {17};
constexpr int k8[] = {8};
constexpr int k21[] = {21};
constexpr int k29[] = {29};
constexpr int k31[] = {31};
constexpr int kBank3K64[] = {0, 6, 8, 11};
constexpr int kK64GoesToApp[] = {9, 12, 13};
constexpr int kSecondBank[] = {4, 17, 18, 35, 1018, 2004};
constexpr int kTableBank[] = {0, 6, 8, 11, 15, 27, 28, 32, 33, 34};
// kTableBankHigh and kTableBankMiddle are subsets of kTableBank, used only to pick its start
// addresses.
constexpr int kTableBankHigh[] = {6, 11, 28, 32};
constexpr int kTableBankMiddle[] = {8, 33};
constexpr int kK64TableBank[] = {0, 6, 8, 11};

// Values that every product code shares.
constexpr CodeValue kSuffixNone[] = {{kAll, ""}};
constexpr CodeValue kSuffixK64[] = {{kAll, "_K64"}};
constexpr CodeValue kSuffixB244[] = {{kAll, "_B244"}};
constexpr CodeValue kSuffixStm32[] = {{kAll, "_STM32"}};
constexpr CodeValue kAt8000[] = {{kAll, "0x8000"}};
constexpr CodeValue kAt07000[] = {{kAll, "0x07000"}};
constexpr CodeValue kAt80000[] = {{kAll, "0x80000"}};
constexpr CodeValue kOne[] = {{kAll, "1"}};
constexpr CodeValue kZero[] = {{kAll, "0"}};
constexpr CodeValue kBank[] = {{kAll, "bank.bin"}};
constexpr CodeValue kBank1[] = {{kAll, "bank1.bin"}};
constexpr CodeValue kBank2[] = {{kAll, "bank2.bin"}};
constexpr CodeValue kBank3[] = {{kAll, "bank3.bin"}};

constexpr std::string_view kConfigurationCss = "0x50100";
constexpr std::string_view kCommand0B = "0x0B";
constexpr std::string_view kCommand02 = "0x02";
constexpr std::string_view kWidAddress = "0x78300";
constexpr std::string_view kWidOn = "0x00, 0x00, 0x00, 0x01";

// The common builder.
constexpr CodeValue kMainBank[] = {{kBank1Main, "bank1.bin"}, {kAll, "bank.bin"}};
// Code 18 gives 0x62000; code 9, which is in no list, gives 0x68000.
constexpr CodeValue kMainBankAt[] = {{kLowConfiguration, "0x62000"}, {kAll, "0x68000"}};
constexpr CodeValue kMainBankGoes[] = {{kBank1Main, "0"}, {kAll, "1"}};
// Code 9 gives bank_K64.bin, 17 gives bank1_K64.bin, 0, 6, 8 and 11 give bank3.bin, and another
// K64 code such as 4 gives bank1.bin; kAll must stay last, or it would hide the lists after it.
constexpr CodeValue kK64Bank[] = {
    {k9, "bank_K64.bin"}, {k17, "bank1_K64.bin"}, {kBank3K64, "bank3.bin"}, {kAll, "bank1.bin"}};
constexpr CodeValue kK64BankGoes[] = {{kK64GoesToApp, "1"}, {kAll, "0"}};
constexpr CodeValue kSecondBankFile[] = {{k17, "bank2_K64.bin"}, {kAll, "bank2.bin"}};
// Code 6 gives 0x58000, 8 gives 0x56000, and 0 falls through to 0x50000.
constexpr CodeValue kTableBankAt[] = {
    {kTableBankHigh, "0x58000"}, {kTableBankMiddle, "0x56000"}, {kAll, "0x50000"}};
// Only code 8 takes bank4.bin; 0, 6 and 11 take bank2.bin.
constexpr CodeValue kK64TableBankFile[] = {{k8, "bank4.bin"}, {kAll, "bank2.bin"}};

// Entries are written in this order, each only if present accepts it for the code and boxes, so
// reordering them reorders the operations in the file.
constexpr OperationKind kCommon[] = {
    {"main firmware", firmware, kAll, kOnly35, master, kSuffixNone, kFixedMap, kAt8000, "0x78100", kCommand0B,
     kWidAddress, kCommand0B, "", before_configuration, {}},
    {"second-processor firmware", firmware, kK64, {}, master, kSuffixK64, {}, kAt8000, "0x7A00", kCommand02,
     kWidAddress, kCommand0B, "", before_configuration, {}},
    {"main configuration", configuration, kAll, kOnly35, bin, kMainBank, {}, kMainBankAt, kConfigurationCss,
     kCommand0B, kWidAddress, kCommand0B, "", by_code, kMainBankGoes},
    {"second-processor configuration", configuration, kK64, {}, bin, kK64Bank, {}, kAt07000, kConfigurationCss,
     kCommand0B, kWidAddress, kCommand0B, "", by_code, kK64BankGoes},
    {"second bank", configuration, kSecondBank, {}, bin, kSecondBankFile, {}, kAt80000, kConfigurationCss,
     kCommand0B, kWidAddress, kCommand0B, "", by_code, kOne},
    {"table bank", configuration, kTableBank, {}, bin, kBank2, {}, kTableBankAt, kConfigurationCss, kCommand0B,
     kWidAddress, kCommand0B, "", by_code, kOne},
    {"second-processor table bank", configuration, kK64TableBank, {}, bin, kK64TableBankFile, {}, kAt80000,
     kConfigurationCss, kCommand0B, kWidAddress, kCommand0B, "", by_code, kOne},
};

// The third processor of product code 12 (its own Operations element).
constexpr CodeValue kStm32FirmwareAt[] = {{kAll, "0x08040000"}};
constexpr CodeValue kStm32BankAt[] = {{kAll, "0x08020800"}};
// These two use the shorter layouts: the firmware entry leaves out the internal-data fields, and
// the configuration entry starts at the file name.
constexpr OperationKind kThirdProcessor[] = {
    {"third-processor firmware", firmware, kAll, {}, master, kSuffixStm32, {}, kStm32FirmwareAt, "0x08020400",
     kCommand02, "", "", "", before_configuration, {}, OperationLayout::no_internal_data},
    {"third-processor configuration", configuration, kAll, {}, bin, kBank1, {}, kStm32BankAt, kConfigurationCss,
     kCommand0B, "0x07810", kCommand02, kWidOn, by_code, kOne, OperationLayout::from_file_name},
};

// The M-Bus builder (product codes 10 and 21).
constexpr CodeValue kAt50000[] = {{kAll, "0x50000"}};
constexpr CodeValue kAt68000[] = {{kAll, "0x68000"}};
constexpr CodeValue kAt50800[] = {{kAll, "0x50800"}};
// Code 21 gives 0 and code 10 gives 1.
constexpr CodeValue kMBusBank2Goes[] = {{k21, "0"}, {kAll, "1"}};
constexpr OperationKind kMBus[] = {
    {"firmware", firmware, kAll, {}, master, kSuffixNone, {}, kAt8000, "0x78100", kCommand0B, "0x78200",
     kCommand0B, "", before_configuration, {}},
    {"second firmware", firmware, kAll, {}, master, kSuffixB244, {}, kAt8000, "0x78100", kCommand0B, kWidAddress,
     kCommand0B, "", before_configuration, {}},
    {"parameter bank", configuration, kAll, {}, bin, kBank, {}, kAt50000, kConfigurationCss, kCommand0B,
     kWidAddress, kCommand0B, "", by_code, kOne},
    {"bank 1", configuration, kAll, {}, bin, kBank1, {}, kAt68000, kConfigurationCss, kCommand0B, kWidAddress,
     kCommand0B, "", by_code, kZero},
    {"bank 2", configuration, kAll, {}, bin, kBank2, {}, kAt50800, kConfigurationCss, kCommand0B, kWidAddress,
     kCommand0B, "", by_code, kMBusBank2Goes},
    {"bank 3", configuration, k21, {}, bin, kBank3, {}, kAt80000, kConfigurationCss, kCommand0B, kWidAddress,
     kCommand0B, "", by_code, kOne},
};

// The builder of product codes 29 and 31.
constexpr CodeValue kEthernetBank[] = {{k31, "bank.bin"}, {kAll, "bank1.bin"}};
// Code 31 takes bank.bin and code 29 bank1.bin; kEthernetBankGoes gives 31 the value 1 and 29 the
// value 0.
constexpr CodeValue kEthernetBankGoes[] = {{k31, "1"}, {kAll, "0"}};
constexpr CodeValue kAt68800[] = {{kAll, "0x68800"}};
constexpr OperationKind kEthernet[] = {
    {"firmware", firmware, kAll, {}, master, kSuffixNone, {}, kAt8000, "0x07A00", kCommand02, "0x07810",
     kCommand02, kWidOn, before_configuration, {}},
    {"configuration", configuration, kAll, {}, bin, kEthernetBank, {}, kAt07000, "0x07A00", kCommand02, "0x07810",
     kCommand02, kWidOn, by_code, kEthernetBankGoes},
    {"second bank", configuration, k29, {}, bin, kBank2, {}, kAt68800, "0x07A00", kCommand02, "0x07810",
     kCommand02, kWidOn, by_code, kOne},
};

}  // namespace

// Each returns a view of a static array, valid for the whole program.
std::span<const OperationKind> common_operations() { return kCommon; }
std::span<const OperationKind> mbus_operations() { return kMBus; }
std::span<const OperationKind> ethernet_operations() { return kEthernet; }
std::span<const OperationKind> third_processor_operations() { return kThirdProcessor; }

// Linear search; an empty list holds no code.
bool contains(std::span<const int> codes, int product_code) {
    return std::find(codes.begin(), codes.end(), product_code) != codes.end();
}

// Options are tried in order and the first match wins; when none matches, for example a list
// without kAll and a code not in it, the result is an empty view.
std::string_view choose(CodeChoice choice, int product_code) {
    for (const CodeValue& option : choice)
        if (option.codes.empty() || contains(option.codes, product_code)) return option.value;
    return {};
}

}  // namespace braidor::update
