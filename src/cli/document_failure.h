#pragma once

#include "cli_document.h"

#include <stdexcept>

// The operation failed, yet what it found is worth printing: the document
// goes to standard output, the message to standard error, and the exit
// status says failure.
class DocumentFailure : public std::runtime_error {
public:
    DocumentFailure(const CliDocument &document, const char *message)
        : std::runtime_error(message), m_document(document)
    {
    }

    const CliDocument &document() const { return m_document; }

private:
    CliDocument m_document;
};
