#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file beside the target, which is then renamed over it.
//
// Temporary files are named "<target name>.braidor-tmp-<pid>-<n>". A save
// that is killed midway leaves one behind; the next save of the same target
// removes every such file whose writer is no longer running.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace braidor {

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The largest file the program reads: far above any real one (the largest,
// an M-Bus network of 250 meters, is some 20 MB), so that an absurd file is
// refused before it is read whole instead of filling the memory.
inline constexpr std::uintmax_t kLargestInputFile = std::uintmax_t{64} << 20;

// The failure for a regular file larger than `limit`; nothing for any other
// path (a missing file is the reader's own case).
std::optional<Failure> refuse_oversized(const std::filesystem::path& path, std::uintmax_t limit = kLargestInputFile);

// Reads a whole regular file; a missing or unreadable file, a folder, or a
// file larger than kLargestInputFile gives a failure.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// The name prefix shared by every temporary file of `target`
// ("bank.bin" gives "bank.bin.braidor-tmp-").
std::string temporary_name_prefix(const std::filesystem::path& target);

// Removes the temporary files of `target` left by saves that were killed
// (their writing process has ended). Returns how many were removed.
int remove_stale_temporaries(const std::filesystem::path& target);

}  // namespace braidor
