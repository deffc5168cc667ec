#pragma once
// Addressable-panel projects as older releases of the program stored them, data versions 1 to 9, for
// the tests and the benchmark of the data upgrade. Each is written from the upgrade's own description
// of what each later step adds, by leaving that out: a version-v document holds what the steps up to
// v have added and nothing of the steps after it. The system-event lists come from a table of IDs.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TKAVFiles;

struct TOldKAVPanelShape
{
    int Version = 1;
    QString Model = QStringLiteral("QYXF");
    QString MarketPlace = QStringLiteral("US");
    int DevicesPerLoop = 2;                               // detectors, and as many modules, on loops 1 and 2
    QString TestFrequency = QStringLiteral("7");          // days up to version 5, hours after
    QString PrinterType = QStringLiteral("Unsupervised"); // up to version 8
    QString Password = QStringLiteral("4321");            // plain; stored under the cipher of the version
    QStringList SystemEventIDs;                           // empty: the version's own list
};

// The IDs of the system events of a document of that version (1 to 10), in list order.
QStringList OldKAVSystemEventIDs(int version);

// The document text (root "KAVPanel").
QByteArray OldKAVPanelXML(const TOldKAVPanelShape &shape);

// A loop-status document whose two items carry the eight bytes of the two-loop layout.
QByteArray OldLoopStatusXML();

// Writes the panel's ".XML", ".ACT", ".AMP" and ".DIA" (the same document) and, up to version 5, its
// ".DLS" into the project folder files names. Returns false when a file cannot be written.
bool WriteOldKAVProject(const TKAVFiles &files, const QString &panelName, const TOldKAVPanelShape &shape);
