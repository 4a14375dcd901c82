#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How card lists show cards, for QML: the stored numbers of content and title
// lines per card, and whether the lists show the detailed card form. A change
// of either line count stores it and restarts the interface, whose lists are
// built with the counts; the card form changes in place.
class CardLineSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int contentLines READ contentLines WRITE setContentLines NOTIFY contentLinesChanged)
    Q_PROPERTY(int titleLines READ titleLines WRITE setTitleLines NOTIFY titleLinesChanged)
    Q_PROPERTY(bool detailCardMode READ detailCardMode WRITE setDetailCardMode NOTIFY
                   detailCardModeChanged)
public:
    explicit CardLineSettings(QObject *parent = nullptr);

    int contentLines() const;
    void setContentLines(int lines);
    int titleLines() const;
    void setTitleLines(int lines);
    bool detailCardMode() const;
    void setDetailCardMode(bool detailed);

signals:
    void contentLinesChanged();
    void titleLinesChanged();
    void detailCardModeChanged();
};
