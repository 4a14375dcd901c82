#pragma once

#include <QString>
#include <QVariantMap>

// Every user text is an English key, shown as it stands in English and
// replaced by the text of the interface language's catalogue
// (translations/vintrel_<locale>.ts). All keys share one translation context,
// so a key has one translation wherever it is shown: QML writes
// qsTranslate("Messages", "key"), C++ QCoreApplication::translate(Messages::context, "key").
class Messages {
public:
    static constexpr const char *context = "Messages";

    // The key in the current language with its "@name" placeholders filled.
    static QString translate(const char *key, const QVariantMap &parameters = {});
    // The text with every "@name" replaced by parameters["name"], in one pass.
    // The longest name wins, so "@p" never eats into "@project".
    static QString fill(const QString &text, const QVariantMap &parameters);
};
