#pragma once
// The compile driver: turns a project's parameter file and table files into
// the bank files of its bin folder. Every image is built in memory first;
// only a compile whose readers all succeeded writes files, each one whole
// through a temporary file and a rename.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/project_files.h"
#include "common/result.h"

namespace braidor::compiler {

// A bank file built in memory.
struct BankFile {
    std::string name;  // e.g. "bank.bin"
    std::vector<std::uint8_t> bytes;
};

// A bank file written to disk.
struct WrittenBankFile {
    std::string name;
    std::filesystem::path path;
    std::size_t size = 0;
};

// Build step: reads the files of the project and returns the bank files of
// the product code, in writing order. Fails with the parser's message for a
// file that is not well-formed XML, and for a product code without a recipe.
Result<std::vector<BankFile>> build_bank_files(int product_code, const app::ProjectFiles& files);

// Write step: writes every bank file into folder (created when missing).
// Stops at the first file that cannot be written and names it.
Result<std::vector<WrittenBankFile>> write_bank_files(const std::filesystem::path& folder,
                                                      const std::vector<BankFile>& bank_files);

// Update Device's compile: build, then write into the project's bin folder.
// On failure nothing further should happen (no device update).
Result<std::vector<WrittenBankFile>> compile_project(int product_code, const app::ProjectFiles& files);

}  // namespace braidor::compiler
