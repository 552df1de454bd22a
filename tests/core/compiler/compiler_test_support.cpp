/*
 * Builds the inputs and expected outputs of the compiler tests. It writes ParGen.xml text from
 * ordered key tables and puts little-endian numbers and texts into byte images that grow as
 * needed. It makes 2048-byte blocks whose last four bytes hold the sum of the rest, and project
 * folders whose bank files are built in memory and looked up by name.
 */
#include "core/compiler/compiler_test_support.h"

#include <gtest/gtest.h>

namespace braidor::compiler::test {

std::string parameter_file(const Keys& keys) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen>\n  <!--SW_VERSION = 1.101-->\n";
    for (const auto& [key, value] : keys) xml += "  <" + key + ">" + value + "</" + key + ">\n";
    return xml + "</Par_Gen>\n";
}

// Grows the image with zero bytes to cover the field, then writes byte i as value >> 8i; {2, 2,
// 0x1234} puts 0x34 at 2 and 0x12 at 3.
void put(Bytes& image, const At& value) {
    if (image.size() < value.offset + value.width) image.resize(value.offset + value.width, 0);
    for (std::size_t i = 0; i < value.width; ++i)
        image[value.offset + i] = static_cast<std::uint8_t>(value.value >> (8 * i));
}

void put(Bytes& image, const TextAt& text) {
    if (image.size() < text.offset + text.text.size()) image.resize(text.offset + text.text.size(), 0);
    for (std::size_t i = 0; i < text.text.size(); ++i) image[text.offset + i] = static_cast<std::uint8_t>(text.text[i]);
}

void seal_block(Bytes& image, std::size_t offset) {
    std::uint32_t sum = 0;
    // Sums the 2044 bytes before the checksum as unsigned bytes, wrapping modulo 2^32; the image
    // must already hold offset + 2044 bytes, since nothing here grows it.
    for (std::size_t i = 0; i < 2044; ++i) sum += image[offset + i];
    put(image, {offset + 2044, 4, sum});
}

std::uint32_t stored_checksum(const Bytes& image, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(image[offset + 2044 + i]) << (8 * i);
    return value;
}

Bytes block_of(const std::vector<At>& values, const std::vector<TextAt>& texts) {
    Bytes block(2048, 0);
    for (const At& value : values) put(block, value);
    for (const TextAt& text : texts) put(block, text);
    // Sealing comes last, so any value placed in bytes 2044 to 2047 is overwritten by the
    // checksum; texts go after values and win where they overlap.
    seal_block(block);
    return block;
}

// folder_ can use scratch_.path() because scratch_ is declared, and so constructed, before
// folder_.
Project::Project() : folder_(scratch_.path() / "PROJECTS" / "Plant1") {
    std::filesystem::create_directories(folder_ / "bin");
}

void Project::write(const std::string& name, const std::string& text) const {
    braidor::test::write_file(folder_ / name, text);
}

std::vector<BankFile> Project::build(int product_code) const {
    auto built = build_bank_files(product_code, files(product_code));
    // EXPECT rather than ASSERT lets the test go on; a failed build yields an empty list.
    EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.failure().message);
    return built.ok() ? *built : std::vector<BankFile>{};
}

Bytes Project::bank(int product_code, const std::string& name) const {
    for (const BankFile& file : build(product_code))
        if (file.name == name) return file.bytes;
    // Also reached when the build failed, since its empty list matches no name.
    ADD_FAILURE() << "no bank file " << name << " for product code " << product_code;
    return {};
}

}  // namespace braidor::compiler::test
