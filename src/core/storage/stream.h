#pragma once

#include "storage/watched.h"

#include <functional>
#include <optional>
#include <stdexcept>

// A source of values over time. Listening delivers the current value at once
// (or an error), then every later one until the subscription ends.
template<typename T> class Stream {
public:
    using Listener = std::function<void(const T &)>;
    using Listen = std::function<Subscription(Listener, ErrorListener)>;

    explicit Stream(Listen listen) : m_listen(std::move(listen)) {}
    Stream(const Watched<T> &watched)
        : m_listen([watched](Listener onData, ErrorListener onError) {
              return watched.listen(std::move(onData), std::move(onError));
          })
    {
    }

    Subscription listen(Listener onData, ErrorListener onError = {}) const
    {
        return m_listen(std::move(onData), std::move(onError));
    }

    // The first value; rethrows the first error.
    T first() const
    {
        std::optional<T> value;
        std::exception_ptr error;
        Subscription subscription = listen(
            [&](const T &next) {
                if (!value && !error) {
                    value = next;
                }
            },
            [&](const std::exception_ptr &next) {
                if (!value && !error) {
                    error = next;
                }
            });
        subscription.cancel();
        if (error) {
            std::rethrow_exception(error);
        }
        if (!value) {
            throw std::logic_error("stream delivered nothing on listen");
        }
        return *value;
    }

private:
    Listen m_listen;
};
