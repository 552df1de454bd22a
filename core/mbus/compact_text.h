#pragma once
// Text fields of decoded records. A record has about a dozen short texts;
// each of these keeps its characters in the record itself up to `Inline`
// characters and only a longer text takes memory of its own, so that
// decoding a telegram allocates per record nothing but what it keeps.
// The texts read like strings: c_str(), size(), comparison with any
// string, and conversion to std::string_view and std::string.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace braidor::mbus {

template <std::size_t Inline>
class CompactText {
    static_assert(Inline > 0 && Inline < 0xFFFF);

public:
    CompactText() noexcept { inline_[0] = '\0'; }
    CompactText(std::string_view text) : CompactText() { append(text); }  // NOLINT: reads like a string
    CompactText(const char* text) : CompactText(std::string_view(text)) {}  // NOLINT
    CompactText(const std::string& text) : CompactText(std::string_view(text)) {}  // NOLINT
    CompactText(const CompactText& other) : CompactText(other.view()) {}
    CompactText(CompactText&& other) noexcept : CompactText() { take(other); }
    ~CompactText() { release(); }

    CompactText& operator=(const CompactText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    CompactText& operator=(std::string_view text) { return assign(text); }
    CompactText& operator=(const char* text) { return assign(text); }
    CompactText& operator=(const std::string& text) { return assign(text); }

    const char* data() const noexcept { return heap_ ? heap_ : inline_; }
    const char* c_str() const noexcept { return data(); }
    std::size_t size() const noexcept { return size_; }
    std::size_t length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    char back() const noexcept { return data()[size_ - 1]; }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size_; }
    std::string_view view() const noexcept { return {data(), size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: reads like a string
    operator std::string() const { return str(); }                 // NOLINT

    CompactText& assign(std::string_view text) {
        // `text` may lie in this object: keep it apart from the buffer it reads.
        if (text.size() <= capacity()) {
            std::memmove(buffer(), text.data(), text.size());
            set_size(text.size());
            return *this;
        }
        CompactText copy;
        copy.append(text);
        return *this = std::move(copy);
    }
    CompactText& append(std::string_view text) {
        copy_chars(extend(text.size()), text.data(), text.size());
        return *this;
    }
    CompactText& operator+=(std::string_view text) { return append(text); }
    CompactText& operator+=(char c) {
        *extend(1) = c;
        return *this;
    }
    void clear() noexcept { set_size(0); }

    // Room for `count` more characters at the end, counted in the size; the
    // caller writes them (a number's digits, say) and gives back what it did
    // not use with shorten().
    char* extend(std::size_t count) {
        if (size_ + count > capacity()) grow(size_ + count);
        char* end = buffer() + size_;
        set_size(size_ + count);
        return end;
    }
    void shorten(std::size_t count) noexcept { set_size(size_ - std::min<std::size_t>(count, size_)); }

    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }
    // Joined with strings, as a std::string field would be.
    friend std::string operator+(std::string a, const CompactText& b) { return a.append(b.view()); }
    friend std::string operator+(const char* a, const CompactText& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const CompactText& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(const CompactText& a, const char* b) { return a.str().append(b); }

private:
    // Record texts are mostly short: copied without a call for up to 16
    // characters (two overlapping words).
    static void copy_chars(char* to, const char* from, std::size_t count) noexcept {
        if (count >= 8 && count <= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + count - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + count - 8, &tail, 8);
        } else if (count >= 4 && count < 8) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + count - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + count - 4, &tail, 4);
        } else if (count < 4) {
            for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, count);
        }
    }
    std::size_t capacity() const noexcept { return heap_ ? heap_capacity_ : Inline; }
    char* buffer() noexcept { return heap_ ? heap_ : inline_; }
    void set_size(std::size_t size) noexcept {
        size_ = static_cast<std::uint32_t>(size);
        buffer()[size] = '\0';
    }
    void grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, 2 * this->capacity());
        char* larger = new char[capacity + 1];
        std::memcpy(larger, data(), size_ + 1);
        delete[] heap_;
        heap_ = larger;
        heap_capacity_ = static_cast<std::uint32_t>(capacity);
    }
    void release() noexcept {
        delete[] heap_;
        heap_ = nullptr;
        set_size(0);
    }
    void take(CompactText& other) noexcept {
        if (other.heap_) {
            heap_ = other.heap_;
            heap_capacity_ = other.heap_capacity_;
            size_ = other.size_;
            other.heap_ = nullptr;
            other.set_size(0);
        } else {
            std::memcpy(inline_, other.inline_, other.size_ + 1);
            size_ = other.size_;
            other.set_size(0);
        }
    }

    char* heap_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t heap_capacity_ = 0;
    char inline_[Inline + 1];
};

}  // namespace braidor::mbus
