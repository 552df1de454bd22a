#pragma once
// What a PLC engineering tool checks first in a GSDML file, as a list of the
// problems found (empty: the file passes).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace braidor::test {

// Well-formed XML, CR LF line ends, the declared encoding matching the bytes,
// every referenced ID defined exactly once in its list, identity numbers in
// range, data lengths within the device access point's limits and equal to
// input_length and output_length in total.
std::vector<std::string> gsdml_problems(const std::string& bytes, long input_length, long output_length);

// xmllint's verdict on a file: nothing when xmllint is not installed, else
// its messages (empty: well-formed).
std::optional<std::string> xmllint_messages(const std::filesystem::path& file);

}  // namespace braidor::test
