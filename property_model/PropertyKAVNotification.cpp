/*
 * Keeps the notification rows of a panel part. The container builds, owns and hands out the rows
 * in order, and each row registers how its own columns are captioned, limited and hidden. Every
 * public access to the rows first makes sure that the part's default rows exist, so rows appended
 * later always follow them. The default builder itself puts rows straight into the list. Positions
 * are counted from 1, and a row pointer handed out remains the container's property.
 */
#include "property_model/PropertyKAVNotification.h"

#include "foundation/QeltError.h"
#include "property_model/PropBaseMessages.h"
#include "property_model/PropertyKAVRegister.h"

// --- TPropNotification ---

QELT_PROP_DEFINE(TPropNotification);

TPropNotification::TPropNotification(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Event_"));
    PropReg::Caption(*this, "Printer", QELT_TR_NOOP("Printer/VQB"));
    // "None" of atNone is a fixed text.
    KAVReg::FixedValues(*this, "Telco_Account", {{"atNone", "None"}});
    KAVReg::Values(*this, "Telco_Account",
                   {{"atAccount_1", QELT_TR_NOOP("Account 1")},
                    {"atAccount_2", QELT_TR_NOOP("Account 2")},
                    {"atAccount_1_2", QELT_TR_NOOP("Account 1 & 2")}});
    AddBaseType(QStringLiteral("IP_Account"), btIPAddress);
    AddBaseType(QStringLiteral("CID"), btCID);
    // Exactly three characters: the codes of the default rows, such as "570" and "604", fit.
    PropReg::Length(*this, "CID", 3, 3);
    PropReg::Caption(*this, "Coder1", QELT_TR_NOOP("Coder"));
    AddBaseType(QStringLiteral("Coder1"), btCoder);
    Disable(QStringLiteral("Event"));
    KAVReg::Hide(*this, {"LCD", "Coder1", "Coder2", "Coder3", "Coder4"});
}

void TPropNotification::SetWarning(TNotificationProp aName, bool aValue)
{
    switch (aName) {
    case noPrinter: fPrinterWarning = aValue; break;
    case noTelcoAccount: fTelcoAccountWarning = aValue; break;
    case noIPAccount: fIPAccountWarning = aValue; break;
    case noCID: fCIDWarning = aValue; break;
    case noEventType: break; // no flag
    }
}

bool TPropNotification::GetWarning(TNotificationProp aName) const
{
    switch (aName) {
    case noPrinter: return fPrinterWarning;
    case noTelcoAccount: return fTelcoAccountWarning;
    case noIPAccount: return fIPAccountWarning;
    case noCID: return fCIDWarning;
    case noEventType: break;
    }
    return false;
}

// --- TPropKAVNotifications ---

QELT_PROP_DEFINE(TPropKAVNotifications);

TPropKAVNotifications::TPropKAVNotifications(QObject *aOwner) : TPropRelation(aOwner)
{
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Notification_"));
}

// The rows go first (members before the QObject base), each leaving its parent's child list.
TPropKAVNotifications::~TPropKAVNotifications() = default;

void TPropKAVNotifications::CreateDefaultNotifications() {}

void TPropKAVNotifications::EnsureDefaultNotifications()
{
    if (fDefaultsMade)
        return;
    // Set before the call, so an override that reads the rows while making them gets the
    // part-built list instead of starting a second build.
    fDefaultsMade = true;
    CreateDefaultNotifications();
}

const TPropKAVNotifications::TRows &TPropKAVNotifications::Event_Notifications()
{
    EnsureDefaultNotifications();
    return fNotifications;
}

int TPropKAVNotifications::Event_Notification_Count()
{
    return int(Event_Notifications().size());
}

void TPropKAVNotifications::AddEventNotification(std::unique_ptr<TPropNotification> aNotification)
{
    if (!aNotification)
        return;
    // Without this, a row added before the first read would take position 1 and the defaults would
    // land behind it.
    EnsureDefaultNotifications();
    // A former QObject parent would otherwise delete the row too, while the list still owns it.
    aNotification->setParent(this);
    fNotifications.push_back(std::move(aNotification));
}

TPropNotification *TPropKAVNotifications::GetEventNotification(int aEventID)
{
    const TRows &rows = Event_Notifications();
    // With 7 rows, 1 to 7 pass. 0 and 8 raise, and the text then shows the zero-based index, -1 or
    // 7.
    if (aEventID < 1 || aEventID > int(rows.size()))
        throw EQeltError(QString(PropBaseMsg::ListIndex).arg(aEventID - 1));
    return rows[size_t(aEventID - 1)].get();
}

void TPropKAVNotifications::ChangeEventNotificationAddress(int aDeviceAddr)
{
    // Default rows not made yet are made here first, so they get the address as well.
    for (const auto &row : Event_Notifications())
        row->ParentNum = aDeviceAddr;
}

QString TPropKAVNotifications::AllIPAccounts()
{
    return QStringLiteral("1,2,3,4,5,6,7,8");
}

void TPropKAVNotifications::AddDefaultRow(const char *aEvent, const char *aCID, const QString &aIPAccount)
{
    auto row = std::make_unique<TPropNotification>(this);
    // Translated once, here: the row keeps the language in force when the defaults were made.
    row->SetEvent(PropReg::Tr(aEvent));
    row->SetLCD(Yes);
    row->SetPrinter(Yes);
    row->SetCoder1(0);
    row->SetCoder2(0);
    row->SetCoder3(0);
    row->SetCoder4(0);
    row->SetCID(QString::fromLatin1(aCID));
    row->SetTelco_Account(atAccount_1);
    row->SetIP_Account(aIPAccount);
    fNotifications.push_back(std::move(row));
}
