#pragma once

#include <string>

#include "app/options.hpp"

// Writes the help or version text to standard output. Returns the exit code: 0 when all of it
// was written, 1 after a message naming the reason when it was not (a full disc, for one), so
// a caller never takes a cut text for the whole.
int printToStandardOutput(const std::string& text, const std::string& what);

// One line naming the problem and where to read more, on standard error; returns the exit code
// of a usage error, 2.
int reportUsageError(const UsageError& error);
