#pragma once

#include <QLatin1String>

// The keys of a card's JSON form, in the order it is written.
namespace KeloCardJsonKey {
constexpr QLatin1String id("id");
constexpr QLatin1String title("title");
constexpr QLatin1String content("content");
constexpr QLatin1String createdAt("createdAt");
constexpr QLatin1String updatedAt("updatedAt");
constexpr QLatin1String tags("tags");
constexpr QLatin1String from("from");
constexpr QLatin1String references("references");
constexpr QLatin1String referenced("referenced");
constexpr QLatin1String to("to");
} // namespace KeloCardJsonKey
