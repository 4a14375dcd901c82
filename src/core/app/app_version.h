#pragma once

#include <QString>

// The version of this build ("major.minor.patch"), set once in the build
// files and shown by the application and the command-line tool.
QString appVersion();
