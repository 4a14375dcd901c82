/*
 * Gives the keys of the settings store as compile-time constants, so that readers and writers of a
 * value share one spelling. The texts are also the member names in the saved JSON file: changing
 * one makes the values already stored under the old text unreachable.
 */
#pragma once

#include <QLatin1String>

// Every key of the device settings store, defined once.
namespace SettingsKeys {
// Width and height are separate numbers, each with its own key.
inline constexpr QLatin1String windowSizeWidth{"window_size_width"};
inline constexpr QLatin1String windowSizeHeight{"window_size_height"};
inline constexpr QLatin1String listChildrenWithReferences{"list_card_children_with_references_key"};
inline constexpr QLatin1String cardDisplayLines{"card_display_lines"};
inline constexpr QLatin1String cardTitleLines{"card_title_lines"};
// Holds the theme's name as text, not a number.
inline constexpr QLatin1String userThemeMode{"user_theme_mode"};
inline constexpr QLatin1String language{"language"};
inline constexpr QLatin1String detailCardMode{"detail_card_mode"};
inline constexpr QLatin1String searchHistory{"search_history"};
inline constexpr QLatin1String addedKeloCard{"AddedKeloCard"};
inline constexpr QLatin1String editedKeloCard{"EditedKeloCard"};
inline constexpr QLatin1String syncConfig{"sync_config"};
inline constexpr QLatin1String syncEnable{"sync_enable"};
inline constexpr QLatin1String syncLatestTimestamp{"sync_latest_timestamp"};
} // namespace SettingsKeys
