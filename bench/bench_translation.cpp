// Cost of translating one display text with the full vocabulary and a module of the same table,
// and of loading that module at start-up.
#include "foundation/DisplayText.h"
#include "foundation/LanguageModule.h"
#include "foundation/StringResource.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TFrenchSetup
{
    QTemporaryDir dir;
    TResStringsEnvironment env;

    TFrenchSetup()
    {
        QStringList french;
        for (const QString &text : DisplayTextTable())
            french.append(text.isEmpty() ? QString() : QStringLiteral("fr:") + text);
        QFile f(dir.filePath(QStringLiteral("qelt.FRC")));
        if (!f.open(QIODevice::WriteOnly) || f.write(EncodeLanguageModule(french)) < 0)
            throw std::runtime_error("cannot write the module");
        env.Locale = [] { return QLocale(QLocale::French, QLocale::Canada); };
        env.ProgramFile = QStringLiteral("qelt");
        env.CurrentDir = dir.path();
        env.EnglishTable = DisplayTextTable();
    }
};

void BM_LoadModule(benchmark::State &state)
{
    TFrenchSetup setup;
    for (auto _ : state) {
        TResStrings strings(setup.env);
        benchmark::DoNotOptimize(strings.Language());
    }
    state.counters["entries"] = double(DisplayTextTable().size());
}
BENCHMARK(BM_LoadModule)->Unit(benchmark::kMillisecond);

// The last entry of the table: a linear search would pay for the whole table here.
void BM_TranslateLastEntry(benchmark::State &state)
{
    TFrenchSetup setup;
    TResStrings strings(setup.env);
    const QString text = DisplayTextTable().last().toUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(strings.Translate(text));
}
BENCHMARK(BM_TranslateLastEntry);

void BM_TranslateMiss(benchmark::State &state)
{
    TFrenchSetup setup;
    TResStrings strings(setup.env);
    const QString text = QStringLiteral("A text that is not in the table");
    for (auto _ : state)
        benchmark::DoNotOptimize(strings.Translate(text));
}
BENCHMARK(BM_TranslateMiss);

// An English run with the locale read from the system at every call, as the program runs.
void BM_TranslateSystemLocale(benchmark::State &state)
{
    TFrenchSetup setup;
    setup.env.Locale = [] { return QLocale::system(); };
    TResStrings systemStrings(setup.env);
    ResStrings = &systemStrings;
    const QString text = QStringLiteral("Ground Fault");
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateText(text));
    ResStrings = nullptr;
}
BENCHMARK(BM_TranslateSystemLocale);

} // namespace
