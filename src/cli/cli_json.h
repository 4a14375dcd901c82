#pragma once

#include "cards/kelo_card.h"
#include "cards/tag.h"
#include "mdimport/markdown_import_report.h"
#include "projects/project.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// The compact JSON documents vintrel-cli prints.
namespace CliJson {

using Field = QPair<QString, QJsonValue>;
// A field whose value is a JSON document already.
using Member = QPair<QString, QByteArray>;

// An object with the fields in the given order.
QByteArray object(const QList<Field> &fields);
QByteArray objectOf(const QList<Member> &members);
// A single value (a number, a text, ...).
QByteArray value(const QJsonValue &value);
QByteArray tags(const QList<Tag> &tags);
// The object (a compact JSON object) with one more field at its end.
QByteArray withField(const QByteArray &object, const Field &field);
// A project: id, name, count, the two times and, when asked, its tree in the
// form it is stored in.
QList<Member> projectMembers(const Project &project, bool withTree);
QByteArray projects(const QList<Project> &projects);
// {"cards","tags","project","skipped":[{"file","reason"}]}
QByteArray markdownImport(const MarkdownImportReport &report);

} // namespace CliJson
