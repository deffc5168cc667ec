#include "foundation/StringResource.h"

#include "foundation/DisplayText.h"
#include "foundation/LanguageModule.h"
#include "foundation/QeltError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <iterator>
#include <span>

TResStrings *ResStrings = nullptr;

namespace {

// Windows locale identifiers of the languages the program knows, by language and country.
struct TLocaleIdEntry
{
    QLocale::Language Lang;
    QLocale::Territory Territory;
    int Id;
};

constexpr TLocaleIdEntry kLocaleIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::French, QLocale::Monaco, 6156},
    // Spain's locale is the modern-sort one (3082); 1034 is the traditional sort of the same country.
    {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::Guatemala, 4106},
    {QLocale::Spanish, QLocale::CostaRica, 5130},
    {QLocale::Spanish, QLocale::Panama, 6154},
    {QLocale::Spanish, QLocale::DominicanRepublic, 7178},
    {QLocale::Spanish, QLocale::Venezuela, 8202},
    {QLocale::Spanish, QLocale::Colombia, 9226},
    {QLocale::Spanish, QLocale::Peru, 10250},
    {QLocale::Spanish, QLocale::Argentina, 11274},
    {QLocale::Spanish, QLocale::Ecuador, 12298},
    {QLocale::Spanish, QLocale::Chile, 13322},
    {QLocale::Spanish, QLocale::Uruguay, 14346},
    {QLocale::Spanish, QLocale::Paraguay, 15370},
    {QLocale::Spanish, QLocale::Bolivia, 16394},
    {QLocale::Spanish, QLocale::ElSalvador, 17418},
    {QLocale::Spanish, QLocale::Honduras, 18442},
    {QLocale::Spanish, QLocale::Nicaragua, 19466},
    {QLocale::Spanish, QLocale::PuertoRico, 20490},
    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
};

// The recognised locales of each language. Mexico (2058), Argentina (11274), Bolivia (16394) and
// the traditional sort of Spain (1034) are not among the Spanish ones: those run in English.
constexpr int kFrenchLocales[] = {1036, 2060, 3084, 4108, 5132, 6156};
constexpr int kSpanishLocales[] = {3082,  4106,  5130,  6154,  7178,  8202,  9226,  10250,
                                   12298, 13322, 14346, 15370, 17418, 18442, 19466, 20490};
constexpr int kPortugueseLocales[] = {1046};

struct TLanguageLocales
{
    TLanguage Language;
    std::span<const int> Ids;
    const char *Suffix;
};

constexpr TLanguageLocales kLanguageLocales[] = {
    {FR_CA, kFrenchLocales, ".FRC"},
    {ES_CO, kSpanishLocales, ".ESO"},
    {PT_BR, kPortugueseLocales, ".PTB"},
};

// The program's name as it was started: the edition and the module name follow the name it was
// called by (a link named after an edition), not the file the link points to.
QString StartedProgramFile()
{
    const QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty() && !args.first().isEmpty())
        return args.first();
    return QCoreApplication::applicationFilePath();
}

} // namespace

int WindowsLocaleId(const QLocale &locale)
{
    const auto it = std::find_if(std::begin(kLocaleIds), std::end(kLocaleIds), [&](const TLocaleIdEntry &e) {
        return e.Lang == locale.language() && e.Territory == locale.territory();
    });
    return it == std::end(kLocaleIds) ? 0 : it->Id;
}

std::optional<TLanguage> LanguageOfLocaleId(int localeId)
{
    for (const TLanguageLocales &entry : kLanguageLocales) {
        if (std::find(entry.Ids.begin(), entry.Ids.end(), localeId) != entry.Ids.end())
            return entry.Language;
    }
    return std::nullopt;
}

QString LanguageModuleSuffix(TLanguage language)
{
    for (const TLanguageLocales &entry : kLanguageLocales) {
        if (entry.Language == language)
            return QString::fromLatin1(entry.Suffix);
    }
    return QString();
}

TResStringsEnvironment TResStringsEnvironment::System()
{
    TResStringsEnvironment env;
    env.Locale = [] { return QLocale::system(); };
    env.ProgramFile = StartedProgramFile();
    env.CurrentDir = QDir::currentPath();
    env.EnglishTable = DisplayTextTable();
    return env;
}

// --- THashedStrings ---------------------------------------------------------------------------

void TResStrings::THashedStrings::Add(const QString &text)
{
    // The index keeps the first position of a text: later duplicates never replace it.
    const QString key = text.toCaseFolded();
    if (!fIndex.contains(key))
        fIndex.insert(key, fItems.size());
    fItems.append(text);
}

