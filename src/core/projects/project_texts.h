#pragma once

#include <QCoreApplication>
#include <QString>

// The user texts of projects, as keys of the translation table.
namespace ProjectTexts {

inline constexpr const char *context = "Messages";
inline constexpr const char *newAdded = QT_TRANSLATE_NOOP("Messages", "New added");
inline constexpr const char *nameCantBeEmpty =
    QT_TRANSLATE_NOOP("Messages", "Project name cant be empty");
inline constexpr const char *alreadyCreated =
    QT_TRANSLATE_NOOP("Messages", "Project @project already created");

// The text of a key in the current language.
inline QString translated(const char *key)
{
    return QCoreApplication::translate(context, key);
}

// "Project @project already created" with the name filled in after translation.
inline QString alreadyCreatedMessage(const QString &name)
{
    return translated(alreadyCreated).replace(QStringLiteral("@project"), name);
}

} // namespace ProjectTexts
