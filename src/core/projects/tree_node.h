#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One node of a project's folder tree. The tree has two levels: folders at
// the top, card nodes inside them. A folder's properties are "title",
// "description" and "expanded"; a card node's id is its card's id and it
// has no properties and no children.
struct TreeNode {
    static inline const QString folderType = QStringLiteral("folder");
    static inline const QString cardType = QStringLiteral("kelo_card");
    static inline const QString titleKey = QStringLiteral("title");
    static inline const QString descriptionKey = QStringLiteral("description");
    static inline const QString expandedKey = QStringLiteral("expanded");

    // An absent id gets a new random id.
    explicit TreeNode(const QString &type, const std::optional<QString> &id = std::nullopt,
                      const QJsonObject &properties = {}, const QList<TreeNode> &children = {});

    static TreeNode folder(const QString &title, const QString &description);
    static TreeNode card(const QString &cardId);

    // Throws std::invalid_argument when "type" is not a text or "id" is
    // present but not a text.
    static TreeNode fromJson(const QJsonObject &json);
    // Keys in the order "id", "type", "properties", "children"; compact.
    QByteArray toJson() const;

    // The tree column's text: a JSON array of folders ("[]" for none).
    static QByteArray listToJson(const QList<TreeNode> &nodes);
    // Throws std::invalid_argument for text that is not a JSON array of nodes.
    static QList<TreeNode> listFromJson(const QByteArray &text);

    bool isFolder() const { return type == folderType; }
    QString title() const { return properties.value(titleKey).toString(); }
    QString description() const { return properties.value(descriptionKey).toString(); }
    // A folder's title, or "New added" in the current language when it has
    // none; throws std::logic_error for a card node.
    QString folderName() const;
    // "New added" in the current language: the title of the folder that
    // receives cards new to a project.
    static QString newAddedTitle();

    bool operator==(const TreeNode &other) const = default;

    QString id;
    QString type;
    QJsonObject properties;
    QList<TreeNode> children;
};
