#pragma once

#include <QString>
#include <QStringView>
#include <QVariantMap>
#include <span>

// The translation table: every user text is an English key, shown as it stands
// in English and replaced by its Chinese text when the interface is Chinese.
// Keys are compared exactly, letter case and trailing spaces included.
class Messages {
public:
    // The translation context of the table's texts in C++ code
    // (QCoreApplication::translate(Messages::context, key)).
    static constexpr const char *context = "Messages";

    struct Row {
        QStringView key;
        QStringView chinese;
    };

    // Every row, in table order.
    static std::span<const Row> keys();
    // The Chinese text of the key; a null text when the table has no such key.
    static QString chinese(const QString &key);
    // The key in the current language with its "@name" placeholders filled.
    static QString translate(const char *key, const QVariantMap &parameters = {});
    // The text with every "@name" replaced by parameters["name"], in one pass.
    // The longest name wins, so "@p" never eats into "@project".
    static QString fill(const QString &text, const QVariantMap &parameters);
};
