/*
 * Computes SHA-256 names for file contents and keeps those contents as zlib-compressed objects in
 * one folder, one file per hash. put skips any hash whose object file already exists, so storing
 * identical bytes again only checks the file system. get reads an object back and inflates it into
 * a buffer of the size the caller recorded. It accepts the result only if that result rehashes to
 * the name it was asked for.
 */
#include "project/content_store.h"

#include <openssl/evp.h>
#include <system_error>
#include <zlib.h>

#include "common/atomic_file.h"

namespace braidor::project {
namespace fs = std::filesystem;

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // Each digest byte becomes two digits, high nibble first: byte 0xA3 gives "a3", so a
        // 32-byte digest gives 64 characters.
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 0xF]);
    }
    return text;
}

bool is_sha256_hex(std::string_view text) {
    // Only the exact form sha256_hex writes passes, so upper-case digits are refused.
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool ContentStore::has(std::string_view hash) const {
    std::error_code ec;
    return fs::is_regular_file(object_path(hash), ec);
}

Status ContentStore::put(std::string_view hash, std::string_view bytes) const {
    // Existence alone decides; a damaged object already in place is not rewritten here, only
    // detected later by get.
    if (has(hash)) return {};
    std::error_code ec;
    // The error code is not checked; the write below reports its own result.
    fs::create_directories(folder_, ec);
    // compressBound gives the worst-case packed size, so compress2 cannot run out of room; the
    // string is trimmed to the real size afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_BEST_SPEED) != Z_OK)
        return Failure{-1, "A file of the history cannot be compressed"};
    packed.resize(packed_size);
    return write_file_atomically(object_path(hash), packed);
}

Result<std::string> ContentStore::get(std::string_view hash, std::uint64_t size) const {
    const fs::path path = object_path(hash);
    const Result<std::string> packed = read_whole_file(path);
    if (!packed) return Failure{-1, "The stored file " + path.string() + " is missing"};
    // The buffer is exactly the recorded size, so an object that inflates to more bytes makes
    // uncompress report an error instead of growing the buffer.
    std::string bytes(size, '\0');
    uLongf unpacked_size = static_cast<uLongf>(size);
    // A zero-length file still needs a buffer to decompress into.
    char empty = 0;
    const int status = uncompress(size == 0 ? reinterpret_cast<Bytef*>(&empty) : reinterpret_cast<Bytef*>(bytes.data()),
                                  &unpacked_size, reinterpret_cast<const Bytef*>(packed->data()),
                                  static_cast<uLong>(packed->size()));
    // Three checks must all pass: zlib succeeded, exactly size bytes came out, and those bytes
    // hash back to the object's name.
    if (status != Z_OK || unpacked_size != size || sha256_hex(bytes) != hash)
        return Failure{-1, "The stored file " + path.string() + " is damaged"};
    return bytes;
}

}  // namespace braidor::project
