#pragma once
// Errors as values. A Failure carries the UI text number the user will see
// (-1 when the text is not from the table) and the complete message text.

#include <string>
#include <utility>
#include <variant>

namespace braidor {

struct Failure {
    int text_id = -1;
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Failure failure) : data_(std::move(failure)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(data_); }
    const T& value() const { return std::get<0>(data_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Failure& failure() const { return std::get<1>(data_); }

private:
    std::variant<T, Failure> data_;
};

// Success or a failure, for operations that return nothing else.
class Status {
public:
    Status() = default;
    Status(Failure failure) : failed_(true), failure_(std::move(failure)) {}
    static Status success() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return failure_; }
    const std::string& message() const { return failure_.message; }

private:
    bool failed_ = false;
    Failure failure_;
};

}  // namespace braidor
