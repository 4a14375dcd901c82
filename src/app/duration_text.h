#pragma once

#include <QString>
#include <chrono>

// "H:MM:SS.ffffff", hours unpadded: 0:00:00.412305.
QString durationText(std::chrono::microseconds duration);
