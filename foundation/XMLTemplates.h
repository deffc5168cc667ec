#pragma once
// The documents the program carries built in: new-document templates, empty documents, and the write
// policy by which built-in texts become files in the program's folder.
//
// Every routine returns a fresh text on each call and keeps no state. Whole documents begin with the
// declaration <?xml version="1.0" encoding="ISO-8859-1"?> (the default status document does not);
// lines are separated by CR LF and no line break follows the last line. A file written from a built-in
// text holds that text as 8-bit Latin-1, byte for byte, with no byte-order mark.
//
// The reference tables and transforms (device catalogue, lookups, report transforms) are added to this
// unit by their owners; the start-up refresh tables below list them in writing order.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <span>

class TKAVFiles;

// ---- en-US number and date settings --------------------------------------------------------------

// The en-US (locale 1033) format record with which every day number stored in a document is written,
// so its decimal separator is "." whatever the user's locale.
struct TFormatSettings
{
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
};

extern const TFormatSettings USFormatSettings;

// The day-number text that documents store for a point in time: days since 30 December 1899, the
// time of day as the fraction to the millisecond, written in en-US form (FloatToStrUS: "." as the
// decimal separator, up to 15 significant digits).
QString DayNumberText(const QDateTime &dateTime);

// ---- Write policy ------------------------------------------------------------------------------------

// A 32-bit DOS date-time stamp of local time: bits 31-25 year - 1980, 24-21 month, 20-16 day,
// 15-11 hour, 10-5 minute, 4-0 seconds / 2. Compared as an unsigned number, so a stamp from 2044 on
// (top bit set) is later than any stamp without it.
using TDosDateTime = quint32;

// The stamp of a file date that could not be read (-1 as a signed number).
inline constexpr TDosDateTime InvalidDosDateTime = 0xFFFFFFFFu;

// The DOS stamp of a point in time, taken in local time; 0 when the time is invalid or its year lies
// outside 1980-2107, the range a stamp can hold.
TDosDateTime DateTimeToDosDateTime(const QDateTime &dateTime);

// The local time a DOS stamp stands for; an invalid QDateTime when the stamp holds no valid date.
QDateTime DosDateTimeToDateTime(TDosDateTime stamp);

// The last-modified time of a file as a DOS stamp; 0 when the file does not exist or its time cannot
// be read.
TDosDateTime FileDosDateTime(const QString &fileName);

// The program file's date for a batch of WriteFileIfOlder calls: the executable's last-modified time
// as a DOS stamp, or 0 when it cannot be read (then nothing is written, not even a missing file).
TDosDateTime ProgramFileDate();
TDosDateTime ProgramFileDate(const QString &programFileName);

// True when fileDate is InvalidDosDateTime, or when, as unsigned numbers, fileDate < programDate.
bool FileDateIsOlder(TDosDateTime programDate, TDosDateTime fileDate);

// When no file of that name exists (symbolic links followed), writes text as its whole content in
// Latin-1 through the safe-write helper. An existing file is never touched. Returns false with a
// readable errorText when the file could not be written; true when it was written or already existed.
bool WriteFileIfMissing(const QString &fileName, const QString &text, QString &errorText);

// When the file is missing (date 0) or its DOS date is older than programDate (FileDateIsOlder),
// writes text as its whole content in Latin-1 through the safe-write helper and then gives the file
// the time programDate stands for; otherwise leaves the file alone. A failure to set the date is not
// an error: the content is in place, and a file left with a newer date is simply current.
// Returns false with errorText when the content could not be written, the old file then being intact.
bool WriteFileIfOlder(const QString &fileName, const QString &text, TDosDateTime programDate, QString &errorText);

// ---- Start-up refresh ----------------------------------------------------------------------------

// One step of the start-up refresh of the program's folder: a file written with WriteFileIfOlder from
// a built-in text, or an obsolete file deleted. Text is null for a document whose routine is not in
// the program yet; such a step is skipped until its owner fills it in.
struct TBuiltInFileStep
{
    enum TAction { bfWrite, bfDelete };
    TAction Action;
    QString (TKAVFiles::*FileName)() const; // the file's path in the program's folder
    const char *RoutineName;                // the routine that returns the text, for the reader
    QString (*Text)();
};

// The report transforms, written at every start in every edition, in writing order ("PLMPanel.xtr"
// twice in a row, as start-up has always done).
std::span<const TBuiltInFileStep> TransformFileSteps();

