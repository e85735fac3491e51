#pragma once

// The command line's one error style: an operation gives its value or a
// failure that carries the exit status and a sentence for the user.

#include <string>
#include <utility>
#include <variant>

#include "batch/ExitStatus.h"


struct Failure {
    int status = ExitStatus::Usage;
    std::string message;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : state_(std::move(value))
    {
    }
    Result(Failure failure)
        : state_(std::move(failure))
    {
    }

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<T>(state_); }
    const T& Value() const { return std::get<T>(state_); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    const Failure& Error() const { return std::get<Failure>(state_); }

private:
    std::variant<T, Failure> state_;
};

inline Failure UsageError(std::string message) { return {ExitStatus::Usage, std::move(message)}; }
