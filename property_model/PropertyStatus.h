#pragma once
// The status read-out of a conventional panel as property objects: TPropStatusPanel (versions,
// jumper, download settings), TPropStatusSystem (the system flags), TPropStatusNAC (one NAC) and
// TPropStatusIDC (one IDC zone). The status object (TStatus) owns them all and binds them to one
// status document. The document is the source of every value: a getter reads its attribute first, a
// setter writes it at once; the file changes only when the panel model saves the document.
//
// With no document bound, or a NAC or zone the document has no item for, a read returns the object's
// own value and a write stores only the field (the hooks swallow the failure). An empty attribute
// leaves the field as it was. No OnSetProperty is fired.
#include "file_formats/IStatus.h"
#include "property_model/PropertyComponent.h"

class TPropStatusPanel : public TPropBase
{
    QELT_PROP_CLASS(TPropStatusPanel)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(QString, Version);
    QELT_PUBLISHED(QString, Dialer_Version);
    QELT_PUBLISHED(qint32, Revision_Level); // a text that is no number leaves the field as it was
    QELT_PUBLISHED(QString, Jumper);
    QELT_PUBLISHED(QString, Unattended_DownLoad);
    QELT_PUBLISHED(QString, Download_Date);
    QELT_PUBLISHED(QString, Download_Time);

    IXMLStatus XMLStatus;

    // The attribute that PropName (compared exactly) maps to; "" and nothing written for any other name.
    // Raise EQeltError when no document is bound.
    QString GetStatusInfo(const QString &PropName);
    bool SetStatusInfo(const QString &PropName, const QString &Value);

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

class TPropStatusSystem : public TPropBase
{
    QELT_PROP_CLASS(TPropStatusSystem)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(QString, XFRMR2_Trouble);
    QELT_PUBLISHED(QString, AC_Failure);
    QELT_PUBLISHED(QString, Annunciator_Supervision_Trouble);
    QELT_PUBLISHED(QString, Internal_Comm_Failure);
    QELT_PUBLISHED(QString, Drill);
    QELT_PUBLISHED(QString, Panel_Silenced);
    QELT_PUBLISHED(QString, Ground_Fault);
    QELT_PUBLISHED(QString, Battery_Missing);
    QELT_PUBLISHED(QString, Annunciator_Communication_Trouble);
    QELT_PUBLISHED(QString, Aux_Power_Trouble);
    QELT_PUBLISHED(QString, Reset);
    QELT_PUBLISHED(QString, Charger_Trouble);
    QELT_PUBLISHED(QString, Battery_Bad);
    QELT_PUBLISHED(QString, Annunciator_Disabled);
    QELT_PUBLISHED(QString, Walk_Test);
    QELT_PUBLISHED(QString, Signal_Silenced);
    QELT_PUBLISHED(QString, Trouble_Silenced);
    QELT_PUBLISHED(QString, Lamp_Test);
    QELT_PUBLISHED(QString, Remote_Disconnect);

    IXMLStatus XMLStatus;

    QString GetStatusInfo(const QString &PropName);
    bool SetStatusInfo(const QString &PropName, const QString &Value);

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// NAC ZoneNum (1-based) is the ZoneNum-th "StatusNAC", whatever its "Number" says.
class TPropStatusNAC : public TPropBase
{
    QELT_PROP_CLASS(TPropStatusNAC)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(QString, Disabled);
    QELT_PUBLISHED(QString, Over_Current);
    QELT_PUBLISHED(QString, Shorted);
    QELT_PUBLISHED(QString, Trouble);

    IXMLStatus XMLStatus;
    int ZoneNum = 0;

    // Also raise the list-index error for a ZoneNum the document has no item for.
    QString GetStatusInfo(int aZoneNum, const QString &PropName);
    bool SetStatusInfo(int aZoneNum, const QString &PropName, const QString &Value);

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};

// IDC zone ZoneNum (1-based) is the ZoneNum-th "StatusIDC", whatever its "Number" says.
class TPropStatusIDC : public TPropBase
{
    QELT_PROP_CLASS(TPropStatusIDC)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(QString, Disabled);
    QELT_PUBLISHED(QString, Trouble);
    QELT_PUBLISHED(QString, WaterFlow);
    QELT_PUBLISHED(QString, Supervisory);
    QELT_PUBLISHED(QString, Monitor);
    QELT_PUBLISHED(QString, Alarm);
    QELT_PUBLISHED(QString, Service_Detector);

    IXMLStatus XMLStatus;
    int ZoneNum = 0;

    QString GetStatusInfo(int aZoneNum, const QString &PropName);
    bool SetStatusInfo(int aZoneNum, const QString &PropName, const QString &Value);

    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
};
