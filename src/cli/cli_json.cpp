/*
 * Builds compact JSON text by joining encoded pieces by hand. Names and plain values pass through
 * value(), which does the quoting and escaping, while nested documents are inserted as they are.
 * Joining text keeps the fields in the order given, where a QJsonObject would sort them by name.
 */
#include "cli_json.h"

#include "cards/time_texts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace CliJson {

QByteArray value(const QJsonValue &value)
{
    // QJsonDocument takes an array or an object at the top, not a bare value. The value is
    // therefore wrapped in an array and the two brackets are cut off again: 5 becomes [5], then 5.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray withField(const QByteArray &object, const Field &field)
{
    const QByteArray member = value(field.first) + ':' + value(field.second);
    // Relies on the last byte being the closing brace. {} becomes {"a":1} without a comma, and
    // {"x":2} becomes {"x":2,"a":1}.
    const QByteArray open = object.chopped(1);
    return open + (open.endsWith('{') ? "" : ",") + member + '}';
}

QByteArray object(const QList<Field> &fields)
{
    QList<Member> members;
    for (const Field &field : fields) {
        members.append({field.first, value(field.second)});
    }
    return objectOf(members);
}

QByteArray objectOf(const QList<Member> &members)
{
    QByteArrayList items;
    for (const Member &member : members) {
        // The second part is not escaped or checked; it must already be valid JSON.
        items.append(value(member.first) + ':' + member.second);
    }
    return '{' + items.join(',') + '}';
}

QByteArray tags(const QList<Tag> &tags)
{
    QJsonArray items;
    for (const Tag &tag : tags) {
        items.append(tag.toJson());
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

QList<Member> projectMembers(const Project &project, bool withTree)
{
    QList<Member> members = {
        {QStringLiteral("id"), value(project.id)},
        {QStringLiteral("name"), value(project.name)},
        {QStringLiteral("count"), value(project.count)},
        {QStringLiteral("createdAt"), value(isoLocalDateTime(project.createdAt))},
        {QStringLiteral("updatedAt"), value(isoLocalDateTime(project.updatedAt))},
    };
    if (withTree) {
        members.append({QStringLiteral("tree"), TreeNode::listToJson(project.tree)});
    }
    return members;
}

QByteArray projects(const QList<Project> &projects)
{
    QByteArrayList items;
    for (const Project &project : projects) {
        items.append(objectOf(projectMembers(project, false)));
    }
    return '[' + items.join(',') + ']';
}

QByteArray markdownImport(const MarkdownImportReport &report)
{
    QByteArrayList skipped;
    for (const MarkdownImportReport::Skipped &file : report.skipped) {
        skipped.append(
            object({{QStringLiteral("file"), file.file}, {QStringLiteral("reason"), file.reason}}));
    }
    // Without a project the field stays in the object as null.
    return objectOf({{QStringLiteral("cards"), value(report.cards)},
                     {QStringLiteral("tags"), value(report.tags)},
                     {QStringLiteral("project"),
                      value(report.project ? QJsonValue(*report.project) : QJsonValue())},
                     {QStringLiteral("skipped"), '[' + skipped.join(',') + ']'}});
}

} // namespace CliJson
