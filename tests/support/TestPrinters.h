#pragma once
// How the test programs print Qt's texts in a failure message: in words, not as the bytes of an
// object. The build puts this header at the top of every file of a test program (tests/CMakeLists.txt),
// ahead of GoogleTest, which finds these printers by the type. A parameterised case's row type
// prints itself through a PrintTo of its own beside it, naming its fields in words.
//
//   QString      "Read from panel complete"
//   QByteArray   "~\x01\x02|" (a byte outside printable ASCII as \xNN), or "" when empty
//   QStringList  {"Alpha", "Panel1"}
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &aText, std::ostream *aOut)
{
    *aOut << '"' << aText.toStdString() << '"';
}

inline void PrintTo(const QByteArray &aBytes, std::ostream *aOut)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    *aOut << '"';
    for (const char c : aBytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\')
            *aOut << '\\' << c;
        else if (b >= 0x20 && b < 0x7F)
            *aOut << c;
        else
            *aOut << "\\x" << kHex[b >> 4] << kHex[b & 0x0F];
    }
    *aOut << '"';
}

inline void PrintTo(const QStringList &aList, std::ostream *aOut)
{
    *aOut << '{';
    for (qsizetype i = 0; i < aList.size(); ++i) {
        if (i > 0)
            *aOut << ", ";
        PrintTo(aList.at(i), aOut);
    }
    *aOut << '}';
}
