// Every text the program passes to translation must be an entry of the display-text table, or no
// language module can translate it. The sources are read at test time, so a text added by later code
// is checked without a new test:
//   - a literal argument of TranslateText (or TResStrings::Translate), also inside QString::fromLatin1,
//     QStringLiteral and the like;
//   - a named text constant used as that argument, followed to its definition;
//   - every text marked QELT_TR_NOOP (table cells and other texts that reach translation through a
//     variable).
// An argument that is neither (a table member, a parameter) must carry the comment "QELT_TR_NOOP" on
// its line, saying that its texts are marked where they are defined.
#include "foundation/DisplayText.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// ---- A small C++ tokenizer: enough for names, punctuation and string literals ---------------------

enum class TTokKind { Ident, String, Punct, Other };

struct TToken
{
    TTokKind Kind;
    QString Text; // identifier or punctuation as written; a string literal's decoded value
    int Line;
};

struct TSourceFile
{
    QString Path; // relative to the source folder
    std::vector<TToken> Tokens;
    std::set<int> MarkedLines; // lines with a comment naming QELT_TR_NOOP
};

void AppendUtf8(QByteArray &out, uint code)
{
    const QString s = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    out += s.toUtf8();
}

// Decodes the body of a narrow string literal (between its quotes) with the C++ escapes.
QString DecodeLiteral(const QByteArray &body)
{
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c != '\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const char e = body.at(++i);
        const auto hexRun = [&](qsizetype maxDigits) {
            uint v = 0;
            qsizetype n = 0;
            while (n < maxDigits && i + 1 < body.size() && std::isxdigit(uchar(body.at(i + 1)))) {
                v = v * 16 + uint(QByteArray(1, body.at(++i)).toUInt(nullptr, 16));
                ++n;
            }
            return v;
        };
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': out += char(hexRun(8)); break;
        case 'u': AppendUtf8(out, hexRun(4)); break;
        case 'U': AppendUtf8(out, hexRun(8)); break;
        default:
            if (e >= '0' && e <= '7') {
                uint v = uint(e - '0');
                for (int n = 0; n < 2 && i + 1 < body.size() && body.at(i + 1) >= '0' && body.at(i + 1) <= '7';
                     ++n)
                    v = v * 8 + uint(body.at(++i) - '0');
                out += char(v);
            } else {
                out += e; // \\ \" \' \?
            }
        }
    }
    return QString::fromUtf8(out);
}

