#pragma once
// Two small property classes for the property-base tests: a base with field-backed properties of
// every value kind, and a descendant that adds its own, redeclares one, and has a property with its
// own writer (which counts its calls) and a read-only one.
#include "property_model/PropertyComponent.h"

QELT_ENUMERATION(TTestColour, tcRed, tcGreen, tcBlue_Sky);

class TPropTestBase : public TPropBase
{
    QELT_PROP_CLASS(TPropTestBase)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED(QString, Panel_Name);
    QELT_PUBLISHED(qint32, Count, 5);
    QELT_PUBLISHED(TTestColour, Colour, tcRed);
    QELT_PUBLISHED_KEY(bool, Market, "MARKET", false); // hands the hooks another key
    QELT_PUBLISHED(quint16, Delay);
};

class TPropTestChild : public TPropTestBase
{
    QELT_PROP_CLASS(TPropTestChild)
public:
    explicit TPropTestChild(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint64, Zone);
    // A setter of its own: the by-name path must run it, not write the field behind its back.
    QELT_PUBLISHED_RW(int, Level);
    QELT_PUBLISHED_RW(qint32, Count); // declared again: keeps its place, same field
    QELT_PUBLISHED(double, Start_Date);
    QELT_PUBLISHED_READONLY(QString, Serial);

    int LevelSetterCalls = 0;

private:
    int ReadLevel() const { return fLevel; }
    void WriteLevel(int aValue)
    {
        fLevel = aValue;
        ++LevelSetterCalls;
    }
    qint32 ReadCount() const { return fCount; }
    void WriteCount(qint32 aValue) { fCount = aValue; }
    QString ReadSerial() const { return QStringLiteral("SN-1"); }

    int fLevel = 1;
};

// One property of each hand-written form, for the declaration tests. WriteShade is virtual;
// WriteSwitch acts after the owner was told (it hides or shows Port).
class TPropTestForms : public TPropBase
{
    QELT_PROP_CLASS(TPropTestForms)
public:
    using TPropBase::TPropBase;

    QELT_PUBLISHED_RW(TTestColour, Shade);

    QELT_PUBLISHED_RW(bool, Switch);
    QELT_PUBLISHED(QString, Label);
    QELT_PUBLISHED_RW_KEY(QString, Alias, "Label"); // Label under another name
    QELT_PUBLISHED_READONLY(qint32, Total);
    QELT_PUBLISHED_UNHOOKED(QString, Port);

    int Writes = 0;

protected:
    TTestColour ReadShade() const { return fShade; }
    virtual void WriteShade(const TTestColour &aValue)
    {
        fShade = aValue;
        ++Writes;
    }
    TTestColour fShade = tcRed;

private:
    bool ReadSwitch() const { return fSwitch; }
    void WriteSwitch(bool aValue, TPropSetHook &aHook)
    {
        fSwitch = aValue;
        aHook.Run();
        Show(QStringLiteral("Port"), aValue);
    }
    QString ReadAlias() const { return fLabel; }
    void WriteAlias(const QString &aValue) { fLabel = aValue; }
    qint32 ReadTotal() const { return 42; }
    QString ReadPort() const { return fPort; }
    void WritePort(const QString &aValue) { fPort = aValue; }

    bool fSwitch = true;
    QString fPort = QStringLiteral("COM1");
};

// Publishes nothing of its own; overrides the virtual writer.
class TPropTestFormsChild : public TPropTestForms
{
    QELT_PROP_CLASS(TPropTestFormsChild)
public:
    using TPropTestForms::TPropTestForms;

protected:
    void WriteShade(const TTestColour &aValue) override
    {
        TPropTestForms::WriteShade(aValue);
        Writes += 10;
    }
};