qsizetype TResStrings::THashedStrings::IndexOf(const QString &text) const
{
    const auto it = fIndex.constFind(text.toCaseFolded());
    return it == fIndex.constEnd() ? -1 : it.value();
}

// --- TResStrings ------------------------------------------------------------------------------

TResStrings::TResStrings() : TResStrings(TResStringsEnvironment::System()) {}

TResStrings::TResStrings(TResStringsEnvironment environment) : fEnvironment(std::move(environment))
{
    fLanguage = EN_US;
    const QLocale locale = fEnvironment.Locale ? fEnvironment.Locale() : QLocale::system();
    const std::optional<TLanguage> language = LanguageOfLocaleId(WindowsLocaleId(locale));
    if (!language)
        return; // English: nothing is loaded, every text passes through.

    fLanguage = *language;
    fEngStrings = std::make_unique<THashedStrings>();
    fFrStrings = std::make_unique<THashedStrings>();
    // The base name is cut at the first ".", so "qelt.bin" looks for "qelt.FRC".
    const QString baseName = QFileInfo(fEnvironment.ProgramFile).fileName().section(QLatin1Char('.'), 0, 0);
    LoadLanguageModule(baseName, EN_US);
    LoadLanguageModule(baseName, fLanguage);
}

TResStrings::~TResStrings() = default;

void TResStrings::LoadLanguageModule(const QString &BaseName, TLanguage Language)
{
    const QStringList &english = fEnvironment.EnglishTable;
    if (Language == EN_US) {
        // The English table is built into the program: its non-empty entries, in table order.
        for (const QString &text : english) {
            if (!text.isEmpty())
                fEngStrings->Add(text);
        }
        return;
    }

    const QString path = QDir(fEnvironment.CurrentDir).absoluteFilePath(BaseName + LanguageModuleSuffix(Language));
    const auto misfit = [&](const QString &reason) {
        qWarning().noquote() << "Language module" << path << "does not fit the program:" << reason;
        return EQeltError(QString::fromLatin1(kEnumResourceNamesFailed).arg(path));
    };
    // Only a regular file can be a module: a directory cannot be read, and reading a named pipe
    // or a device would hold start-up for as long as it pleases.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw EQeltError(QString::fromLatin1(kCannotLoadLibrary).arg(path));
    if (file.size() > kLanguageModuleMaxBytes)
        throw misfit(QStringLiteral("%1 bytes, more than a module can hold").arg(file.size()));
    const QByteArray data = file.read(kLanguageModuleMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw EQeltError(QString::fromLatin1(kCannotLoadLibrary).arg(path));
    if (data.size() > kLanguageModuleMaxBytes)
        throw misfit(QStringLiteral("more bytes than a module can hold"));

    QStringList translated;
    QString reason;
    if (!ParseLanguageModule(data, english.size(), translated, reason))
        throw misfit(reason);
    // Both lists leave empty entries out; they stay aligned only when the module is empty at
    // exactly the program's empty entries.
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (english.at(i).isEmpty() != translated.at(i).isEmpty())
            throw misfit(QStringLiteral("entry %1 (line %2) is %3 where the program's is %4")
                             .arg(i)
                             .arg(i + 3)
                             .arg(translated.at(i).isEmpty() ? QStringLiteral("empty") : QStringLiteral("filled"))
                             .arg(english.at(i).isEmpty() ? QStringLiteral("empty") : QStringLiteral("filled")));
    }
    for (const QString &text : std::as_const(translated)) {
        if (!text.isEmpty())
            fFrStrings->Add(text);
    }
    fModulePath = path;
}

QString TResStrings::Translate(const QString &Str) const
{
    const QLocale locale = fEnvironment.Locale ? fEnvironment.Locale() : QLocale::system();
    return LanguageOfLocaleId(WindowsLocaleId(locale)) ? EnglishToLocal(Str) : LocalToEnglish(Str);
}

QString TResStrings::EnglishToLocal(const QString &Str) const
{
    if (!fEngStrings)
        return Str;
    const qsizetype i = fEngStrings->IndexOf(Str);
    return i < 0 ? Str : fFrStrings->At(i);
}

QString TResStrings::LocalToEnglish(const QString &Str) const
{
    if (!fFrStrings)
        return Str;
    const qsizetype i = fFrStrings->IndexOf(Str);
    return i < 0 ? Str : fEngStrings->At(i);
}

QString TranslateText(const QString &Text)
{
    return ResStrings ? ResStrings->Translate(Text) : Text; // callers' texts checked there (QELT_TR_NOOP)
}

TLanguage GetCurrentLanguage()
{
    return ResStrings ? ResStrings->Language() : EN_US;
}
