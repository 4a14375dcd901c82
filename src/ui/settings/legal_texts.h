#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The legal texts: the application's own privacy policy, and the addresses of
// the maker's hosted privacy policy and user agreement (empty when the build
// has none). QML sees it as the singleton Vintrel.Settings.LegalTexts.
class LegalTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The privacy policy in Chinese or in English, as plain text.
    Q_INVOKABLE static QString privacyPolicy(bool chinese);
    // The hosted page of the route "/privacy" or "/user_agreement"; empty for
    // any other route.
    Q_INVOKABLE static QString hostedPage(const QString &routeName);
};