// The reference tables and lookup transforms of the addressable editions, in writing order: the nine
// catalogue tables, the nine lookups, the internal-points table, the deletion of an obsolete lookup,
// the internal-points lookup and the thirteen lookup transforms.
std::span<const TBuiltInFileStep> ReferenceFileSteps();

// Runs the steps in order, with the paths of files, against programDate (computed once by the
// caller). Stops at the first file that cannot be written and returns false with its errorText;
// files already brought up to date stay so. A failed deletion of an obsolete file is not an error.
bool RefreshBuiltInFiles(const TKAVFiles &files, std::span<const TBuiltInFileStep> steps, TDosDateTime programDate,
                         QString &errorText);

// The two start-up batches over the tables above.
bool WriteTransformFiles(const TKAVFiles &files, TDosDateTime programDate, QString &errorText);
bool WriteReferenceTables(const TKAVFiles &files, TDosDateTime programDate, QString &errorText);

// ---- New-document templates ------------------------------------------------------------------------

// "Project.XML" of a new project version: name, version and the current time as StartDate.
// Name and version are written as attribute values, with XML's special characters escaped.
QString GetNewProjectXML(const QString &projectName, const QString &version);
QString GetNewProjectXML(const QString &projectName, const QString &version, const QDateTime &now);

// The ".EXT" file of a new addressable panel: an empty Correlations and an empty Zones.
QString GetNewKAVPanelExtensionXML();

// A conventional panel's missing status file (".STA"); no XML declaration.
QString GetDefaultStatusXML();

// New conventional-panel documents of the KRO series. The public routines take the current local time
// and encipher the default access code; the BuildNew... form takes both, for a reproducible text.
enum class TKROModel { KROA, KROB, KROC };
QString BuildNewKROPanelXML(TKROModel model, const QDateTime &now, const QString &accessCodeCipher);

// New documents of the PLM series (also the QYX and QNT conventional types) for 3, 5 or 10 IDC zones,
// given the model name. Returns an empty text for any other zone count.
QString BuildNewPLMPanelXML(int zoneCount, const QString &modelName, const QDateTime &now,
                            const QString &accessCodeCipher);

// Default access codes of new conventional panels, enciphered with the built-in phrase when stored.
// They are passwords, so they are not fixed in the program: each is read from its settings value
// (section "Settings") when a new panel is made, with these texts as the defaults.
inline constexpr const char *KRODefaultAccessCodeValue = "DefaultKROAccessCode";
inline constexpr const char *PLMDefaultAccessCodeValue = "DefaultPLMAccessCode";
inline constexpr const char *KRODefaultAccessCode = "4960327";
inline constexpr const char *PLMDefaultAccessCode = "7581";

// The whole text of a new panel file, built at the call: StartDate and LastModified are the current
// local time as a day number, AccessCode and OldAccessCode the default access code enciphered with
// EncryptWithBuiltInPhrase (one cipher text for both). They cannot fail; the PLM-series routines
// take the model name (the panel type's name) for Model. The access code comes from the user's
// settings store (see KRODefaultAccessCodeValue).
QString GetNewKROAPanelXML();
QString GetNewKROBPanelXML();
QString GetNewKROCPanelXML();
QString GetNew3ZonePanelXML(const QString &modelName);
QString GetNew5ZonePanelXML(const QString &modelName);
QString GetNew10ZonePanelXML(const QString &modelName);
// The same with the default access code read from another settings store (settingsFile as for
// OpenSettingsStore).
QString GetNewKROBPanelXML(const QString &settingsFile);
QString GetNew5ZonePanelXML(const QString &modelName, const QString &settingsFile);

// ---- Empty documents ---------------------------------------------------------------------------------

QString GetEmptyUsersXML();
QString GetEmptyActivitiesXML();
QString GetEmptyEventHistoriesXML();
QString GetEmptyLoopsXML();
QString GetEmptyTrainingXML();
QString GetEmptyHistoryXML();
QString GetEmptyStatusXML();
QString GetEmptySensitivityXML();
QString GetEmptyProjectValidationXML();
QString GetEmptyMappingErrorsXML();
QString GetEmptyMessageCountersXML();
QString GetEmptyAnalogStatusXML();
QString GetEmptyLoopStatusXML();
QString GetEmptyLoopProgressXML();
QString GetEmptyDeviceStatusHistoryXML();
QString GetEmptyUserKeysXML();
QString GetEmptyCorrelationsXML();
