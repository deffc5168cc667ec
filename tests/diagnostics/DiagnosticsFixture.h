#pragma once
// A data folder holding the lookup tables and transforms as start-up writes them, and a project
// folder for the panels' diagnostics documents; the keepers' single instances, the held device
// status history and its lookups are released at the end of each test.
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/IDeviceStatusHistory.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qelttest {

// The steps of the start-up refresh that write the diagnostics lookups and their transforms.
inline std::vector<TBuiltInFileStep> LookupFileSteps()
{
    std::vector<TBuiltInFileStep> steps;
    const TKAVFiles names(QStringLiteral("/"));
    for (const TBuiltInFileStep &step : ReferenceFileSteps()) {
        const QString name = (names.*step.FileName)();
        if (step.Action == TBuiltInFileStep::bfWrite && !name.contains(QLatin1String("InternalPoints"))
            && !name.contains(QLatin1String("Internatl"))
            && (name.endsWith(QLatin1String(".XTR")) || name.endsWith(QLatin1String("_Lookup.XML"))))
            steps.push_back(step);
    }
    return steps;
}

// A fixed program date for the refresh: 2024-05-06 07:08:10.
inline TDosDateTime TestProgramDate()
{
    return DateTimeToDosDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 10)));
}

class TDiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        QString error;
        ASSERT_TRUE(RefreshBuiltInFiles(fFiles, LookupFileSteps(), TestProgramDate(), error))
            << error.toStdString();
    }
    void TearDown() override
    {
        TPanelStatus::FreeInstance();
        TLoopProgress::FreeInstance();
        TMappingError::FreeInstance();
        TMessageCounter::FreeInstance();
        TAnalogStatus::FreeInstance();
        DeviceStatusHistory.reset();
        for (QPointer<TClientDataSet> *table :
             {&DeviceStateBitsData, &SensorTroubleBitsData, &ModuleTroubleBitsData})
            delete table->data();
    }

    // The environment of the keepers: this folder, database version fVersion, edition fChannel and
    // the clock fNow (moved on by one second at every reading).
    TDiagnosticsEnvironment Environment()
    {
        TDiagnosticsEnvironment env;
        env.DataFolder = fDir.path();
        env.DatabaseVersion = [this] { return fVersion; };
        env.Channel = [this] { return fChannel; };
        env.Now = [this] {
            fNow = fNow.addSecs(1);
            return fNow;
        };
        return env;
    }

    QString DataFolder() const { return fDir.path() + QLatin1Char('/'); }
    QString PanelFile(const char *extension) const
    {
        return fDir.filePath(QStringLiteral("P1") + QLatin1String(extension));
    }

    QTemporaryDir fDir;
    TKAVFiles fFiles{fDir.path()};
    int fVersion = 18;
    TChannel fChannel = KAV_NRV;
    QDateTime fNow{QDate(2024, 1, 2), QTime(3, 4, 5)};
};

} // namespace qelttest
