#pragma once
// A French run whose language module translates every entry of the program's vocabulary as "fr:"
// followed by the English text, installed as the program's translation object for the guard's
// life. A text that passes through TranslateText and is in the vocabulary comes out with the
// prefix; any other text comes out as it went in.
#include "foundation/DisplayText.h"
#include "foundation/LanguageModule.h"
#include "foundation/StringResource.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

class TPrefixedLanguageRun
{
public:
    static constexpr const char *Prefix = "fr:";

    TPrefixedLanguageRun()
    {
        const QStringList &table = DisplayTextTable();
        QStringList french;
        for (const QString &text : table)
            french.append(text.isEmpty() ? QString() : QLatin1String(Prefix) + text);
        QFile module(fDir.filePath(QStringLiteral("QYX-TOLC.FRC")));
        if (!module.open(QIODevice::WriteOnly) || module.write(EncodeLanguageModule(french)) < 0)
            throw std::runtime_error("cannot write the language module");
        module.close();

        TResStringsEnvironment env;
        env.Locale = [] { return QLocale(QLocale::French, QLocale::Canada); };
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/QYX-TOLC");
        env.CurrentDir = fDir.path();
        env.EnglishTable = table;
        fStrings = std::make_unique<TResStrings>(env);
        fPrevious = ResStrings;
        ResStrings = fStrings.get();
    }
    ~TPrefixedLanguageRun() { ResStrings = fPrevious; }
    TPrefixedLanguageRun(const TPrefixedLanguageRun &) = delete;
    TPrefixedLanguageRun &operator=(const TPrefixedLanguageRun &) = delete;

    static bool IsTranslated(const QString &aText) { return aText.startsWith(QLatin1String(Prefix)); }

private:
    QTemporaryDir fDir;
    std::unique_ptr<TResStrings> fStrings;
    TResStrings *fPrevious = nullptr;
};
