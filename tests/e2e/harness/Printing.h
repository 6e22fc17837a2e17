#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Qt text in GoogleTest messages and value printouts. These live beside the Qt types (the
// global namespace) so that argument-dependent lookup finds them.

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

inline std::ostream& operator<<(std::ostream& out, const QByteArray& bytes)
{
    return out << bytes.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
