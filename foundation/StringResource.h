#pragma once
// Translation of display texts between English and the user-interface language.
//
// The program's English string table (the display-text vocabulary) and a language module with the
// same table translated are held as two lists of equal order: the English text at position i and
// the translated text at position i are the same entry. A text is translated by finding it in one
// list (letter case ignored, the lowest position wins) and taking the entry at the same position
// from the other. A text that is in neither list comes back unchanged.
//
// The language is chosen once, from the system locale, when the object is created; the language
// module is a data file (see foundation/LanguageModule.h) found in the current directory under the
// program's base name with the language's suffix, e.g. "qelt.FRC".
#include "foundation/PropertyType.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Start-up stops with these texts; %1 is the module's full path.
inline constexpr char kCannotLoadLibrary[] = "Cannot load library %1";
inline constexpr char kEnumResourceNamesFailed[] = "EnumResourceNames failed for %1";

// The Windows locale identifier (decimal) that names the same language and country as locale, for
// the English, French, Spanish and Portuguese locales; 0 for any other locale.
int WindowsLocaleId(const QLocale &locale);

// The user-interface language for a locale identifier, by the three lists of recognised French,
// Spanish and Brazilian-Portuguese locales; no value for any other identifier (an English run).
std::optional<TLanguage> LanguageOfLocaleId(int localeId);

// The module file suffix of a language: ".FRC", ".ESO", ".PTB"; empty for EN_US.
QString LanguageModuleSuffix(TLanguage language);

// What the translation object reads from its surroundings. System() gives the real ones; tests put
// in their own.
struct TResStringsEnvironment
{
    // The locale, read at creation (to choose the language) and at every Translate (to choose
    // the direction).
    std::function<QLocale()> Locale;
    // The program file as it was started (argv[0]); the module's base name is its file name cut
    // at the first ".".
    QString ProgramFile;
    // The folder searched for the language module.
    QString CurrentDir;
    // The program's English string table in entry order. An empty entry is a position kept free.
    QStringList EnglishTable;

    // QLocale::system(), the program's own name, the process's current directory and the
    // display-text vocabulary.
    static TResStringsEnvironment System();
};

class TResStrings
{
public:
    // Chooses the language from the system locale and, for French, Spanish or Portuguese, loads
    // the language module. Throws EQeltError with "Cannot load library %s" when the module is
    // missing or cannot be read, and with "EnumResourceNames failed for %s" when its content does
    // not fit the program's string table.
    TResStrings();
    explicit TResStrings(TResStringsEnvironment environment);
    ~TResStrings();
    TResStrings(const TResStrings &) = delete;
    TResStrings &operator=(const TResStrings &) = delete;

    // The text in the other language: English to the user's language while the locale is one of
    // the recognised ones, the user's language to English otherwise. Unchanged when not found or
    // in an English run. No failure.
    QString Translate(const QString &Str) const;

    TLanguage Language() const { return fLanguage; }
    void SetLanguage(TLanguage language) { fLanguage = language; }

    // The module file that was loaded; empty in an English run.
    const QString &ModulePath() const { return fModulePath; }

private:
    // A list of texts with a case-blind index to the lowest position of each text.
    class THashedStrings
    {
    public:
        void Add(const QString &text);
        qsizetype IndexOf(const QString &text) const; // -1 when absent
        const QString &At(qsizetype i) const { return fItems.at(i); }
        qsizetype Count() const { return fItems.size(); }

    private:
        QStringList fItems;
        QHash<QString, qsizetype> fIndex; // case-folded text -> first position
    };

    void LoadLanguageModule(const QString &BaseName, TLanguage Language);
    QString EnglishToLocal(const QString &Str) const;
    QString LocalToEnglish(const QString &Str) const;

    std::unique_ptr<THashedStrings> fEngStrings; // absent in an English run
    std::unique_ptr<THashedStrings> fFrStrings;  // the French, Spanish or Portuguese texts
    TLanguage fLanguage = EN_US;
    TResStringsEnvironment fEnvironment;
    QString fModulePath;
};

// The program's translation object. The file-naming object creates and owns it at start-up and sets
// this pointer; null before that, when texts pass through unchanged and the language is EN_US.
extern TResStrings *ResStrings;

// ResStrings.Translate(Text). Every text passed here must be an entry of the display-text table
// (foundation/DisplayText.h); a test reads the sources and checks each literal and named constant
// passed, and each text marked QELT_TR_NOOP.
QString TranslateText(const QString &Text);

// Marks a text that reaches translation other than as the literal or named constant passed (a table
// cell, a variable): it stands for the text itself. The call that translates such texts says so in a
// comment naming QELT_TR_NOOP on its line.
#define QELT_TR_NOOP(text) text
// ResStrings.Language.
TLanguage GetCurrentLanguage();
