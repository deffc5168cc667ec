// The write policy of built-in documents: DOS date stamps, write-if-missing, write-if-older, and the
// start-up refresh of the program's folder.
#include "foundation/XMLTemplates.h"

#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

TDosDateTime DateTimeToDosDateTime(const QDateTime &dateTime)
{
    // An invalid date, or one outside the years below, gives 0, the same value FileDosDateTime
    // returns for a missing file.
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // The year is kept as an offset from 1980 in seven bits, 0 to 127, so 2107 is the last year
    // that fits.
    if (d.year() < 1980 || d.year() > 2107)
        return 0;
    // Year, month and day sit from high bits to low, so that stamps compare as plain numbers in
    // order of time. For 15 March 2024, 10:30:45, the date part is 44, 3, 15 = 0x586F, the time
    // part 10, 30, 22 = 0x53D6, and the stamp 0x586F53D6.
    const quint32 datePart = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | quint32(d.day());
    // Seconds are halved to fit five bits, so an odd second is lost: 45 is stored as 22 and read
    // back as 44.
    const quint32 timePart = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return (datePart << 16) | timePart;
}

QDateTime DosDateTimeToDateTime(TDosDateTime stamp)
{
    const quint32 datePart = stamp >> 16;
    const quint32 timePart = stamp & 0xFFFFu;
    const QDate d(int(datePart >> 9) + 1980, int((datePart >> 5) & 0x0F), int(datePart & 0x1F));
    const QTime t(int(timePart >> 11), int((timePart >> 5) & 0x3F), int(timePart & 0x1F) * 2);
    // Stamp 0 ends here, since its month and day are 0, and gives a null date-time.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t, Qt::LocalTime);
}

TDosDateTime FileDosDateTime(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return 0;
    return DateTimeToDosDateTime(info.lastModified());
}

TDosDateTime ProgramFileDate()
{
    return ProgramFileDate(QCoreApplication::applicationFilePath());
}

TDosDateTime ProgramFileDate(const QString &programFileName)
{
    if (programFileName.isEmpty())
        return 0;
    return FileDosDateTime(programFileName);
}

bool FileDateIsOlder(TDosDateTime programDate, TDosDateTime fileDate)
{
    if (fileDate == InvalidDosDateTime)
        return true;
    // An equal date is not older. WriteFileIfOlder relies on this, as it stamps what it writes
    // with programDate itself.
    return fileDate < programDate;
}

bool WriteFileIfMissing(const QString &fileName, const QString &text, QString &errorText)
{
    errorText.clear();
    if (QFileInfo::exists(fileName))
        return true;
    return SafeWriteFile(fileName, text.toLatin1(), errorText);
}

bool WriteFileIfOlder(const QString &fileName, const QString &text, TDosDateTime programDate, QString &errorText)
{
    errorText.clear();
    // A missing file counts as date 0; so does one whose date cannot be read.
    if (!FileDateIsOlder(programDate, FileDosDateTime(fileName)))
        return true;
    if (!SafeWriteFile(fileName, text.toLatin1(), errorText))
        return false;
    // The file takes the program's date in place of the time of writing. Otherwise a file written
    // in June by a January program would look newer than a March program and miss its refresh.
    QFile file(fileName);
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        file.setFileTime(DosDateTimeToDateTime(programDate), QFileDevice::FileModificationTime);
    return true;
}

bool RefreshBuiltInFiles(const TKAVFiles &files, std::span<const TBuiltInFileStep> steps, TDosDateTime programDate,
                         QString &errorText)
{
    errorText.clear();
    // Steps run in table order, and the first failed write ends the run with its errorText; files
    // already written are current by then, so the next run passes over them.
    for (const TBuiltInFileStep &step : steps) {
        const QString fileName = (files.*step.FileName)();
        switch (step.Action) {
        case TBuiltInFileStep::bfDelete:
            // An obsolete file that stays behind harms nothing: nothing reads it.
            QFile::remove(fileName);
            break;
        case TBuiltInFileStep::bfWrite:
            // The text is built only for a file that is due: a later start finds them all current.
            if (step.Text && FileDateIsOlder(programDate, FileDosDateTime(fileName))
                && !WriteFileIfOlder(fileName, step.Text(), programDate, errorText))
                return false;
            break;
        }
    }
    return true;
}

bool WriteTransformFiles(const TKAVFiles &files, TDosDateTime programDate, QString &errorText)
{
    return RefreshBuiltInFiles(files, TransformFileSteps(), programDate, errorText);
}

bool WriteReferenceTables(const TKAVFiles &files, TDosDateTime programDate, QString &errorText)
{
    return RefreshBuiltInFiles(files, ReferenceFileSteps(), programDate, errorText);
}