TSourceFile Tokenize(const QString &path, const QByteArray &src)
{
    TSourceFile file{path, {}, {}};
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = src.size();
    const auto isIdent = [](char c) { return std::isalnum(uchar(c)) || c == '_'; };
    while (i < n) {
        const char c = src.at(i);
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(uchar(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && src.at(i + 1) == '/') {
            const qsizetype end = src.indexOf('\n', i);
            const QByteArray comment = src.mid(i, end < 0 ? -1 : end - i);
            if (comment.contains("QELT_TR_NOOP"))
                file.MarkedLines.insert(line);
            i = end < 0 ? n : end;
        } else if (c == '/' && i + 1 < n && src.at(i + 1) == '*') {
            const qsizetype end = src.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(src.mid(i, stop - i).count('\n'));
            i = stop;
        } else if (c == 'R' && i + 1 < n && src.at(i + 1) == '"') {
            // Raw string: R"delim( ... )delim"
            const qsizetype open = src.indexOf('(', i);
            const QByteArray delim = src.mid(i + 2, open - i - 2);
            const qsizetype close = src.indexOf(")" + delim + "\"", open);
            const qsizetype stop = close < 0 ? n : close + delim.size() + 2;
            file.Tokens.push_back(
                {TTokKind::String, QString::fromUtf8(src.mid(open + 1, close - open - 1)), line});
            line += int(src.mid(i, stop - i).count('\n'));
            i = stop;
        } else if (c == '"' || c == '\'') {
            qsizetype j = i + 1;
            while (j < n && src.at(j) != c && src.at(j) != '\n')
                j += src.at(j) == '\\' ? 2 : 1;
            if (c == '"')
                file.Tokens.push_back({TTokKind::String, DecodeLiteral(src.mid(i + 1, j - i - 1)), line});
            else
                file.Tokens.push_back({TTokKind::Other, QString(), line});
            i = j + 1;
        } else if (isIdent(c)) {
            qsizetype j = i;
            while (j < n && isIdent(src.at(j)))
                ++j;
            const QString word = QString::fromLatin1(src.mid(i, j - i));
            i = j;
            // An encoding prefix belongs to the literal that follows it.
            if (i < n && src.at(i) == '"' && (word == "u8" || word == "u" || word == "U" || word == "L"))
                continue;
            file.Tokens.push_back(
                {std::isdigit(uchar(word.front().toLatin1())) ? TTokKind::Other : TTokKind::Ident, word, line});
        } else if (c == ':' && i + 1 < n && src.at(i + 1) == ':') {
            file.Tokens.push_back({TTokKind::Punct, QStringLiteral("::"), line});
            i += 2;
        } else if (c == '-' && i + 1 < n && src.at(i + 1) == '>') {
            file.Tokens.push_back({TTokKind::Punct, QStringLiteral("->"), line});
            i += 2;
        } else {
            file.Tokens.push_back({TTokKind::Punct, QString(QLatin1Char(c)), line});
            ++i;
        }
    }
    return file;
}

// ---- What the scan finds -----------------------------------------------------------------------

// Names that only wrap a text: QString::fromLatin1("..."), QStringLiteral("..."), ...
const QSet<QString> kWrappers = {"QString",           "fromLatin1",    "fromUtf8",          "fromLocal8Bit",
                                 "QStringLiteral",    "QLatin1String", "QLatin1StringView", "QStringView",
                                 "QByteArrayLiteral", "QByteArray"};
// The functions whose argument is translated.
const QSet<QString> kTranslators = {"TranslateText", "Translate"};
// Words that may stand before a call (anything else before the name makes it a declaration).
const QSet<QString> kBeforeCall = {"return", "throw", "case", "co_return", "else", "do"};

struct TUse
{
    QString Where; // file:line
    QString Text;
};

struct TScan
{
    std::vector<TUse> Texts; // each text that reaches translation, with where it stands
    QStringList Unresolved;  // calls whose texts could not be found, file:line and argument
    int Calls = 0;
};

bool IsWrapperOrParen(const TToken &t)
{
    return (t.Kind == TTokKind::Ident && kWrappers.contains(t.Text))
           || (t.Kind == TTokKind::Punct && (t.Text == "(" || t.Text == ")" || t.Text == "::"));
}

// The text constants defined in a file: NAME = "..."; NAME[] = "..."; NAME{"..."} (wrappers allowed).
void CollectConstants(const TSourceFile &f, std::multimap<QString, std::pair<QString, QString>> &constants)
{
    const auto &t = f.Tokens;
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].Kind != TTokKind::Ident)
            continue;
        size_t j = i + 1;
        if (t[j].Text == "[" && j + 1 < t.size() && t[j + 1].Text == "]")
            j += 2;
        if (j >= t.size() || (t[j].Text != "=" && t[j].Text != "{"))
            continue;
        ++j;
        while (j < t.size() && IsWrapperOrParen(t[j]) && t[j].Text != ")")
            ++j;
        QString text;
        bool any = false;
        while (j < t.size() && t[j].Kind == TTokKind::String) {
            text += t[j].Text;
            any = true;
            ++j;
        }
        while (j < t.size() && t[j].Text == ")")
            ++j;
        if (any && j < t.size() && (t[j].Text == ";" || t[j].Text == "}" || t[j].Text == ","))
            constants.insert({t[i].Text, {f.Path, text}});
    }
}

TScan Scan(const std::vector<TSourceFile> &files)
{
    std::multimap<QString, std::pair<QString, QString>> constants; // name -> (file, text)
    for (const TSourceFile &f : files)
        CollectConstants(f, constants);

    TScan scan;
    for (const TSourceFile &f : files) {
        const auto &t = f.Tokens;
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            const QString where = QStringLiteral("%1:%2").arg(f.Path).arg(t[i].Line);
            if (t[i].Kind != TTokKind::Ident || t[i + 1].Text != "(")
                continue;
            // Marked texts, wherever they stand.
            if (t[i].Text == "QELT_TR_NOOP") {
                QString text;
                size_t j = i + 2;
                for (; j < t.size() && t[j].Kind == TTokKind::String; ++j)
                    text += t[j].Text;
                if (j > i + 2 && j < t.size() && t[j].Text == ")")
                    scan.Texts.push_back({where, text});
                continue;
            }
            if (!kTranslators.contains(t[i].Text))
                continue;
            if (i > 0) {
                const TToken &before = t[i - 1];
                if ((before.Kind == TTokKind::Ident && !kBeforeCall.contains(before.Text)) || before.Text == "::"
                    || before.Text == "~")
                    continue; // a declaration or definition, not a call
            }
            // The argument: the tokens up to the matching parenthesis.
            std::vector<TToken> arg;
            int depth = 0;
            size_t j = i + 1;
            for (; j < t.size(); ++j) {
                if (t[j].Text == "(")
                    ++depth;
                else if (t[j].Text == ")" && --depth == 0)
                    break;
                if (j > i + 1)
                    arg.push_back(t[j]);
            }
            ++scan.Calls;
            std::vector<TToken> core;
            for (const TToken &a : arg)
                if (!IsWrapperOrParen(a))
                    core.push_back(a);
            QString argText;
            for (const TToken &a : arg)
                argText += a.Kind == TTokKind::String ? QLatin1Char('"') + a.Text + QLatin1Char('"') : a.Text;

            const bool allStrings = !core.empty() && std::all_of(core.begin(), core.end(), [](const TToken &a) {
                return a.Kind == TTokKind::String;
            });
            const bool allNames = !core.empty() && std::all_of(core.begin(), core.end(), [](const TToken &a) {
                return a.Kind == TTokKind::Ident;
            });
            if (allStrings) {
                QString text;
                for (const TToken &a : core)
                    text += a.Text;
                scan.Texts.push_back({where, text});
                continue;
            }
            if (allNames) {
                // A named constant, perhaps qualified (Namespace::Name): its definition in this file
                // first, else every definition of that name.
                const auto range = constants.equal_range(core.back().Text);
                std::vector<QString> own, any;
                for (auto it = range.first; it != range.second; ++it) {
                    any.push_back(it->second.second);
                    if (it->second.first == f.Path)
                        own.push_back(it->second.second);
                }
                const std::vector<QString> &texts = own.empty() ? any : own;
                if (!texts.empty()) {
                    for (const QString &text : texts)
                        scan.Texts.push_back({where + " (" + core.back().Text + ")", text});
                    continue;
                }
            }
            if (f.MarkedLines.count(t[i].Line) == 0)
                scan.Unresolved << where + ": " + argText;
        }
    }
    return scan;
}

