/*
 * Reads the bundled privacy policy from the resources on each call and maps a legal route to its
 * hosted address.
 */
#include "legal_texts.h"

#include "appinfo/maker_settings.h"
#include "ui/shell/route_names.h"

#include <QFile>

QString LegalTexts::privacyPolicy(bool chinese)
{
    QFile file(chinese ? QStringLiteral(":/legal/privacy_policy_zh.txt")
                       : QStringLiteral(":/legal/privacy_policy_en.txt"));
    // A missing resource gives an empty text and a warning, so the caller must cope with an empty
    // policy.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("The privacy policy is missing from the resources");
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString LegalTexts::hostedPage(const QString &routeName)
{
    if (routeName == RouteNames::privacy) {
        return MakerSettings::privacyPolicyPage();
    }
    if (routeName == RouteNames::userAgreement) {
        return MakerSettings::userAgreementPage();
    }
    return {};
}
