#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QLocale;
class QQmlEngine;
class QJSEngine;

// The interface language, seen from QML as the singleton Vintrel.I18n. QML
// shows texts with qsTranslate("Messages", "English key") and C++ with
// QCoreApplication::translate; both are answered by the translator of the
// language's catalogue, which this object installs and switches at once when
// the language changes. There is one I18n per process, since the translator
// serves the whole application.
class I18n : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool isZh READ isZh NOTIFY languageChanged)
    Q_PROPERTY(QStringList languageChoices READ languageChoices CONSTANT)
public:
    // Applies the stored language and retranslates the engine whenever the
    // language changes from now on; returns the process's one I18n.
    static I18n &attachEngine(QQmlEngine &engine);
    // QML's singleton: the process's one I18n, attached to the asking engine.
    static I18n *create(QQmlEngine *engine, QJSEngine *);
    // The process's one I18n.
    static I18n &instance();

    // The stored setting: "System", "中文" or "English".
    QString language() const;
    // Whether the interface currently shows Chinese texts.
    bool isZh() const;
    QStringList languageChoices() const;

    // The text with every "@name" replaced by parameters["name"].
    Q_INVOKABLE QString fill(const QString &text, const QVariantMap &parameters) const;
    // Stores the language and switches the interface to it. A text that is no
    // language choice is refused with a warning and changes nothing.
    Q_INVOKABLE void setLanguage(const QString &language);

signals:
    // The chosen language changed, or the device's while it is followed.
    void languageChanged();

protected:
    // Follows the device when its language changes while the application runs,
    // until a language is chosen again or the application restarts.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit I18n(QObject *parent);

    void attach(QQmlEngine *engine);
    void applyStoredLanguage();
    // Shows the interface in the locale; false when it shows it already.
    bool apply(const QLocale &locale);
    // Installs the locale's catalogue; without one the English keys show.
    void installCatalogue(const QLocale &locale);
    void retranslateEngines();

    QList<QPointer<QQmlEngine>> m_engines;
    QTranslator m_translator;
    QString m_language;
    bool m_zh = false;
    // Whether a locale was applied yet (the first is, even if it is the default).
    bool m_applied = false;
};