std::vector<TSourceFile> ReadCoreSources()
{
    const QString root = qelttest::SourceDir();
    const char *const subsystems[] = {"foundation", "property_model", "file_formats", "devices",
                                      "panels",     "comm",           "users",        "main",
                                      "editors",    "diagnostics",    "reports"};
    std::vector<TSourceFile> files;
    for (const char *sub : subsystems) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(sub), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                files.push_back(Tokenize(path.mid(root.size() + 1), f.readAll()));
        }
    }
    return files;
}

QStringList MissingFromTable(const TScan &scan)
{
    const QStringList &table = DisplayTextTable();
    const QSet<QString> known(table.begin(), table.end());
    QStringList missing;
    for (const TUse &u : scan.Texts)
        if (!known.contains(u.Text))
            missing << u.Where + ": \"" + u.Text + "\"";
    return missing;
}

// ---- The tests ------------------------------------------------------------------------------------

TEST(TranslatedTextsTest, EveryTextPassedToTranslationIsInTheTable)
{
    const std::vector<TSourceFile> files = ReadCoreSources();
    ASSERT_GT(files.size(), 50u) << "the sources were not found below " << qelttest::SourceDir().toStdString();
    const TScan scan = Scan(files);
    // The scan itself works: it reaches the texts of calls known to be there.
    EXPECT_GE(scan.Calls, 5);
    QStringList found;
    for (const TUse &u : scan.Texts)
        found << u.Text;
    for (const char *known : {"Region cannot be blank", "Conversion Error", "VQ44"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(known))) << known;

    const QStringList missing = MissingFromTable(scan);
    EXPECT_TRUE(missing.isEmpty()) << "missing from the display-text table (foundation/DisplayText.cpp):\n  "
                                   << missing.join("\n  ").toStdString();
    EXPECT_TRUE(scan.Unresolved.isEmpty())
        << "translated texts that cannot be followed to their definition; mark the texts with QELT_TR_NOOP and "
           "say so in a comment on the call's line:\n  "
        << scan.Unresolved.join("\n  ").toStdString();
}

// The scan over small sources: each way a text reaches translation is found, and one the table lacks
// is reported with its place.
TEST(TranslatedTextsTest, ScanFindsEveryFormOfTranslatedText)
{
    const QByteArray source = R"cpp(
namespace Msg { inline constexpr QLatin1StringView Qualified{"Q text"}; }
const char *const kNamed = "Named " "text\r\n";
const char kArray[] = "Array \u00A0text";
struct TRow { const char *Name; };
constexpr TRow kRows[] = {{QELT_TR_NOOP("Row text")}};
QString TranslateText(const QString &Text); // a declaration is no call
void f(const TRow &r)
{
    TranslateText("Literal");
    TranslateText(QStringLiteral("Wrapped"));
    TranslateText(QString::fromLatin1(kNamed)).replace("%d", "1");
    TranslateText(QString::fromUtf8(kArray));
    TranslateText(QString(Msg::Qualified));
    TranslateText(QString::fromLatin1(r.Name)); // texts marked QELT_TR_NOOP in kRows
    ResStrings->Translate(someVariable);
    // TranslateText("in a comment") is not a call
}
)cpp";
    const TScan scan = Scan({Tokenize("x.cpp", source)});
    QStringList texts;
    for (const TUse &u : scan.Texts)
        texts << u.Text;
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{"Array \u00A0text", "Literal", "Named text\r\n", "Q text", "Row text", "Wrapped"}));
    EXPECT_EQ(scan.Unresolved, (QStringList{"x.cpp:16: someVariable"}));
    EXPECT_EQ(scan.Calls, 7);
}

} // namespace
