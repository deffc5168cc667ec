/*
 * Lays out the user report in the constructor and loads its data in SetFileName. The values are
 * enciphered one by one inside the document, so opening it is not enough: the Printed handlers
 * decipher each value as its text is printed. The two halves meet only through names, since the
 * bands look up the data sets UserProp and UserProj that SetFileName nests under User.
 */
#include "reports/ReportUserForm.h"

#include "file_formats/ClientDataSet.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "reports/ReportCommonBands.h"
#include "reports/ReportRegistry.h"
#include "users/UsersFile.h"

namespace {

using TRow = TReportBand::TCaptionField;

// clang-format off
constexpr TRow kUserRows[] = {
    {QELT_TR_NOOP("User ID"), "id"},             {QELT_TR_NOOP("User Name:"), "UserName"},
    {QELT_TR_NOOP("Last Name"), "LastName"},     {QELT_TR_NOOP("First Name"), "FirstName"},
    {QELT_TR_NOOP("Phone"), "Phone"},            {QELT_TR_NOOP("E Mail"), "EMail"},
    {QELT_TR_NOOP("Change Password"), "ChangePassword"}, {QELT_TR_NOOP("Type"), "Authority"},
    {QELT_TR_NOOP("Account Status"), "AccountLocked"},
};
// The values stored enciphered one by one.
constexpr const char *kEnciphered[] = {"UserName", "LastName", "FirstName", "Phone", "EMail"};
// clang-format on

constexpr char kOperatorRole[] = "auOperator";
// Printed in place of the stored role auOperator; other roles print under their deciphered name.
constexpr char kOperator[] = QELT_TR_NOOP("Operator");
constexpr char kLocked[] = QELT_TR_NOOP("Locked");
constexpr char kUnlocked[] = QELT_TR_NOOP("Unlocked");

// The value arrives enciphered and leaves as the plain text to print.
void OnDecrypt(TReportPrintContext &, QString &value)
{
    value = DecryptWithInstallKey(value);
}

// A users file read without writing it: the document deciphered in memory.
class TUsersFileReader final : public TUsersDocumentProvider
{
public:
    explicit TUsersFileReader(const QString &aFileName) : fFileName(aFileName) {}
    bool UsersDocument(QByteArray &aPlainXML, QString &aError) override
    {
        return ReadUsersPlainXML(fFileName, aPlainXML, aError);
    }

private:
    QString fFileName;
};

} // namespace

