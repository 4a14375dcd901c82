/*
 * Holds a detach callback in a move-only handle, so it runs at most once, on cancel, reassignment
 * or destruction.
 */
#pragma once

#include <functional>
#include <utility>

// Keeps a listener attached; detaches it when destroyed or cancelled.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    // A moved-from std::function may still hold its target, so the source is emptied explicitly.
    Subscription(Subscription &&other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { cancel(); }

    void cancel()
    {
        // Emptied before the call, so a callback that cancels again finds nothing to run.
        if (auto cancel = std::exchange(m_cancel, {})) {
            cancel();
        }
    }
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};
