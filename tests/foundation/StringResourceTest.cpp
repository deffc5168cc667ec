/*
 * Checks how a TResStrings object chooses a language from the locale, loads the matching module
 * file from the current directory and translates by entry position. The fixture supplies a
 * temporary directory, a locale the tests may change and an environment that ties both to a small
 * English table. A test writes its module before it builds TResStrings, since the construction is
 * where a bad module raises EQeltError. Other tests run the module parser directly on encoded
 * data, and the last one compares the built-in table with a stored copy so that existing
 * translations keep matching their entries.
 */
#include "foundation/DisplayText.h"
#include "foundation/LanguageModule.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "support/ScopedValue.h"
#include "support/TestFiles.h"
#include "support/PermissionChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A small program table with the awkward cases: a text at two entries, an empty (free) entry, a
// text with a trailing blank next to the same text without it.
const QStringList kEnglish = {
    QStringLiteral("Ground Fault"), QStringLiteral("Drill"),  QString(),
    QStringLiteral("Region "),      QStringLiteral("Region"), QStringLiteral("Ground Fault"),
    QStringLiteral("Cancel"),
};

QByteArray FrenchModule()
{
    // The first entry is split after \xA9 because a hex escape takes in every hex digit that
    // follows, and the "f" of "faut" is one. "R\xC3\xA9gion" needs no split, as "g" is not a hex
    // digit.
    return "QELT-LANGUAGE-MODULE 1\n"
           "ENTRIES 7\n"
           "D\xC3\xA9"
           "faut de terre\n"
           "Exercice\n"
           "\n"
           "R\xC3\xA9gion \n"
           "Zone\n"
           "Mise \xC3\xA0 la terre\n"
           "Annuler\n";
}

// Each test gets a fresh fixture, so modules written by one test are not seen by the next.
class TranslationTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // French (Canada) unless a test assigns another, so a test that leaves it alone needs
    // QYX-TOLC.FRC in dir.
    QLocale locale{QLocale::French, QLocale::Canada};

    // The environment for one TResStrings. The program's folder is deliberately different from
    // dir, so a module found in dir was found through CurrentDir and not beside the program.
    TResStringsEnvironment Env(const QStringList &table = kEnglish)
    {
        TResStringsEnvironment env;
        // Captures the fixture, not a copy of the locale: assigning to locale later also changes
        // what an already built TResStrings sees. The environment must therefore not be used after
        // the fixture is gone.
        env.Locale = [this] { return locale; };
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/QYX-TOLC");
        env.CurrentDir = dir.path();
        env.EnglishTable = table;
        return env;
    }

    // A plain literal passed as data ends at its first NUL when it becomes a QByteArray; data with
    // NUL bytes inside needs the constructor that takes a length.
    void WriteModule(const QString &name, const QByteArray &data)
    {
        qelttest::WriteWholeFile(dir.filePath(name), data);
    }

    // The message the construction raised; empty when it succeeded.
    QString CreateError(const TResStringsEnvironment &env)
    {
        // The object lives only inside the try block, as just the outcome of its construction
        // matters. An exception of a type other than EQeltError is not caught here and fails the
        // test.
        try {
            TResStrings strings(env);
        } catch (const EQeltError &e) {
            return e.Message();
        }
        return QString();
    }
};

