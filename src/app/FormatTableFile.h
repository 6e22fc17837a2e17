#pragma once

#include <QString>

namespace veltrane::platform {
class FormatRegistry;
}

namespace veltrane::app {

// Loads the format table file at `path` into `registry` (merged with the ids it holds already),
// and from then on the registry's saves replace that file. A missing, oversized or damaged file
// gives the entries it holds whole.
void useFormatTableFile(platform::FormatRegistry& registry, const QString& path);

} // namespace veltrane::app
