#pragma once
// TStatus: the status read-out of a conventional panel, bound to the status document of the panel
// whose status was read last. It owns one panel object, one system object, ten IDC zone objects and
// four NAC objects (property_model/PropertyStatus.h) and hands each the same document root.
//
// The program's one status object is the global Status, made by the start-up unit (QELTStartup); it
// starts with no document bound, so every value reads empty. Tests make their own.
#include "file_formats/IStatus.h"
#include "property_model/PropertyStatus.h"

#include <QList>
#include <QObject>

class TStatus : public QObject
{
public:
    static constexpr int kIDCCount = 10;
    static constexpr int kNACCount = 4;

    // Creates, in this order, Panel, System, IDC zones 1 to 10 and NACs 1 to 4, all owned here. No
    // document is bound.
    explicit TStatus(QObject *aOwner = nullptr);
    // Clears Status when it is this object.
    ~TStatus() override;
    TStatus(const TStatus &) = delete;
    TStatus &operator=(const TStatus &) = delete;

    TPropStatusPanel *Panel() const { return fPanel; }
    TPropStatusSystem *System() const { return fSystem; }
    // NAC 1-4 and IDC zone 1-10; any other number raises the list-index error (EQeltError).
    TPropStatusNAC *GetStatusNAC(int ZoneNum) const;
    TPropStatusIDC *GetStatusIDC(int ZoneNum) const;

    const IXMLStatus &XMLStatus() const { return fXMLStatus; }
    // Binds aRoot (null unbinds) and hands it to Panel, System, every NAC and every IDC zone, in that
    // order.
    void SetXMLStatus(const IXMLStatus &aRoot);

private:
    IXMLStatus fXMLStatus;
    TPropStatusPanel *fPanel;
    TPropStatusSystem *fSystem;
    QList<TPropStatusIDC *> fIDCs;
    QList<TPropStatusNAC *> fNACs;
};

// The program's status object (made and released by the start-up unit), or null.
extern TStatus *Status;