TEST_F(TranslationTest, LocaleChoosesLanguageByTheRecognisedLists)
{
    struct Case
    {
        const char *locale;
        int id;
        // Empty when no module language serves the locale. That is separate from id 0: es_MX has
        // the id 2058 and still no language, while de_DE has neither.
        std::optional<TLanguage> language;
    };
    const Case cases[] = {
        {"en_US", 1033, std::nullopt},  {"fr_FR", 1036, FR_CA},         {"fr_CA", 3084, FR_CA},
        {"fr_BE", 2060, FR_CA},         {"fr_CH", 4108, FR_CA},         {"fr_MC", 6156, FR_CA},
        {"es_ES", 3082, ES_CO},         {"es_CO", 9226, ES_CO},         {"es_PR", 20490, ES_CO},
        {"es_MX", 2058, std::nullopt}, // Mexico, Argentina and Bolivia are not in the Spanish list
        {"es_AR", 11274, std::nullopt}, {"es_BO", 16394, std::nullopt}, {"pt_BR", 1046, PT_BR},
        {"pt_PT", 2070, std::nullopt},  {"de_DE", 0, std::nullopt},     {"C", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The two steps are checked apart, so a failure shows whether the id or the choice made
        // from it is wrong. For fr_BE the id is 2060, which then gives FR_CA, the one French the
        // program has.
        const int id = WindowsLocaleId(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(LanguageOfLocaleId(id), c.language);
    }
}

TEST_F(TranslationTest, EnglishRunOpensNoModuleAndPassesTextsThrough)
{
    locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Content that could not load as a module: if the English run opened this file, the
    // construction would raise an error and the test would fail.
    WriteModule(QStringLiteral("QYX-TOLC.FRC"), "garbage \xFF");
    TResStrings strings(Env());
    EXPECT_EQ(strings.Language(), EN_US);
    EXPECT_TRUE(strings.ModulePath().isEmpty());
    EXPECT_EQ(strings.Translate(QStringLiteral("Ground Fault")), QStringLiteral("Ground Fault"));
    EXPECT_EQ(strings.Translate(QStringLiteral("Exercice")), QStringLiteral("Exercice"));
}

TEST_F(TranslationTest, EachLanguageLoadsItsOwnModule)
{
    struct Case
    {
        QLocale locale;
        TLanguage language;
        const char *file;
    };
    const Case cases[] = {
        {QLocale(QLocale::French, QLocale::Canada), FR_CA, "QYX-TOLC.FRC"},
        {QLocale(QLocale::Spanish, QLocale::Colombia), ES_CO, "QYX-TOLC.ESO"},
        {QLocale(QLocale::Portuguese, QLocale::Brazil), PT_BR, "QYX-TOLC.PTB"},
    };
    // Changed in place by the replace calls below, so the order of the writes matters: the third
    // call looks for "Simulacro", which the second put there. All three files lie in dir together,
    // and only the word for "Drill" tells them apart.
    QByteArray module = FrenchModule();
    WriteModule(QStringLiteral("QYX-TOLC.FRC"), module);
    WriteModule(QStringLiteral("QYX-TOLC.ESO"), module.replace("Exercice", "Simulacro"));
    WriteModule(QStringLiteral("QYX-TOLC.PTB"), module.replace("Simulacro", "Simulado"));
    // Runs parallel to cases: entry i is the text expected from the module of case i.
    const char *drill[] = {"Exercice", "Simulacro", "Simulado"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        locale = cases[i].locale;
        TResStrings strings(Env());
        EXPECT_EQ(strings.Language(), cases[i].language);
        EXPECT_EQ(strings.ModulePath(), dir.filePath(QString::fromLatin1(cases[i].file)));
        EXPECT_EQ(strings.Translate(QStringLiteral("Drill")), QString::fromLatin1(drill[i]));
    }
}

TEST_F(TranslationTest, LooksUpBothDirectionsIgnoringCaseFirstEntryWins)
{
    WriteModule(QStringLiteral("QYX-TOLC.FRC"), FrenchModule());
    TResStrings strings(Env());
    struct Case
    {
        QString in, out;
    };
    // "Region " and "Region" differ only in the trailing blank and have different translations, so
    // the lookup must not trim. A text that is not found comes back unchanged.
    const Case toFrench[] = {
        {QStringLiteral("Drill"), QStringLiteral("Exercice")},
        {QStringLiteral("DRILL"), QStringLiteral("Exercice")},
        {QStringLiteral("ground fault"), QStringLiteral("Défaut de terre")}, // not "Mise à la terre"
        {QStringLiteral("Region "), QStringLiteral("Région ")},
        {QStringLiteral("Region"), QStringLiteral("Zone")},
        {QStringLiteral("Cancel"), QStringLiteral("Annuler")}, // after the empty entry: still aligned
        {QStringLiteral("Not in the table"), QStringLiteral("Not in the table")},
        {QString(), QString()},
    };
    for (const Case &c : toFrench)
        EXPECT_EQ(strings.Translate(c.in), c.out) << c.in.toStdString();

    // The direction follows the locale at each call: back to English once it is no longer French.
    locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Uses the same object and the module it loaded under the French locale. "Mise à la terre" is
    // at the sixth position, where the English table again has "Ground Fault", so both French
    // texts lead back to the same English one. "Drill" is not a French entry and passes through.
    const Case toEnglish[] = {
        {QStringLiteral("EXERCICE"), QStringLiteral("Drill")},
        {QStringLiteral("Mise à la terre"), QStringLiteral("Ground Fault")},
        {QStringLiteral("Annuler"), QStringLiteral("Cancel")},
        {QStringLiteral("Drill"), QStringLiteral("Drill")},
    };
    for (const Case &c : toEnglish)
        EXPECT_EQ(strings.Translate(c.in), c.out) << c.in.toStdString();
}

TEST_F(TranslationTest, ModuleIsFoundInTheCurrentDirectoryUnderTheNameCutAtTheFirstDot)
{
    auto env = Env();
    // Two dots in the name show where the cut falls: "qelt.v2.bin" becomes "qelt", not "qelt.v2",
    // and the folder part is dropped.
    env.ProgramFile = QStringLiteral("/somewhere/else/qelt.v2.bin");
    WriteModule(QStringLiteral("qelt.FRC"), FrenchModule());
    TResStrings strings(env);
    EXPECT_EQ(strings.ModulePath(), dir.filePath(QStringLiteral("qelt.FRC")));
}

TEST_F(TranslationTest, ModuleThatCannotBeReadOrDoesNotFitStopsWithTheSystemText)
{
    const QString path = dir.filePath(QStringLiteral("QYX-TOLC.FRC"));
    // Two texts separate the failures: this one when no regular, readable file is at the path, the
    // next one when the file is there but its content does not fit the program's table.
    const QString cannotLoad = QStringLiteral("Cannot load library ") + path;
    const QString misfit = QStringLiteral("EnumResourceNames failed for ") + path;
    // Both edits keep seven lines, so the count still agrees and only the comparison with empty
    // entries can refuse them. Here the third entry, free in kEnglish, gets the text "X"; in
    // filledEmptied the second, "Drill", loses its translation.
    QByteArray lastEmptyFilled = FrenchModule();
    lastEmptyFilled.replace("Exercice\n\n", "Exercice\nX\n");
    QByteArray filledEmptied = FrenchModule();
    filledEmptied.replace("Exercice\n", "\n");

    struct Case
    {
        const char *name;
        // Puts the faulty object at path just before the construction; it does nothing for the
        // missing file.
        std::function<void()> make;
        QString error;
    };
    // Most cases change one thing in a valid module, so that only the named fault can cause the
    // refusal. "Too few lines" cuts 8 bytes, exactly "Annuler" and its line feed, which leaves six
    // entries under a header that promises seven.
    const Case cases[] = {
        {"missing", [] {}, cannotLoad},
        {"directory", [&] { QDir(dir.path()).mkdir(QStringLiteral("QYX-TOLC.FRC")); }, cannotLoad},
        {"dangling link", [&] { QFile::link(dir.filePath(QStringLiteral("gone")), path); }, cannotLoad},
        {"named pipe", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, cannotLoad},
        {"too large to be a module",
         [&] {
             // Begins with a valid module and then grows one byte past the limit. The file can be
             // opened, hence the misfit text and not the one for loading.
             WriteModule("QYX-TOLC.FRC", FrenchModule());
             QFile(path).resize(kLanguageModuleMaxBytes + 1);
         },
         misfit},
        {"wrong header", [&] { WriteModule("QYX-TOLC.FRC", "QELT-LANGUAGE-MODULE 2\nENTRIES 7\n"); }, misfit},
        {"empty file", [&] { WriteModule("QYX-TOLC.FRC", ""); }, misfit},
        {"wrong count",
         [&] { WriteModule("QYX-TOLC.FRC", QByteArray(FrenchModule()).replace("ENTRIES 7", "ENTRIES 6")); },
         misfit},
        {"count not a number",
         [&] { WriteModule("QYX-TOLC.FRC", QByteArray(FrenchModule()).replace("ENTRIES 7", "ENTRIES -7")); },
         misfit},
        {"too few lines", [&] { WriteModule("QYX-TOLC.FRC", FrenchModule().chopped(8)); }, misfit},
        {"too many lines", [&] { WriteModule("QYX-TOLC.FRC", FrenchModule() + "Extra\n"); }, misfit},
        {"garbage bytes",
         [&] {
             // The length is given because the data ends in NUL bytes: 1 + 3 + 3 + 3 = 10. The
             // literal is split so that the "E" is not read as part of the hex escape.
             WriteModule("QYX-TOLC.FRC", QByteArray("\x7F"
                                                    "ELF\x02\x01\x01\0\0\0",
                                                    10));
         },
         misfit},
        {"invalid UTF-8 in an entry",
         [&] { WriteModule("QYX-TOLC.FRC", QByteArray(FrenchModule()).replace("Exercice", "Exer\xC3")); }, misfit},
        {"raw control character",
         [&] {
             // Without the length 4 the replacement would end at the NUL and be "Ex", an ordinary
             // entry that loads without error.
             WriteModule("QYX-TOLC.FRC", QByteArray(FrenchModule()).replace("Exercice", QByteArray("Ex\0r", 4)));
         },
         misfit},
        {"unknown escape",
         [&] { WriteModule("QYX-TOLC.FRC", QByteArray(FrenchModule()).replace("Exercice", "Exer\\q")); }, misfit},
        {"translation where the program's entry is empty", [&] { WriteModule("QYX-TOLC.FRC", lastEmptyFilled); },
         misfit},
        {"empty where the program's entry is filled", [&] { WriteModule("QYX-TOLC.FRC", filledEmptied); }, misfit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left at the same path. Both calls are needed, since remove
        // does not delete a directory and rmdir deletes nothing else; the one that does not apply
        // simply fails.
        QFile::remove(path);
        QDir(dir.path()).rmdir(QStringLiteral("QYX-TOLC.FRC"));
        c.make();
        EXPECT_EQ(CreateError(Env()), c.error);
    }
}

TEST_F(TranslationTest, UnreadableModuleStopsWithCannotLoadLibrary)
{
    const QString path = dir.filePath(QStringLiteral("QYX-TOLC.FRC"));
    WriteModule(QStringLiteral("QYX-TOLC.FRC"), FrenchModule());
    // Taken away after the module is written, so the content is valid and only the permissions can
    // stop the load.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    const qelttest::TScopedPermissionChecks checks; // root too is refused
    ASSERT_TRUE(checks.Active());
    EXPECT_EQ(CreateError(Env()), QStringLiteral("Cannot load library ") + path);
}

TEST_F(TranslationTest, GlobalRoutinesFollowTheProgramsObject)
{
    // Without a program object the global routines hand texts back as they are and report English,
    // even though the fixture's locale is French.
    ASSERT_EQ(ResStrings, nullptr);
    EXPECT_EQ(TranslateText(QStringLiteral("Drill")), QStringLiteral("Drill"));
    EXPECT_EQ(GetCurrentLanguage(), EN_US);

    WriteModule(QStringLiteral("QYX-TOLC.FRC"), FrenchModule());
    TResStrings strings(Env());
    // Declared after strings and so destroyed before it, which means the scope of the installed
    // pointer ends while the object it points at still exists.
    const qelttest::TScopedValue<TResStrings *> installed(ResStrings, &strings);
    EXPECT_EQ(TranslateText(QStringLiteral("Drill")), QStringLiteral("Exercice"));
    EXPECT_EQ(GetCurrentLanguage(), FR_CA);
}

// The built-in vocabulary: every entry survives the module format, and a module made from it loads
// and translates by position.
TEST_F(TranslationTest, VocabularyTranslatesThroughAModuleOfTheSameTable)
{
    const QStringList &table = DisplayTextTable();
    ASSERT_FALSE(table.isEmpty());
    QStringList entries;
    QString reason;
    ASSERT_TRUE(ParseLanguageModule(EncodeLanguageModule(table), table.size(), entries, reason))
        << reason.toStdString();
    EXPECT_EQ(entries, table);

    QStringList french;
    // Empty entries stay empty, because a translation at a free position makes the module a
    // misfit.
    for (const QString &text : table)
        french.append(text.isEmpty() ? QString() : QStringLiteral("fr:") + text);
    WriteModule(QStringLiteral("QYX-TOLC.FRC"), EncodeLanguageModule(french));
    TResStrings strings(Env(table));
    // The prefix shows that a text was really found, as an unknown one would come back without it.
    // The samples include a trailing blank and format placeholders, which must come through
    // unaltered.
    for (const char *text : {"Region ", "Ground Fault", "Drill", "Loop %d Device %3.3d", "N/A"}) {
        const QString english = QString::fromUtf8(text);
        EXPECT_EQ(strings.Translate(english), QStringLiteral("fr:") + english) << text;
    }
}

TEST(LanguageModuleFormat, ToleratesCrLfBomAndMissingFinalLineFeed)
{
    // The third entry holds the bytes C, two backslashes, n, one backslash, n. Read from left to
    // right, the doubled backslash gives one backslash, the n after it stays a letter, and the
    // last pair gives a line feed. It also ends the data without a line end of its own.
    const QByteArray data = "\xEF\xBB\xBFQELT-LANGUAGE-MODULE 1\r\nENTRIES 3\r\nA\\tB\r\n\r\nC\\\\n\\n";
    QStringList entries;
    QString reason;
    ASSERT_TRUE(ParseLanguageModule(data, 3, entries, reason)) << reason.toStdString();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("A\tB"), QString(), QStringLiteral("C\\n\n")}));
}

} // namespace

