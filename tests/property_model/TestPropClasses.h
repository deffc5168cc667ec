#pragma once
// Two small property classes for the property-base tests: a base with field-backed properties of
// every value kind, and a descendant that adds its own, redeclares one, and has a property with its
// own setter (which counts its calls) and a read-only one.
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
    QELT_PUBLISHED_KEY(bool, Market, "MARKET", false);   // hands the hooks another key
    QELT_PUBLISHED(quint16, Delay);
};

class TPropTestChild : public TPropTestBase
{
    QELT_PROP_CLASS(TPropTestChild)
public:
    explicit TPropTestChild(QObject *aOwner = nullptr);

    QELT_PUBLISHED(qint64, Zone);
    QELT_PUBLISHED(double, Start_Date);

    // A setter of its own: the by-name path must run it, not write the field behind its back.
    int GetLevel()
    {
        BeforeGetProperty(QStringLiteral("Level"));
        return fLevel;
    }
    void SetLevel(int aValue)
    {
        fLevel = aValue;
        ++LevelSetterCalls;
        AfterSetProperty(QStringLiteral("Level"));
    }
    QString GetSerial() { return QStringLiteral("SN-1"); }

    int LevelSetterCalls = 0;

private:
    int fLevel = 1;
};
