#pragma once
// Helpers of the compiler tests: parameter files from key tables, projects
// in scratch folders and expected byte images built from offset tables.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/project_files.h"
#include "compiler/compile.h"
#include "support/test_support.h"

namespace braidor::compiler::test {

using Keys = std::vector<std::pair<std::string, std::string>>;
using Bytes = std::vector<std::uint8_t>;

// A ParGen.xml document with one element per key, in the given order.
std::string parameter_file(const Keys& keys);

// A little-endian number of width bytes at offset of an expected image.
struct At {
    std::size_t offset;
    std::size_t width;
    std::uint64_t value;
};
// A text at offset, one byte per character.
struct TextAt {
    std::size_t offset;
    std::string text;
};

// The IPv4 address a.b.c.d as the u32 whose little-endian bytes are a b c d.
constexpr std::uint64_t ip(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return a | (std::uint64_t{b} << 8) | (std::uint64_t{c} << 16) | (std::uint64_t{d} << 24);
}

void put(Bytes& image, const At& value);
void put(Bytes& image, const TextAt& text);
// A 2048-byte block: zero content with the values, and its checksum.
Bytes block_of(const std::vector<At>& values, const std::vector<TextAt>& texts = {});
// Recomputes the checksum of the block at offset.
void seal_block(Bytes& image, std::size_t offset = 0);
std::uint32_t stored_checksum(const Bytes& image, std::size_t offset = 0);

// A project folder (with its bin folder) in a scratch directory.
class Project {
public:
    Project();
    const std::filesystem::path& folder() const { return folder_; }
    app::ProjectFiles files(int product_code) const { return {product_code, folder_}; }
    void write(const std::string& name, const std::string& text) const;
    void write_parameters(const Keys& keys) const { write("ParGen.xml", parameter_file(keys)); }
    // Builds the bank files in memory; fails the test on a failure.
    std::vector<BankFile> build(int product_code) const;
    Bytes bank(int product_code, const std::string& name) const;

private:
    braidor::test::ScratchDir scratch_;
    std::filesystem::path folder_;
};

}  // namespace braidor::compiler::test