// A module translates by position, so an entry of the table never moves: the table as modules know it
// (a module of the English texts, kept with the tests) stands at the head of today's table, each entry
// as it was or emptied (a text no longer used keeps its place). A new text goes at the end; then the
// stored table takes it too (written with EncodeLanguageModule).
TEST(DisplayTextPositions, EveryEntryModulesKnowKeepsItsPlace)
{
    const QByteArray stored = qelttest::Fixture(QStringLiteral("language/display-text-positions.module"));
    const QList<QByteArray> lines = stored.split('\n');
    ASSERT_GE(lines.size(), 2);
    ASSERT_TRUE(lines.at(1).startsWith("ENTRIES "));
    // The parser needs the expected count, and today's table may be longer than the stored one, so
    // the count comes from the stored file itself: the text after the 8 characters of "ENTRIES ".
    const qsizetype count = lines.at(1).mid(8).trimmed().toLongLong();
    QStringList known;
    QString reason;
    ASSERT_TRUE(ParseLanguageModule(stored, count, known, reason)) << reason.toStdString();
    const QStringList &table = DisplayTextTable();
    ASSERT_GE(table.size(), known.size()) << "an entry was removed from the display-text table";
    // Only the stored part is compared, so entries added at the end pass. A position that is empty
    // in the stored table must stay empty: filling it would match neither condition.
    for (qsizetype i = 0; i < known.size(); ++i)
        ASSERT_TRUE(table.at(i) == known.at(i) || table.at(i).isEmpty())
            << "entry " << i << " moved or changed (\"" << known.at(i).toStdString() << "\" is now \""
            << table.at(i).toStdString() << "\"): new texts go at the end of the table";
}
