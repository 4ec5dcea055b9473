// What an operation that can fail gives back: its value, or a Failure holding
// the message the user is shown. Every layer below the windows returns this
// shape, so a failure reaches whoever reports it with its words unchanged.
#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace tallimo {

struct Failure {
    QString message;  // Japanese, for the user; says what to do where it can
};

// Either a T or a Failure. Marked nodiscard: a result dropped on the floor is
// a failure nobody hears about. An operation whose caller must tell kinds of
// failure apart gives a type derived from Failure as E.
template <typename T, typename E = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // Only on failure.
    const E& failure() const& { return std::get<1>(state_); }
    E&& failure() && { return std::get<1>(std::move(state_)); }
    // The failure's message; empty on success.
    QString message() const { return ok() ? QString() : failure().message; }

private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }

    // Only on failure.
    const E& failure() const { return *failure_; }
    QString message() const { return failure_ ? failure_->message : QString(); }

private:
    std::optional<E> failure_;
};

}  // namespace tallimo
