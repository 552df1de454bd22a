#pragma once
// The files of a configuration's history, stored once by their content: an
// object's name is the SHA-256 of the file's bytes, its contents the bytes
// compressed with zlib. Saving a file that is already stored costs one
// lookup; a stored object that does not decompress to its name is damaged.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace braidor::project {

// The SHA-256 of bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// Whether text is a SHA-256 as sha256_hex writes it.
bool is_sha256_hex(std::string_view text);

class ContentStore {
public:
    explicit ContentStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path object_path(std::string_view hash) const { return folder_ / std::string(hash); }
    bool has(std::string_view hash) const;
    // Stores bytes under hash (their sha256_hex) unless already there; the
    // object is written whole through a temporary file.
    Status put(std::string_view hash, std::string_view bytes) const;
    // The bytes of hash; a missing object, one that does not decompress to
    // size bytes, or whose bytes have another hash is a failure.
    Result<std::string> get(std::string_view hash, std::uint64_t size) const;

private:
    std::filesystem::path folder_;
};

}  // namespace braidor::project