// Defines bands and handlers only. No data is read here; the handlers find their data sets by name
// at print time, once SetFileName has opened them.
TFormReportUser::TFormReportUser(TReportContext &aContext) : TBandReport(aContext)
{
    TReportDefinition &def = fDefinition;
    def.Title = QStringLiteral(QELT_TR_NOOP("User Report"));
    def.Orientation = TReportOrientation::roPortrait;
    const double width = def.BodyWidth();

    TReportBand &header = def.AddBand(TBandKind::bkPageHeader, QStringLiteral("QRBandPageHeader"), 50);
    AddTitleAndDate(header, width, 6);
    header.Label(width - 200, 24, QStringLiteral(QELT_TR_NOOP("Page:"))).Bold();
    header.System(width - 150, 24, TSystemData::sdPageNumber);
    header.Line(0, 44, width, 44);

    // Height 0 is a placeholder, as the real height depends on the caption rows and is set below.
    // If CaptionFields returned 161, the projects heading would sit at 165 and the band be 182
    // high.
    TReportBand &user = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailUser"), 0);
    user.DataSet = QStringLiteral("UserProp");
    double y = user.CaptionFields(16, 176, 8, 17, kUserRows);
    user.Label(16, y + 4, QStringLiteral(QELT_TR_NOOP("Assigned Project(s)"))).Bold();
    user.Height = y + 4 + 17;
    // The value texts are found by name, QRDBText plus the field, as in QRDBTextPhone, so each
    // name in kEnciphered must also be a row of kUserRows. The id has no handler and prints as
    // stored.
    for (const char *field : kEnciphered)
        user.Find(QStringLiteral("QRDBText") + QLatin1String(field))->Printed(OnDecrypt);
    // Needs its own handler because the deciphered choice is also a display text to translate,
    // which OnDecrypt does not do.
    user.Find(QStringLiteral("QRDBTextChangePassword"))->Printed([](TReportPrintContext &, QString &value) {
        const QString storedChoice = DecryptWithInstallKey(value);
        value = TranslateText(storedChoice); // a stored choice, marked where defined (QELT_TR_NOOP)
    });
    user.Find(QStringLiteral("QRDBTextAuthority"))->Printed([](TReportPrintContext &, QString &value) {
        QString storedRole = DecryptWithInstallKey(value);
        // Case is ignored, so a stored auoperator prints as Operator too.
        if (storedRole.compare(QLatin1String(kOperatorRole), Qt::CaseInsensitive) == 0)
            storedRole = QString::fromLatin1(kOperator);
        value = TranslateText(storedRole); // a role's name (QELT_TR_NOOP)
    });
    user.Find(QStringLiteral("QRDBTextAccountLocked"))->Printed([](TReportPrintContext &, QString &value) {
        // Only the exact deciphered text Yes counts as locked; an empty text or a lower-case yes
        // prints as Unlocked.
        const char *accountState = DecryptWithInstallKey(value) == QLatin1String("Yes") ? kLocked : kUnlocked;
        value = TranslateText(QString::fromLatin1(accountState)); // kLocked or kUnlocked (QELT_TR_NOOP)
    });

    // The user's projects on one line: a blank, then every name deciphered, joined by ", ".
    TReportBand &projects = def.AddBand(TBandKind::bkSubDetail, QStringLiteral("QRSubDetailProject"), 20);
    // The band hangs on the user band and gets no data set of its own: its single text walks
    // UserProj itself, which keeps the projects on one line instead of one band each.
    projects.Master = user.Name;
    projects.Label(32, 1, QString())
        .Named(QStringLiteral("QRMemoProjects"))
        .Wrapped(width - 48)
        .Printed([](TReportPrintContext &c, QString &value) {
            QStringList names;
            TClientDataSet &rows = c.DataSet(QStringLiteral("UserProj"));
            // Runs the set to its end. Projects Alpha and Beta give " Alpha, Beta"; a user without
            // projects gives a lone blank.
            for (; !rows.Eof(); rows.Next())
                names << DecryptWithInstallKey(rows.AsString(QStringLiteral("Name")));
            value = QLatin1Char(' ') + names.join(QStringLiteral(", "));
        });
    projects.Line(0, 19, width, 19);
}

void TFormReportUser::SetFileName(const QString &aFileName)
{
    BeginDataFile(aFileName);
    // Closed before the read, so when the read fails and raises, User does not still hold an
    // earlier document.
    fData.Close(QStringLiteral("User"));
    // Made in either case, but it only keeps the name and reads nothing until asked. The cast
    // gives both branches of the choice one type.
    TUsersFileReader file(aFileName);
    TUsersDocumentProvider &provider =
        fContext.Users ? *fContext.Users : static_cast<TUsersDocumentProvider &>(file);
    QByteArray plain;
    QString error;
    if (!provider.UsersDocument(plain, error))
        throw EQeltError(error);
    fData.OpenXML(QStringLiteral("User"), fContext.Files.UserTransformFile(), plain, aFileName);
    // Outer sets come first: UserProp nests in User, and UserProj in UserProp, so these two calls
    // cannot be swapped.
    fData.Nest(QStringLiteral("UserProp"), QStringLiteral("User"), QStringLiteral("User"));
    fData.Nest(QStringLiteral("UserProj"), QStringLiteral("UserProp"), QStringLiteral("UserProj"));
}
