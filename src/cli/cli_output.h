#pragma once

#include "cli_document.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Standard output belongs to the documents vintrel-cli prints. The core's own
// diagnostic lines (printed to standard output, or through Qt's logging) are
// silenced, so that standard output carries exactly one JSON document and
// standard error at most one line.
class CliOutput {
public:
    // Takes standard output over; create it before anything else runs.
    CliOutput();
    CliOutput(const CliOutput &) = delete;
    CliOutput &operator=(const CliOutput &) = delete;

    // Writes the document followed by a line feed; false when that failed.
    bool print(const CliDocument &document);
    // Writes one line to standard error.
    static void error(const QString &message);

private:
    QFile m_stdout;
};
