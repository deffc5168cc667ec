/*
 * Holds the progress window's values and announces each change through OnChange. Run hands the
 * operation to RunProgressJob one time only.
 */
#include "foundation/ProgressModel.h"

#include "foundation/StringResource.h"

namespace {
constexpr char kProgressCaption[] = "Progress...";
}

TProgressModel::TProgressModel(const QString &Text, bool ShowBar, TExecuteEvent Execute)
    : fInfo(Text), fShowBar(ShowBar), fExecute(std::move(Execute))
{}

QString TProgressModel::Caption()
{
    return TranslateText(QString::fromLatin1(kProgressCaption));
}

void TProgressModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TProgressModel::SetInfo(const QString &Text)
{
    fInfo = Text;
    // Until now the width is 239; from here a message 180 pixels wide gives 180 + 100 = 280.
    fFitToInfo = true;
    Changed();
}

void TProgressModel::SetShowProgressBar(bool Value)
{
    fShowBar = Value;
    Changed();
}

void TProgressModel::SetMax(int Value)
{
    fMax = Value;
    Changed();
}

void TProgressModel::SetPosition(int Value)
{
    fPosition = Value;
    Changed();
}

bool TProgressModel::Run()
{
    if (fHasRun)
        return true;
    // Set before the job starts, so a call to Run from within the job cannot start it again.
    fHasRun = true;
    return RunProgressJob(fExecute);
}
