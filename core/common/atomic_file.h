#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file beside the target, which is then renamed over it.

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace braidor {

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole regular file; a missing or unreadable file, or a folder,
// gives a failure.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace braidor
