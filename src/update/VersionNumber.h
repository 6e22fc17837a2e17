#pragma once

#include <QList>
#include <QStringView>

#include <compare>
#include <optional>

namespace veltrane::update {

// A release's dotted version such as "1.8" or "1.10.2": one to four whole numbers of at most
// nine digits each, ordered number by number, so 1.10 comes after 1.9. Missing trailing numbers
// count as 0: 1.8 and 1.8.0 are the same version.
class VersionNumber {
public:
    // Nothing for any other text: no signs, blanks, empty parts or letters.
    static std::optional<VersionNumber> parse(QStringView text);

    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b);
    friend bool operator==(const VersionNumber& a, const VersionNumber& b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    explicit VersionNumber(QList<int> parts) : m_parts(std::move(parts)) {}

    QList<int> m_parts;
};

// The version of the running program, from the build.
VersionNumber runningVersion();

} // namespace veltrane::update
