#pragma once

#include <QString>
#include <exception>

// The words shown to the user (with Shell.showError) for an operation of a
// screen that failed with the error; the error's own text, which is for
// developers, goes to the log.
QString failureMessage(const std::exception &error);
