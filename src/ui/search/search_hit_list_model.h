#pragma once

#include "search/search_item.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The hits of the search bar for the query they were found for: tag hits,
// then card hits. The marked texts are made for the rows a view asks for, so
// a long list costs nothing until it is scrolled.
class SearchHitListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the search bar's controller")
    Q_PROPERTY(int count READ count NOTIFY hitsChanged)
    Q_PROPERTY(QString query READ query NOTIFY hitsChanged)
    // The colours of the marked texts: the searched text (red) and a tag's
    // "# " (green), in the shades of the theme.
    Q_PROPERTY(QColor hitColour READ hitColour WRITE setHitColour NOTIFY coloursChanged)
    Q_PROPERTY(QColor tagMarkColour READ tagMarkColour WRITE setTagMarkColour NOTIFY coloursChanged)
public:
    enum Role {
        IsTagRole = Qt::UserRole + 1,
        TagNameRole,
        KeloCardRole,
        TitleTextRole,   // StyledText: the tag row's text, or the card's title
        ContentTextRole, // StyledText: the card's content; empty when it has none
        MultiLineRole,   // the content shows every line holding a word
    };

    explicit SearchHitListModel(QObject *parent = nullptr);

    // A new search result replaces the old one whole.
    void setHits(const QList<SearchItem> &hits, const QString &query);
    const QList<SearchItem> &hits() const { return m_hits; }
    QString query() const { return m_query; }
    int count() const { return int(m_hits.size()); }
    QColor hitColour() const { return m_hitColour; }
    void setHitColour(const QColor &colour);
    QColor tagMarkColour() const { return m_tagMarkColour; }
    void setTagMarkColour(const QColor &colour);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void hitsChanged();
    void coloursChanged();

private:
    QVariant tagData(const QString &name, int role) const;
    QVariant cardData(const KeloCard &card, int role) const;

    QList<SearchItem> m_hits;
    QString m_query;
    QColor m_hitColour = Qt::red;
    QColor m_tagMarkColour = Qt::darkGreen;
};
