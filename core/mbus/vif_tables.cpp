/*
 * Holds the VIF decoding tables as constexpr rows: the primary VIF table, the tables reached
 * through the first VIFE after FDh or FBh, and the combinable VIFEs. Each row covers a range of
 * codes with one description or one text per code, an index, a scale and a role. row_index turns
 * each table into a per-code array of row numbers at compile time. Static asserts check that rows
 * are ordered, do not overlap and have as many texts as codes, and that every primary entry has a
 * row. time_point_text and phase_text search two small lists.
 */
#include "mbus/vif_tables.h"

#include <algorithm>
#include <utility>

namespace braidor::mbus {
namespace {

using Texts = std::string_view;

// Row builders: one text for the range, or one text per code with the same
// index for the range (listed) or an index that grows by one per code
// (numbered).
constexpr CodeRow text(std::uint8_t first, std::uint8_t last, std::string_view description, int index,
                       Scale scale = {}, CodeRole role = CodeRole::Plain) {
    // The texts are left empty, so every code in the range shares one description, index, scale
    // and role.
    return CodeRow{first, last, description, {}, index, false, scale, role};
}
constexpr CodeRow listed(std::uint8_t first, std::uint8_t last, std::span<const std::string_view> texts,
                         int index, Scale scale = {}, CodeRole role = CodeRole::Plain) {
    // The texts must number last - first + 1, which well_formed checks; all codes of the range
    // share the index and the scale.
    return CodeRow{first, last, {}, texts, index, false, scale, role};
}
constexpr CodeRow numbered(std::uint8_t first, std::uint8_t last, std::span<const std::string_view> texts,
                           int first_index) {
    // Numbered rows carry no scale and the plain role. kFdIdentity, for instance, spreads FD VIFEs
    // 08h..18h over indices 3..19.
    return CodeRow{first, last, {}, texts, first_index, true, {}, CodeRole::Plain};
}

// ---- Primary VIF table (VIF with bit 7 cleared); index = Type of Data ----

constexpr Texts kOnTime[] = {"On Time Seconds", "On Time Minutes", "On Time Hours", "On Time Days"};
constexpr Texts kOperatingTime[] = {"Operating Time Seconds", "Operating Time Minutes",
                                    "Operating Time Hours", "Operating Time Days"};
constexpr Texts kAveraging[] = {"Averaging Duration Seconds", "Averaging Duration Minutes",
                                "Averaging Duration Hours", "Averaging Duration Days"};
constexpr Texts kActuality[] = {"Actuality Duration Seconds", "Actuality Duration Minutes",
                                "Actuality Duration Hours", "Actuality Duration Days"};

// Rows 7Bh and 7Dh both take index 19 and differ only in role, TableFB or TableFD. 6Ch..6Dh has an
// empty description with the TimePoint role, and 7Ch carries the PlainText role beside its text.
// 6Fh, 7Eh and 7Fh have kNoIndex. The indices follow code order except at 6Ch..6Fh and 78h..7Dh.
constexpr CodeRow kPrimary[] = {
    text(0x00, 0x07, "Energy Wh", 0, exp10(7, -3)),
    text(0x08, 0x0F, "Energy J", 1, exp10(7, 0)),
    text(0x10, 0x17, "Volume m3", 2, exp10(7, -6)),
    text(0x18, 0x1F, "Mass kg", 3, exp10(7, -3)),
    listed(0x20, 0x23, kOnTime, 4),
    listed(0x24, 0x27, kOperatingTime, 5),
    text(0x28, 0x2F, "Power W", 6, exp10(7, -3)),
    text(0x30, 0x37, "Power J/h", 7, exp10(7, 0)),
    text(0x38, 0x3F, "Volume Flow m3/h", 8, exp10(7, -6)),
    text(0x40, 0x47, "Volume Flow ext. m3/min", 9, exp10(7, -7)),
    text(0x48, 0x4F, "Volume Flow ext. m3/s", 10, exp10(7, -9)),
    text(0x50, 0x57, "Mass Flow kg/h", 11, exp10(7, -3)),
    text(0x58, 0x5B, "Flow Temperature \u00B0C", 12, exp10(3, -3)),
    text(0x5C, 0x5F, "Return Temperature \u00B0C", 13, exp10(3, -3)),
    text(0x60, 0x63, "Temperature Difference K", 14, exp10(3, -3)),
    text(0x64, 0x67, "External Temperature \u00B0C", 15, exp10(3, -3)),
    text(0x68, 0x6B, "Pressure bar", 16, exp10(3, -3)),
    text(0x6C, 0x6D, "", 20, {}, CodeRole::TimePoint),
    text(0x6E, 0x6E, "Units for H.C.A.", 22),
    text(0x6F, 0x6F, "", kNoIndex),
    listed(0x70, 0x73, kAveraging, 17),
    listed(0x74, 0x77, kActuality, 18),
    text(0x78, 0x78, "Fabrication No", 23),
    text(0x79, 0x79, "Identification", 24),
    text(0x7A, 0x7A, "Bus Address", 25),
    text(0x7B, 0x7B, "", 19, {}, CodeRole::TableFB),
    text(0x7C, 0x7C, "Vif in following String", 21, {}, CodeRole::PlainText),
    text(0x7D, 0x7D, "", 19, {}, CodeRole::TableFD),
    text(0x7E, 0x7E, "Any VIF", kNoIndex),
    text(0x7F, 0x7F, "Manufacturer Specific", kNoIndex),
};

// Keyed by the data codings that date_time_chars formats (2 type G, 4 type F, 3 type J, 6 type I)
// and searched in this order.
constexpr std::pair<int, std::string_view> kTimePoints[] = {
    {2, "Time Point Date (Type G)"},
    {4, "Time Point Date and Time (Type F)"},
    {3, "Time Point Extended Time Point (Type J)"},
    {6, "Time Point Extended Date and Time Point (Type I)"},
};

// ---- FD table (first VIFE after VIF FDh); index = VIFE index ----

constexpr Texts kFdIdentity[] = {
    "Unique message Identification", "Device Type", "Manufacturer", "Parameter Set Identification",
    "Model Version", "Hardware Version Number", "Metrology (Firmware) Version Number",
    "Other Software Version Number", "Customer LOcation", "Customer", "Access Code User",
    "Access Code Operator", "Access Code System Operator", "Access Code Developer", "Password",
    "Error Flag (Binary)", "Error Mask"};
constexpr Texts kFdInterface[] = {"Digital Output (Binary)", "Digital Input (Binary)",
                                  "Baudrate [Baud]", "Responce Delay Time [Bit-Times]", "Retry"};
constexpr Texts kFdStorage[] = {"First Storage Number for Cyclic Storage",
                                "Last Storage Number for Cyclic Storage", "Size of Storage Block"};
constexpr Texts kFdStorageInterval[] = {"Storage Interval Second(s)", "Storage Interval Minute(s)",
                                        "Storage Interval Hour(s)", "Storage Interval Day(s)"};
constexpr Texts kFdStorageIntervalLong[] = {"Storage Interval Month(s)", "Storage Interval Year(s)"};
// Listed at 2Ch..2Fh, so all four texts share index 31.
constexpr Texts kFdSinceReadout[] = {
    "Duration Since Last Readout Second(s)", "Duration Since Last Readout Minute(s)",
    "Duration Since Last Readout Hour(s)", "Duration Since Last Readout Day(s)"};
constexpr Texts kFdTariffDuration[] = {"Duration of Tariff Minute(s)", "Duration of Tariff Hour(s)",
                                       "Duration of Tariff Day(s)"};
constexpr Texts kFdTariffPeriod[] = {"Period of Tariff Second(s)", "Period of Tariff Minute(s)",
                                     "Period of Tariff Hour(s)", "Period of Tariff Day(s)"};
constexpr Texts kFdTariffPeriodLong[] = {"Period of Tariff Month(s)", "Period of Tariff Year(s)"};
// Listed at 3Ch..3Fh under index 131, out of code order with its neighbours.
constexpr Texts kFdNominalPeriod[] = {
    "Period of Nominal Data Transmissions Second(s)", "Period of Nominal Data Transmissions Minute(s)",
    "Period of Nominal Data Transmissions Hour(s)", "Period of Nominal Data Transmissions Day(s)"};
// Numbered at 60h..67h, giving indices 40..47.
constexpr Texts kFdCounters[] = {"Reset Counter", "Cumulation Counter", "Control Signal",
                                 "Day of Week", "Week Number", "Time Point of Day Change",
                                 "State of Parameter Activation", "Special Supplier Information"};
constexpr Texts kFdSinceCumulation[] = {
    "Duration Since Last Cumulation Hour(s)", "Duration Since Last Cumulation Day(s)",
    "Duration Since Last Cumulation Month(s)", "Duration Since Last Cumulation Year(s)"};
// Hours, days, months and years at 6Ch..6Fh share index 49; 70h then takes 50 with the Date role.
constexpr Texts kFdBatteryTime[] = {"Operating Time Battery Hour(s)", "Operating Time Battery Day(s)",
                                    "Operating Time Battery Month(s)", "Operating Time Battery Year(s)"};
// Numbered at 71h..75h, giving indices 132..136.
constexpr Texts kFdRadio[] = {"RF Level Units: dBm",
                              "Daylight Savings (Beginning, Ending, Deviation) Data Type K",
                              "Listening Window Management Data Type L",
                              "Remaining Battery Life Time (Days)",
                              "Number Times the Meter Was Stopped"};

// No row covers 23h or 76h..7Fh. Indices do not follow code order: the identity codes take 3..19,
// while 19h, 1Fh, 2Ah, 2Bh and 3Bh use 126..130. Listed ranges keep one index for all their texts,
// so 28h..29h continue at 29 and 30 after 24h..27h at 28, and 38h..39h take 35 and 36 after
// 34h..37h at 34. The Date role marks 30h and 70h.
constexpr CodeRow kFd[] = {
    text(0x00, 0x03, "Credit of (currency units)", 1, exp10(3, -3)),
    text(0x04, 0x07, "Debit of (currency units)", 2, exp10(3, -3)),
    numbered(0x08, 0x18, kFdIdentity, 3),
    text(0x19, 0x19, "Security Key", 126),
    numbered(0x1A, 0x1E, kFdInterface, 20),
    text(0x1F, 0x1F, "Remote Control (Device Specific e.g. Gas Value)", 127),
    numbered(0x20, 0x22, kFdStorage, 25),
    listed(0x24, 0x27, kFdStorageInterval, 28),
    numbered(0x28, 0x29, kFdStorageIntervalLong, 29),
    text(0x2A, 0x2A, "Operator Specific Data", 128),
    text(0x2B, 0x2B, "Time Point Second (0 to 59)", 129),
    listed(0x2C, 0x2F, kFdSinceReadout, 31),
    text(0x30, 0x30, "Start (Date/Time) of Tariff", 32, {}, CodeRole::Date),
    listed(0x31, 0x33, kFdTariffDuration, 33),
    listed(0x34, 0x37, kFdTariffPeriod, 34),
    numbered(0x38, 0x39, kFdTariffPeriodLong, 35),
    text(0x3A, 0x3A, "Dimensionless / No VIF", 37),
    text(0x3B, 0x3B, "Data Container for Wireless M-Bus Protocol", 130),
    listed(0x3C, 0x3F, kFdNominalPeriod, 131),
    text(0x40, 0x4F, "Electric Units Volts", 38, exp10(15, -9)),
    text(0x50, 0x5F, "Electric Units A", 39, exp10(15, -12)),
    numbered(0x60, 0x67, kFdCounters, 40),
    listed(0x68, 0x6B, kFdSinceCumulation, 48),
    listed(0x6C, 0x6F, kFdBatteryTime, 49),
    text(0x70, 0x70, "Date and Time of Battery Change", 50, {}, CodeRole::Date),
    numbered(0x71, 0x75, kFdRadio, 132),
};

// ---- FB table (first VIFE after VIF FBh); index = VIFE index ----

constexpr Texts kFbVolumes[] = {"Volume 0,1 Feet 3",
                                "Volume 0,1 American Gallon",
                                "Volume 1 American Gallon",
                                "Volume Flow 0,001 American Gallon/min",
                                "Volume Flow 1 American Gallon/min",
                                "Volume Flow 1 American Gallon/h"};
// Numbered at 2Ah..2Bh, giving indices 143 and 144.
constexpr Texts kFbPhase[] = {"Phase U-U (Volt. to Volt.)", "Phase U-I (Volt. to Current)"};

// The FB rows leave gaps where no row applies, for example 06h..07h, 0Ah..0Bh and 38h..57h. The
// volume rows at 21h..26h take indices 55..60, and Power MW continues at 61. The rows at 02h..05h,
// 0Ch..0Fh, 14h..17h, 1Ah..1Bh, 20h, 2Ah..2Ch and 34h..37h use indices 137 to 146. The Fahrenheit
// rows at 58h..67h sit at the same codes as the Celsius rows of the primary table.
constexpr CodeRow kFb[] = {
    text(0x00, 0x01, "Energy MWh", 51, exp10(1, -1)),
    text(0x02, 0x03, "Reactive Energy kVARh", 137, exp10(1, 0)),
    text(0x04, 0x05, "Apparent Energy kVAh", 138, exp10(1, 0)),
    text(0x08, 0x09, "Energy GJ", 52, exp10(1, -1)),
    text(0x0C, 0x0F, "Energy MCal", 139, exp10(3, -1)),
    text(0x10, 0x11, "Volume m3", 53, exp10(1, 2)),
    text(0x14, 0x17, "Reactive Power kVAR", 140, exp10(3, -3)),
    text(0x18, 0x19, "Volume t", 54, exp10(1, 2)),
    text(0x1A, 0x1B, "Relative Humidity %", 141, exp10(1, -1)),
    text(0x20, 0x20, "Volume Feet 3", 142),
    numbered(0x21, 0x26, kFbVolumes, 55),
    text(0x28, 0x29, "Power MW", 61, exp10(1, -1)),
    numbered(0x2A, 0x2B, kFbPhase, 143),
    text(0x2C, 0x2F, "Frequency Hz", 145, exp10(3, -3)),
    text(0x30, 0x31, "Power GJ/h", 62, exp10(1, -1)),
    text(0x34, 0x37, "Apparent Power kVA", 146, exp10(3, -3)),
    text(0x58, 0x5B, "Flow Temperature \u00B0F", 63, exp10(3, -3)),
    text(0x5C, 0x5F, "Return Temperature \u00B0F", 64, exp10(3, -3)),
    text(0x60, 0x63, "Temperature Difference \u00B0F", 65, exp10(3, -3)),
    text(0x64, 0x67, "External Temperature \u00B0F", 66, exp10(3, -3)),
    text(0x70, 0x73, "Cold / Warm Temperature Limit \u00B0F", 67, exp10(3, -3)),
    text(0x74, 0x77, "Cold / Warm Temperature Limit \u00B0C", 68, exp10(3, -3)),
    text(0x78, 0x7F, "Cum. Max. of Active Power W", 69, exp10(7, -3)),
};

// ---- Combinable VIFEs; index = VIFE index ----

constexpr Texts kVifeErrors[] = {" - None",
                                 " - Too Many DIFEs",
                                 " - Storage Number not Implemented",
                                 " - Unit Number not Implemented",
                                 " - Tariff Number not Implemented",
                                 " - Function not Implemented",
                                 " - Data Class not Implemented",
                                 " - Data Size not Implemented"};
// Numbered at 0Bh..0Fh, giving indices 116..120; no row covers 08h..0Ah.
constexpr Texts kVifeVifErrors[] = {" - Too Many VIFEs", " - Illegal VIF-Group", " - Illegal VIF-Exponent",
                                    " - VIF / DIF Mismatch", " - Unimplemented Action"};
// Numbered at 15h..18h, giving indices 121..124; 10h..14h and 19h..1Bh have no row.
constexpr Texts kVifeDataErrors[] = {" - No Data Available (Undefined Value)", " - Data Overflow",
                                     " - Data Underflow", " - Data Error"};
// Eight texts at 20h..27h, numbered 70..77.
constexpr Texts kVifePer[] = {" - Per Second", " - Per Minute", " - Per Hour",  " - Per Day",
                              " - Per Week",   " - Per Month",  " - Per Year",
                              " - Per Revolution / Measurement"};
// Listed, so 28h and 29h share index 78; the output pair at 2Ah..2Bh shares 79.
constexpr Texts kVifeInputPulse[] = {" - Increment per Input Pulse on Input Channel 0",
                                     " - Increment per Input Pulse on Input Channel 1"};
constexpr Texts kVifeOutputPulse[] = {" - Increment per Output Pulse on Output Channel 0",
                                      " - Increment per Output Pulse on Output Channel 1"};
// Seventeen texts, one for each code from 2Ch to 3Ch, numbered 80..96; well_formed rejects the
// table if the count differs.
constexpr Texts kVifeUnits[] = {
    " - Per Liter", " - Per m3", " - Per kg", " - Per K (Kelvin)", " - Per kWh", " - Per GJ", " - Per kW",
    " - Per (K*l)(Kelvin * Litre)", " - Per V (Volt)", " - Per (A) (Ampere)", " - Multiplied by s",
    " - Multiplied by s / V", " - Multiplied by s / A", " - Start Date (/Time) of",
    " - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted Unit",
    " - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
    " - Accumulation of abs Value Only if Negative Contributions (Backward Flow)"};
constexpr Texts kVifeAlternate[] = {
    " - Reserved for Alternate non-metric Unit System (according to Annex C)",
    " - Value at Base Conditions"};
// The lower and upper limit rows share indices: 40h and 48h both take 97, 41h and 49h take 98, and
// the four date pairs take 99, all with the Date role.
constexpr Texts kVifeLowerDates[] = {" - Date(/Time) of Begin of First Lower Limit Exceed",
                                     " - Date(/Time) of End of First Lower Limit Exceed"};
constexpr Texts kVifeLowerLastDates[] = {" - Date(/Time) of Begin of Last Lower Limit Exceed",
                                         " - Date(/Time) of End of Last Lower Limit Exceed"};
constexpr Texts kVifeUpperDates[] = {" - Date(/Time) of Begin of First Upper Limit Exceed",
                                     " - Date(/Time) of End of First Upper Limit Exceed"};
constexpr Texts kVifeUpperLastDates[] = {" - Date(/Time) of Begin of Last Upper Limit Exceed",
                                         " - Date(/Time) of End of Last Upper Limit Exceed"};
// Sixteen texts for 50h..5Fh under the single index 100.
constexpr Texts kVifeLimitDurations[] = {
    " - Duration 00 of First Lower Limit Exceed", " - Duration 01 of First Lower Limit Exceed",
    " - Duration 02 of First Lower Limit Exceed", " - Duration 03 of First Lower Limit Exceed",
    " - Duration 00 of Last Lower Limit Exceed",  " - Duration 01 of Last Lower Limit Exceed",
    " - Duration 02 of Last Lower Limit Exceed",  " - Duration 03 of Last Lower Limit Exceed",
    " - Duration 00 of First Upper Limit Exceed", " - Duration 01 of First Upper Limit Exceed",
    " - Duration 02 of First Upper Limit Exceed", " - Duration 03 of First Upper Limit Exceed",
    " - Duration 00 of Last Upper Limit Exceed",  " - Duration 01 of Last Upper Limit Exceed",
    " - Duration 02 of Last Upper Limit Exceed",  " - Duration 03 of Last Upper Limit Exceed"};
// Eight texts for 60h..67h under index 101.
constexpr Texts kVifeDurations[] = {" - Duration 00 of First", " - Duration 01 of First",
                                    " - Duration 02 of First", " - Duration 03 of First",
                                    " - Duration 00 of Last",  " - Duration 01 of Last",
                                    " - Duration 02 of Last",  " - Duration 03 of Last"};
// The pairs at 6Ah..6Bh and 6Eh..6Fh share index 102 with the Date role.
constexpr Texts kVifeFirstDates[] = {" - Date(/Time) of Begin of First", " - Date(/Time) of End of First"};
constexpr Texts kVifeLastDates[] = {" - Date(/Time) of Begin of Last", " - Date(/Time) of End of Last"};
// Eight texts for 70h..77h under index 103, with a scale; the factor 10^(3) at 7Dh is its own row
// with index 105.
constexpr Texts kVifeMultiplicative[] = {
    " - Moltiplicative Correction Factor: 10^(-6)", " - Moltiplicative Correction Factor: 10^(-5)",
    " - Moltiplicative Correction Factor: 10^(-4)", " - Moltiplicative Correction Factor: 10^(-3)",
    " - Moltiplicative Correction Factor: 10^(-2)", " - Moltiplicative Correction Factor: 10^(-1)",
    " - Moltiplicative Correction Factor: 10^(0)",  " - Moltiplicative Correction Factor: 10^(1)"};
// Four texts for 78h..7Bh under index 104, with a scale.
constexpr Texts kVifeAdditive[] = {" - Additive Correction Constant: 10^(-3) * Unit of VIF",
                                   " - Additive Correction Constant: 10^(-2) * Unit of VIF",
                                   " - Additive Correction Constant: 10^(-1) * Unit of VIF",
                                   " - Additive Correction Constant: 10^(0) * Unit of VIF"};

// Every text here begins with " - ", except 7Ch, which has an empty text, no index and the Phase
// role. 68h and 6Ch share index 149 although their texts differ. 7Fh carries the ManufacturerVifes
// role. Gaps such as 08h..0Ah, 10h..14h, 1Dh..1Fh, 3Fh, 44h..45h and 4Ch..4Dh have no row.
constexpr CodeRow kCombinable[] = {
    numbered(0x00, 0x07, kVifeErrors, 108),
    numbered(0x0B, 0x0F, kVifeVifErrors, 116),
    numbered(0x15, 0x18, kVifeDataErrors, 121),
    text(0x1C, 0x1C, " - Premature End of Record", 125),
    numbered(0x20, 0x27, kVifePer, 70),
    listed(0x28, 0x29, kVifeInputPulse, 78),
    listed(0x2A, 0x2B, kVifeOutputPulse, 79),
    numbered(0x2C, 0x3C, kVifeUnits, 80),
    numbered(0x3D, 0x3E, kVifeAlternate, 147),
    text(0x40, 0x40, " - Lower Limit Value", 97),
    text(0x41, 0x41, " - # of Exceeds of Lower Limit", 98),
    listed(0x42, 0x43, kVifeLowerDates, 99, {}, CodeRole::Date),
    listed(0x46, 0x47, kVifeLowerLastDates, 99, {}, CodeRole::Date),
    text(0x48, 0x48, " - Upper Limit Value", 97),
    text(0x49, 0x49, " - # of Exceeds of Upper Limit", 98),
    listed(0x4A, 0x4B, kVifeUpperDates, 99, {}, CodeRole::Date),
    listed(0x4E, 0x4F, kVifeUpperLastDates, 99, {}, CodeRole::Date),
    listed(0x50, 0x5F, kVifeLimitDurations, 100),
    listed(0x60, 0x67, kVifeDurations, 101),
    text(0x68, 0x68, " - Value During Lower Limit Exceed", 149),
    text(0x69, 0x69, " - Leakage Values", 150),
    listed(0x6A, 0x6B, kVifeFirstDates, 102, {}, CodeRole::Date),
    text(0x6C, 0x6C, " - Value During Upper Limit Exceed", 149),
    text(0x6D, 0x6D, " - Overflow Values", 151),
    listed(0x6E, 0x6F, kVifeLastDates, 102, {}, CodeRole::Date),
    listed(0x70, 0x77, kVifeMultiplicative, 103, exp10(7, -6)),
    listed(0x78, 0x7B, kVifeAdditive, 104, exp10(3, -3)),
    text(0x7C, 0x7C, "", kNoIndex, {}, CodeRole::Phase),
    text(0x7D, 0x7D, " - Multiplicative Cerrection Factor: 10^(3)", 105, exp10(0, 3)),
    text(0x7E, 0x7E, " - Future Value", 106),
    text(0x7F, 0x7F, " - Next VIFEs and Data of This Block Are Manufacturer Specific", 107, {},
         CodeRole::ManufacturerVifes),
};

// Phase VIFEs after combinable 7Ch.
constexpr std::pair<std::uint8_t, std::string_view> kPhases[] = {
    {0x01, " - At Phase L1"},
    {0x02, " - At Phase L2"},
    {0x03, " - At Phase L3"},
    {0x04, " - At Neutral (N)"},
    {0x05, " - Between Phase L1 and L2"},
    {0x06, " - Between Phase L2 and L3"},
    {0x07, " - Between Phase L3 and L1"},
    {0x10, " - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute Count)"},
};

// Every row's texts cover its range, and the rows of a table are in order
// without overlap, so that find_code may stop at the first row past a code.
constexpr bool well_formed(std::span<const CodeRow> table) {
    // previous_last starts at -1 so that the first row may begin at 00h; each later row must start
    // above the end of the row before it.
    int previous_last = -1;
    for (const CodeRow& row : table) {
        if (row.first > row.last || row.first <= previous_last) return false;
        // Rows built with text() have no texts and skip the count check; kFdIdentity's 17 texts
        // match 08h..18h exactly.
        if (!row.texts.empty() && row.texts.size() != std::size_t(row.last - row.first + 1)) return false;
        previous_last = row.last;
    }
    return true;
}
// These checks run at compile time, so a misordered, overlapping or miscounted row stops the
// build.
static_assert(well_formed(kPrimary) && well_formed(kFd) && well_formed(kFb) && well_formed(kCombinable));
// Order alone does not rule out gaps in the primary table; the index check below does that.
static_assert(std::size(kPrimary) > 0 && kPrimary[std::size(kPrimary) - 1].last == 0x7F,
              "the primary table covers every VIF");

// The row of each code, from the rows.
template <std::size_t N>
constexpr CodeTable::Index row_index(const CodeRow (&table)[N]) {
    // Row numbers are stored as uint8_t, so each table needs fewer rows than kNoRow; otherwise a
    // row number could equal the marker.
    static_assert(N < CodeTable::kNoRow);
    CodeTable::Index index{};
    // Codes that no row covers keep kNoRow.
    index.fill(CodeTable::kNoRow);
    for (std::size_t r = 0; r < N; ++r)
        for (int code = table[r].first; code <= table[r].last && code < int(index.size()); ++code)
            index[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(r);
    return index;
}
// The indexes are constant data made at compile time.
constexpr CodeTable::Index kPrimaryIndex = row_index(kPrimary);
constexpr CodeTable::Index kFdIndex = row_index(kFd);
constexpr CodeTable::Index kFbIndex = row_index(kFb);
constexpr CodeTable::Index kCombinableIndex = row_index(kCombinable);
// Every entry of the primary index has a row, so no VIF code within its size is left without one.
static_assert(std::find(kPrimaryIndex.begin(), kPrimaryIndex.end(), CodeTable::kNoRow) == kPrimaryIndex.end(),
              "every VIF has its row");

}  // namespace

// Each function pairs a table's rows with the index built from them; both are constexpr arrays
// with static storage.
CodeTable primary_vif_table() { return {kPrimary, kPrimaryIndex}; }
CodeTable fd_vif_table() { return {kFd, kFdIndex}; }
CodeTable fb_vif_table() { return {kFb, kFbIndex}; }
CodeTable combinable_vife_table() { return {kCombinable, kCombinableIndex}; }

// A linear search over four codings; any other coding gives an empty view.
std::string_view time_point_text(int coding) {
    for (const auto& [known, text] : kTimePoints)
        if (known == coding) return text;
    return {};
}

// Codes other than 01h..07h and 10h give an empty view.
std::string_view phase_text(std::uint8_t code) {
    for (const auto& [known, text] : kPhases)
        if (known == code) return text;
    return {};
}

}  // namespace braidor::mbus
