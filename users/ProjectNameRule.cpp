/*
 * Decides which characters and whole names a project may have. Typing drops refused characters and
 * stops at the length limit, while a paste is taken whole or not at all. AcceptProjectName repeats
 * the character and length tests on the finished text, then adds the path check.
 */
#include "users/ProjectNameRule.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"

namespace {

constexpr char16_t kUnderscore = u'_';

} // namespace

bool IsRefusedNameChar(QChar aChar)
{
    const char16_t c = aChar.unicode();
    // Of the ASCII punctuation only - = [ ] _ and ` pass, as does everything above 127. Space
    // passes here because both callers turn it into an underscore first.
    return (c >= 33 && c <= 44) || c == 46 || c == 47 || (c >= 58 && c <= 60) || (c >= 62 && c <= 64) || c == 92
           || c == 94 || (c >= 123 && c <= 126) || c < 32 || c == 127;
}

std::optional<QChar> ProjectNameChar(QChar aTyped)
{
    if (aTyped == QLatin1Char(' '))
        return QChar(kUnderscore);
    if (IsRefusedNameChar(aTyped))
        return std::nullopt;
    return aTyped;
}

QString TypeIntoProjectName(const QString &aCurrent, const QString &aTyped)
{
    QString result = aCurrent;
    for (const QChar c : aTyped) {
        if (result.size() >= ProjectNameMaxLength)
            break;
        if (const std::optional<QChar> taken = ProjectNameChar(c))
            result += *taken;
    }
    return result;
}

std::optional<QString> PasteProjectName(const QString &aPasted, int aCurrentLength)
{
    QString result;
    for (const QChar c : aPasted) {
        const std::optional<QChar> taken = ProjectNameChar(c);
        if (!taken)
            return std::nullopt;
        result += *taken;
    }
    if (aCurrentLength + result.size() > ProjectNameMaxLength)
        return std::nullopt;
    return result;
}

std::optional<QString> AcceptProjectName(const QString &aName, QString *aWhy)
{
    QString name = aName.trimmed();
    // Trimming comes first, so " My Site " becomes "My_Site" without outer underscores.
    name.replace(QLatin1Char(' '), QChar(kUnderscore));
    const auto refuse = [aWhy](const QString &aReason) -> std::optional<QString> {
        if (aWhy)
            *aWhy = aReason;
        return std::nullopt;
    };
    if (name.isEmpty())
        return refuse(QStringLiteral("the name is empty"));
    if (name.size() > ProjectNameMaxLength)
        return refuse(QStringLiteral("the name is longer than %1 characters").arg(ProjectNameMaxLength));
    for (const QChar c : name)
        if (IsRefusedNameChar(c))
            return refuse(QStringLiteral("the name holds the character \"%1\"").arg(c));
    // CheckPathName reports by throwing; its EQeltError becomes an ordinary refusal, with the
    // message as the reason.
    try {
        CheckPathName(name, TPathNameKind::pnProject);
    } catch (const EQeltError &e) {
        return refuse(e.Message());
    }
    return name;
}
