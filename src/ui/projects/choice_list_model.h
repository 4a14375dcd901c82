#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The options of a dialog that picks one thing (a project, a folder): an id,
// the text shown and whether it can be chosen.
class ChoiceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controllers")
    Q_PROPERTY(int count READ count NOTIFY choicesChanged)
public:
    struct Choice {
        QString id;
        QString label;
        bool enabled = true;
    };
    enum Role { ChoiceIdRole = Qt::UserRole + 1, LabelRole, EnabledRole };

    explicit ChoiceListModel(QObject *parent = nullptr);

    void setChoices(const QList<Choice> &choices);
    int count() const { return int(m_choices.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void choicesChanged();

private:
    QList<Choice> m_choices;
};
