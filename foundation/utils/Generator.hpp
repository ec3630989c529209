#pragma once
// Generator<T>: a lazy sequence written as a C++20 coroutine (co_yield).
//
// The body does not run when the sequence is made; it runs up to its first co_yield on the first
// advance (begin()), and on to the next one at every ++. Parameters of a generator function are
// copied into its frame, so take them by value: a reference parameter would dangle once the caller's
// temporaries are gone. A sequence is walked once; destroying it early (breaking out of the loop)
// destroys its frame with everything in it. Sequences nest: a generator may loop over others.
// Frames come from GeneratorFramePool, so a warm loop of queries does not touch the heap.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <iterator>
#include <memory>
#include <utility>

#include "foundation/utils/GeneratorFramePool.hpp"

namespace kq::lib::utils {

template <class T>
class Generator {
public:
    struct promise_type {
        const T* current = nullptr;
        std::exception_ptr error;

        Generator get_return_object() noexcept {
            return Generator{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        // The yielded object (a local or a temporary of the co_yield expression) lives in the frame
        // until the body is resumed, so keeping its address is safe.
        std::suspend_always yield_value(const T& value) noexcept {
            current = std::addressof(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // A sequence only yields; awaiting inside one is a mistake.
        template <class U>
        std::suspend_never await_transform(U&&) = delete;

        static void* operator new(std::size_t size) { return GeneratorFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            GeneratorFramePool::Release(frame, size);
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        iterator() = default;
        explicit iterator(Handle handle) : handle_(handle) {}

        reference operator*() const { return *handle_.promise().current; }
        pointer operator->() const { return handle_.promise().current; }
        iterator& operator++() {
            Advance(handle_);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !handle_ || handle_.done(); }

    private:
        Handle handle_{};
    };

    Generator() = default;
    Generator(Generator&& other) noexcept
        : handle_(std::exchange(other.handle_, {})), started_(std::exchange(other.started_, false)) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
            started_ = std::exchange(other.started_, false);
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { Reset(); }

    // Starts the body on the first call; later calls continue where the walk stands.
    iterator begin() {
        if (handle_ && !started_) {
            started_ = true;
            Advance(handle_);
        }
        return iterator{handle_};
    }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    explicit Generator(Handle handle) : handle_(handle) {}

    static void Advance(Handle handle) {
        handle.resume();
        if (handle.promise().error) {
            std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
        }
    }
    void Reset() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_{};
    bool started_ = false;
};

}  // namespace kq::lib::utils
