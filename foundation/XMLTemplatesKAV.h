#pragma once
// The built-in addressable-panel document ("KAVPanel"): the text from which a new panel's ".XML",
// ".ACT", ".AMP" and ".DIA" files and the panel template are written, assembled from its pieces.
//
// Every routine returns a fresh text; nothing is kept between calls. The pieces carry no XML
// declaration; GetNewKAVPanelXML puts the declaration in front and joins lines with CR LF.
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// One notification row of a built-in system event, NACZone or off-premises default:
// <Event Name LCD Printer IPAccount Account CID/> in that attribute order.
struct TKAVEventRowDef
{
    QString Name;
    bool LCD = true;
    bool Printer = true;
    int IPAccount = 0; // IP-account mask 0..255 (128 = IP account 1 ... 1 = IP account 8)
    QString Account;   // telco account without its "at" prefix
    QString CID;       // three-digit Contact ID code
};

// One built-in system event with its rows, in document order.
struct TKAVSystemEventDef
{
    int ID = 0;
    QString Name;
    QString Description;
    std::vector<TKAVEventRowDef> Rows;
};

// The 141 built-in system events in the order a new document holds them. The data upgrade compares
// a file's list with this one by count and by ID at each position.
const std::vector<TKAVSystemEventDef> &KAVBuiltInSystemEvents();

// The three panel codes a new panel starts with. They are passwords: the defaults live in the
// settings ("Settings" section), read each time a new panel is made; see ReadKAVDefaultCodes.
struct TKAVDefaultCodes
{
    QString Password; // Password, OldPassword and Level2Password
    QString Level1Password;
    QString AnnunciatorPassword;
};

// Settings value names and their defaults (section "Settings").
inline constexpr const char *KAVDefaultPasswordValue = "DefaultKAVPanelPassword";
inline constexpr const char *KAVDefaultLevel1PasswordValue = "DefaultKAVLevel1Password";
inline constexpr const char *KAVDefaultAnnunciatorPasswordValue = "DefaultKAVAnnunciatorPassword";
inline constexpr const char *KAVDefaultPassword = "8695";
inline constexpr const char *KAVDefaultLevel1Password = "7581";
inline constexpr const char *KAVDefaultAnnunciatorPassword = "5986";

inline constexpr const char *KAVCannotEncipherCodes =
    "The new panel's codes cannot be enciphered: the installation key is not available.";

// The IP-account key text that means "no key set": 32 zero digits.
inline constexpr const char *KAVNoIPAccountKey = "00000000000000000000000000000000";

// Reads the three default codes from the settings store (section "Settings"; settingsFile as for
// OpenSettingsStore, empty: the user's store), each falling back to its built-in default when the
// value is missing, empty or not text. Read afresh at each call.
TKAVDefaultCodes ReadKAVDefaultCodes(const QString &settingsFile = {});

// Turns a plain code or key into its stored (enciphered) form. Must never return the plain text.
using TKAVEncipher = std::function<QString(const QString &plain)>;

// The pieces of the document (no declaration, CR LF between lines, a trailing CR LF).
QString GetKAVNACZonesXML();                               // NACZones (4) and Dialer with 2 accounts
QString GetKAVIPSettingsXML(const TKAVEncipher &encipher); // IPSettings (8) .. Printer, CMSSetting
QString GetKAVSystemEventsXML();                           // SystemEvents (141)
QString GetKAVAnnunciatorsXML();                           // Annunciators (8) .. Devices (4 loops)

// The whole document for a given creation time, codes and cipher. One creation time goes into
// StartDate, LastModified and Date, as a day number written with USFormatSettings (XMLTemplates.h).
// Panel name and model are escaped for XML.
QString BuildNewKAVPanelXML(const QString &panelName, const QString &model, const QDateTime &created,
                            const TKAVDefaultCodes &codes, const TKAVEncipher &encipher);

// The whole document as a new panel receives it: now, the codes from the settings, enciphered with
// the installation key. Raises EQeltError (KAVCannotEncipherCodes) when a code cannot be enciphered
// (no installation key): a panel is never made without its codes, nor with them in clear.
QString GetNewKAVPanelXML(const QString &panelName, const QString &model, const QString &settingsFile = {});
