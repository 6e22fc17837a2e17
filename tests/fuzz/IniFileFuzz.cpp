#include "app/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using veltrane::app::IniDocument;

namespace {

// True when both documents hold the same sections, keys and values in the same order.
bool sameContent(const IniDocument& a, const IniDocument& b)
{
    if (a.sections() != b.sections()) {
        return false;
    }
    for (const QString& section : a.sections()) {
        const QStringList keys = a.keys(section);
        if (keys != b.keys(section)) {
            return false;
        }
        for (const QString& key : keys) {
            if (a.value(section, key) != b.value(section, key)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Whatever the input, writing the parsed document and reading it back must give the same
// content, and writing that again the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IniDocument first =
        IniDocument::parse(QByteArrayView(data, static_cast<qsizetype>(size)));
    const QByteArray written = first.serialize();
    const IniDocument second = IniDocument::parse(written);
    if (!sameContent(first, second) || second.serialize() != written) {
        std::abort();
    }
    return 0;
}
