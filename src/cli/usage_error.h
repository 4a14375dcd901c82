#pragma once

#include <stdexcept>

// The command line does not fit any command: unknown command or option, a
// missing or extra argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
