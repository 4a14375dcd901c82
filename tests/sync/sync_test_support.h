#pragma once

#include "storage/my_database.h"
#include "sync/sync_outcome.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

// Runs an operation of the cloud backup and waits for its outcome, the event
// loop running meanwhile. An outcome that comes after the wait gave up has a
// place to go.
inline SyncOutcome waitFor(const std::function<void(std::function<void(const SyncOutcome &)>)> &run,
                           int timeoutMs = 60000)
{
    const auto outcome = std::make_shared<std::optional<SyncOutcome>>();
    run([outcome](const SyncOutcome &result) { *outcome = result; });
    if (!QTest::qWaitFor([&] { return outcome->has_value(); }, timeoutMs)) {
        return SyncOutcome::failure(QStringLiteral("no outcome in time"));
    }
    return **outcome;
}

inline void addCard(const QString &title, const QString &content = QString())
{
    KeloCardRowPartial row;
    row.title = title;
    row.content = content;
    MyDatabase::instance().createOrUpdateKeloCardRow(row);
}

inline QStringList titlesIn(MyDatabase &database)
{
    QStringList titles;
    for (const KeloCardRow &row : database.listKeloCards().first()) {
        titles << row.title;
    }
    titles.sort();
    return titles;
}

// The files of a folder on disk, by name; the server's own hidden work files
// (Apache's ".davfs.tmp") are left out.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Copies are named by the second they were made in: the next one gets a name of its own.
inline void waitForNextSecond()
{
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    QVERIFY(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > second; }));
}
