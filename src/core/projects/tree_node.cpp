/*
 * Converts project trees between TreeNode values and the JSON text they are stored as. Writing
 * goes back and forth between toJson() and listToJson() down the tree, and joins the text by hand
 * because QJsonObject would sort the keys. Reading parses the whole text first, then builds nodes
 * recursively through fromJson(), throwing on the first bad node, so a partly read tree is never
 * returned.
 */
#include "projects/tree_node.h"

#include "projects/project_texts.h"
#include "storage/random_id.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace {
const QString idKey = QStringLiteral("id");
const QString typeKey = QStringLiteral("type");
const QString propertiesKey = QStringLiteral("properties");
const QString childrenKey = QStringLiteral("children");

[[noreturn]] void invalid(const QString &problem)
{
    throw std::invalid_argument(problem.toStdString());
}

// QJsonDocument holds only an array or an object, so the value is wrapped in an array and the
// brackets are cut off again: the text a becomes ["a"], then "a" with its quotes and escapes in
// place.
QByteArray compact(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray member(const QString &key, const QByteArray &value)
{
    return compact(key) + ':' + value;
}

// The folder properties in the order a folder gets them, then any others.
QByteArray propertiesJson(const QJsonObject &properties)
{
    QStringList keys;
    for (const QString &key :
         {TreeNode::titleKey, TreeNode::descriptionKey, TreeNode::expandedKey}) {
        if (properties.contains(key)) {
            keys.append(key);
        }
    }
    // The remaining keys follow in QJsonObject's sorted order: expanded, title and x are written
    // as title, expanded, x.
    for (const QString &key : properties.keys()) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    QByteArrayList members;
    for (const QString &key : keys) {
        members.append(member(key, compact(properties.value(key))));
    }
    return '{' + members.join(',') + '}';
}

// A null counts as missing, so "id": null gets a random id instead of an error.
bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}
} // namespace

// Only an absent id is replaced; an empty string is kept as the id.
TreeNode::TreeNode(const QString &type, const std::optional<QString> &id,
                   const QJsonObject &properties, const QList<TreeNode> &children)
    : id(id.value_or(newRandomId())), type(type), properties(properties), children(children)
{
}

TreeNode TreeNode::folder(const QString &title, const QString &description)
{
    // "expanded" is left unset, so it is not written until something sets it.
    return TreeNode(folderType, std::nullopt,
                    QJsonObject{{titleKey, title}, {descriptionKey, description}});
}

TreeNode TreeNode::card(const QString &cardId)
{
    return TreeNode(cardType, cardId);
}

TreeNode TreeNode::fromJson(const QJsonObject &json)
{
    const QJsonValue type = json.value(typeKey);
    if (!type.isString()) {
        invalid(QStringLiteral("A tree node needs a text \"type\""));
    }
    const QJsonValue id = json.value(idKey);
    if (!absent(id) && !id.isString()) {
        invalid(QStringLiteral("The \"id\" of a tree node must be a text"));
    }
    QList<TreeNode> children;
    for (const QJsonValue &child : json.value(childrenKey).toArray()) {
        // A child that is not an object becomes an empty one here and then fails the "type" check,
        // while missing or non-array children simply give an empty list.
        children.append(fromJson(child.toObject()));
    }
    return TreeNode(type.toString(), absent(id) ? std::nullopt : std::optional(id.toString()),
                    json.value(propertiesKey).toObject(), children);
}

QByteArray TreeNode::toJson() const
{
    // All four keys are written even when empty: card c1 gives
    // {"id":"c1","type":"kelo_card","properties":{},"children":[]}.
    return '{' + member(idKey, compact(id)) + ',' + member(typeKey, compact(type)) + ',' +
           member(propertiesKey, propertiesJson(properties)) + ',' +
           member(childrenKey, listToJson(children)) + '}';
}

QByteArray TreeNode::listToJson(const QList<TreeNode> &nodes)
{
    QByteArrayList items;
    for (const TreeNode &node : nodes) {
        items.append(node.toJson());
    }
    return '[' + items.join(',') + ']';
}

QList<TreeNode> TreeNode::listFromJson(const QByteArray &text)
{
    // Empty text means no folders; the parser would report it as an error.
    if (text.isEmpty()) {
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        invalid(QStringLiteral("The project tree is not valid JSON: ") + error.errorString());
    }
    if (!document.isArray()) {
        invalid(QStringLiteral("The project tree is not a JSON array"));
    }
    QList<TreeNode> nodes;
    for (const QJsonValue &node : document.array()) {
        nodes.append(fromJson(node.toObject()));
    }
    return nodes;
}

QString TreeNode::folderName() const
{
    if (!isFolder()) {
        throw std::logic_error("This treeNode doesn't belong to folder type, cant get folderName");
    }
    // Only a missing or non-text title falls back; an empty title is returned as it is.
    return properties.value(titleKey).isString() ? title() : newAddedTitle();
}

QString TreeNode::newAddedTitle()
{
    return ProjectTexts::translated(ProjectTexts::newAdded);
}
