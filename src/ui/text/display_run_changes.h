#pragma once

#include "markup/display_run.h"

#include <QList>
#include <utility>

// Where two displays of card text differ, as raw ranges [start, end) of the
// newer content: what the styled editor must restyle after a change.
class DisplayRunChanges {
public:
    using Range = std::pair<qsizetype, qsizetype>;

    // The same content shown for two selections, whole or a piece of it: the
    // ranges of the runs that differ, neighbours merged.
    static QList<Range> forSelection(const QList<DisplayRun> &before,
                                     const QList<DisplayRun> &after);
    // After an edit that replaced `removed` characters at `from` by `added`
    // ones: from the first run that differs to the last one, runs after the
    // edit compared at their shifted place. Covers at least the inserted text.
    static Range forEdit(const QList<DisplayRun> &before, const QList<DisplayRun> &after,
                         qsizetype from, qsizetype removed, qsizetype added);

private:
    static bool sameAfterShift(const DisplayRun &before, const DisplayRun &after, qsizetype shift);
};
