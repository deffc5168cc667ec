// The users file: its layout, its on-disk form, and files that cannot be opened.
#include "UsersFixture.h"

#include "foundation/XMLTemplates.h"
#include "users/UserFields.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

TEST_F(UsersTest, ANewFileIsTheEncipheredEmptyDocument)
{
    const QByteArray bytes = ReadWholeFile(fFile);
    EXPECT_FALSE(bytes.contains("NextID"));
    // The built-in document itself is enciphered: declaration, start tag and end tag joined by CR LF.
    const QByteArray plain = PlainOnDisk();
    EXPECT_EQ(plain, GetEmptyUsersXML().toLatin1());
    const QList<QByteArray> lines = plain.split('\n');
    ASSERT_EQ(lines.size(), 3) << plain.toStdString();
    EXPECT_TRUE(lines[0].startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r"));
    EXPECT_EQ(lines[1], "<Users NextID=\"0\">\r");
    EXPECT_EQ(lines[2], "</Users>");
    EXPECT_EQ(fUsers->NumUsers(), 0);

    // Written once: an existing file is left alone.
    QString error;
    ASSERT_TRUE(WriteEmptyUsersFileIfMissing(fFile, error));
    EXPECT_EQ(ReadWholeFile(fFile), bytes);
}

TEST_F(UsersTest, TheDocumentHasTheLayoutOfTheUsersFile)
{
    // Dates keep their fixed form whatever the locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddUserProj(tech, "Alpha"));
    ASSERT_TRUE(fUsers->SavePasswordHistory(tech, fUsers->GetHashedValue(tech, "Tech#2024")));
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, {"1=Rex", "2=Paris", "3=Blue", "4=Ford", "5=Smith"}));
    QLocale::setDefault(before);

    const IXMLUsers document = LoadUsersXML(PlainOnDisk());
    EXPECT_EQ(document->AttributeText("NextID"), "2");
    const IXMLUser user = document->User(tech);
    QStringList names;
    for (pugi::xml_attribute a = user->DOMNode().first_attribute(); a; a = a.next_attribute())
        names << a.name();
    EXPECT_EQ(names, QStringList({"id", "UserName", "FirstName", "LastName", "Phone", "EMail", "Password",
                                  "Authority", "ChangePassword", "ResetPassword", "AccountLocked", "RetryCount",
                                  "PasswordSetDate", "TempPasswordAge"}));
    EXPECT_EQ(user->AttributeText("id"), "2");
    const struct
    {
        const char *Attr;
        const char *Value;
    } enciphered[] = {{"UserName", "tech"},
                      {"Authority", "Editor"},
                      {"ChangePassword", "Yes"},
                      {"ResetPassword", "No"},
                      {"AccountLocked", "No"},
                      {"RetryCount", "0"},
                      {"PasswordSetDate", "03/05/2024"},
                      {"TempPasswordAge", "03/05/2024 06:00:07"}};
    for (const auto &e : enciphered) {
        EXPECT_NE(user->AttributeText(e.Attr), e.Value) << e.Attr << " is stored in the clear";
        EXPECT_EQ(DecryptWithInstallKey(user->AttributeText(e.Attr)), e.Value) << e.Attr;
    }
    EXPECT_TRUE(user->AttributeText("FirstName").isEmpty());
    EXPECT_TRUE(user->AttributeText("Password").startsWith("pbkdf2$3$"));

    QStringList children;
    for (pugi::xml_node c = user->DOMNode().first_child(); c; c = c.next_sibling())
        children << QString::fromUtf8(c.name()) + "/" + c.first_child().name();
    EXPECT_EQ(children,
              QStringList({"UserProjs/UserProj", "UserPasswords/UserPassword", "SecurityDetails/SecurityDetail"}));
    EXPECT_EQ(DecryptWithInstallKey(user->UserProjs()->UserProj(0)->AttributeText("Name")), "Alpha");
    EXPECT_TRUE(IsPasswordHash(user->UserPasswords()->UserPassword(0)->AttributeText("Password")));
    const auto detail = user->SecurityDetails()->SecurityDetail(1);
    EXPECT_EQ(DecryptWithInstallKey(detail->AttributeText("SecurityQuestion")), "2");
    EXPECT_EQ(DecryptWithInstallKey(detail->AttributeText("Answer")), "Paris");
}

TEST_F(UsersTest, TextOutsideLatin1IsStoredWithTheCharacterReplaced)
{
    AddAdministrator();
    ASSERT_TRUE(fUsers->SetUser(0, "First_Name", QString::fromUtf8("Zoë Ωmega")));
    Reopen();
    EXPECT_EQ(fUsers->GetUser(0, "First_Name"), QString::fromUtf8("Zoë ?mega"));
}

TEST(UsersFileText, APlainFileBeginsWithMarkupAndNamesNextID)
{
    const struct
    {
        QByteArray Text;
        bool Plain;
    } cases[] = {
        {R"(<?xml version="1.0"?><Users NextID="0"></Users>)", true},
        {"\xEF\xBB\xBF  <Users NextID=\"3\"/>", true},
        {"<Users/>", false},
        // Base64 may hold the letters by chance; it never holds "<".
        {"QUJDNextIDxyz0123456789+/=", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainUsersText(c.Text), c.Plain) << c.Text.constData();
}

// A file that cannot be opened is reported through the prompt; the file and the open document stay.
TEST_F(UsersTest, AFileThatCannotBeOpenedIsReportedAndLeftAsItWas)
{
    AddAdministrator();
    const QString corrupted = "User's database has been corrupted. \r\nPlease contact the administrator.";
    const QByteArray good = PlainOnDisk();
    QByteArray truncated = ReadWholeFile(fFile);
    truncated.chop(20);
    const QString otherKey = [&] {
        QTemporaryDir other;
        InitCrypto(other.path());
        const QString cipher = EncryptWithInstallKey(QString::fromLatin1(good));
        InitCrypto(fDir.path());
        return cipher;
    }();
    const struct
    {
        const char *Case;
        QByteArray Bytes;
    } cases[] = {
        {"another installation's file", otherKey.toLatin1() + "\r\n"},
        {"a truncated cipher text", truncated},
        {"cipher text of something else", EncryptWithInstallKey("not a document").toLatin1() + "\r\n"},
        {"cipher text of a document of another kind",
         EncryptWithInstallKey(R"(<Activities NextID="1"></Activities>)").toLatin1() + "\r\n"},
        {"plain text that is no document", "<Users NextID=\"1\"><User"},
        {"two roots", R"(<Users NextID="0"/><Users NextID="0"/>)"},
    };
    const QString other = fDir.filePath("Other.XML");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        WriteWholeFile(other, c.Bytes);
        fPrompt.Errors.clear();
        EXPECT_FALSE(fUsers->OpenUser(other));
        EXPECT_EQ(fPrompt.Errors, QStringList{corrupted});
        EXPECT_EQ(ReadWholeFile(other), c.Bytes);
        EXPECT_EQ(fUsers->FileName(), fFile); // the open document is the one before
        EXPECT_EQ(fUsers->NumUsers(), 1);
    }

    // Too large: refused before it is read.
    {
        QFile big(other);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(big.resize(kMaxUsersFileBytes + 1));
    }
    EXPECT_FALSE(fUsers->OpenUser(other));
    // Not a file.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("Folder.XML"));
    EXPECT_FALSE(fUsers->OpenUser(fDir.filePath("Folder.XML")));
    EXPECT_EQ(fPrompt.Errors.size(), 3);
    EXPECT_EQ(PlainOnDisk(), good);
}

TEST_F(UsersTest, AMissingFileOpensAsAnEmptyDocumentWrittenAtTheFirstSave)
{
    const QString missing = fDir.filePath("Missing.XML");
    ASSERT_TRUE(fUsers->OpenUser(missing));
    EXPECT_EQ(fUsers->NumUsers(), 0);
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_TRUE(fUsers->AddUser(Administrator, kAdminPassword));
    fFile = missing;
    ExpectEnciphered();
}

// A plain file of the current layout (left by an interrupted earlier version) is enciphered at open.
TEST_F(UsersTest, APlainFileIsEncipheredWhenOpened)
{
    AddAdministrator();
    const QByteArray plain = PlainOnDisk();
    WriteWholeFile(fFile, plain);
    EXPECT_FALSE(fUsers->UpgradeXMLsCheck());
    Reopen();
    ExpectEnciphered();
    EXPECT_EQ(PlainOnDisk(), plain);
    EXPECT_EQ(fUsers->GetUser(0, "User_Name"), "admin");
}

// A write that fails leaves the file as it was, and the document follows the file.
TEST_F(UsersTest, AFailedSaveLeavesFileAndDocumentAsBefore)
{
    AddAdministrator();
    const QByteArray before = ReadWholeFile(fFile);
    {
        const qelttest::TScopedFileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(fUsers->SetUser(0, "Phone", "555-0199"));
        EXPECT_FALSE(fUsers->Error().isEmpty());
        EXPECT_FALSE(fUsers->AddUser(Editor, {}));
        EXPECT_EQ(fUsers->Error(), "Cannot add user");
        EXPECT_FALSE(fUsers->AddUserProj(0, "Alpha"));
    }
    EXPECT_EQ(ReadWholeFile(fFile), before);
    EXPECT_EQ(fUsers->GetUser(0, "Phone"), "");
    EXPECT_EQ(fUsers->NumUsers(), 1);
    EXPECT_EQ(fUsers->NumProjs(0), 0);
    EXPECT_FALSE(fUsers->IsProjAssignedToUser(1, "Alpha"));
}

// Values that cannot be read count on the side that grants nothing; reading writes nothing.
TEST_F(UsersTest, UnreadableValuesReadAsTheirSafeDefaults)
{
    AddAdministrator();
    const int tech = AddNamedUser(Editor, "tech");
    ASSERT_TRUE(fUsers->AddSecurityDetails(tech, {"1=Rex", "2=Paris", "3=Blue", "4=Ford", "5=Smith"}));
    EditOnDisk([&](IXMLUsers &document) {
        const IXMLUser user = document->User(tech);
        user->SetByName("Authority", "not a cipher text");
        user->SetByName("RetryCount", EncryptWithInstallKey("7"));
        user->SetByName("AccountLocked", EncryptWithInstallKey("maybe"));
        user->SetByName("PasswordSetDate", EncryptWithInstallKey("31/12/2024"));
        user->SetByName("TempPasswordAge", EncryptWithInstallKey("yesterday"));
        user->SecurityDetails()->SecurityDetail(4)->SetByName("SecurityQuestion", EncryptWithInstallKey("16"));
    });
    const QByteArray before = ReadWholeFile(fFile);
    const struct
    {
        const char *Prop;
        const char *Value;
    } cases[] = {{"User_Type", "Visitor"}, {"Retry_Count", "5"},    {"Account_Locked", "Yes"},
                 {"PasswordSetDate", ""},  {"TempPasswordAge", ""}, {"User_Name", "tech"}};
    for (const auto &c : cases)
        EXPECT_EQ(fUsers->GetUser(tech, c.Prop), c.Value) << c.Prop;
    EXPECT_FALSE(fUsers->IsProjAssignedToUser(1, "Alpha"));
    QStringList details;
    EXPECT_FALSE(fUsers->GetSecurityDetails(tech, details));
    EXPECT_EQ(details.size(), 4);
    EXPECT_FALSE(fUsers->IsSecurityDetailsUpdated(tech));
    EXPECT_EQ(fUsers->NumAdministrator(), 1);
    ASSERT_TRUE(fUsers->IsValidUserName("tech"));
    EXPECT_FALSE(fUsers->Logon(tech, "anything"));
    EXPECT_EQ(ReadWholeFile(fFile), before);
    EXPECT_TRUE(fUsers->IsUserAccountLocked("tech")); // count 5: locked, and now marked so
    EXPECT_EQ(DecipheredAttribute(tech, "AccountLocked"), "Yes");
}

// Accounts are found by id: a file in which a user shares another's id (an Operator with the
// Administrator's would act with its rights) or has no positive id is no users file of ours. It is
// refused with the corrupted-file message and nothing is written.
TEST_F(UsersTest, ARepeatedOrNonPositiveIdIsACorruptedFile)
{
    AddAdministrator();
    const int op = AddNamedUser(auOperator, "op");
    ASSERT_TRUE(fUsers->SetUser(op, "Password", fUsers->GetHashedValue(op, "Oper#2024")));
    const QByteArray good = PlainOnDisk();
    for (const char *id : {"1", "0", "-2", "one", "", " 2"}) {
        const IXMLUsers document = LoadUsersXML(good);
        document->User(op)->DOMNode().attribute("id").set_value(id);
        QString error;
        ASSERT_TRUE(WriteUsersFile(fFile, document->OwnerDocument().SaveToXML(), error)) << error.toStdString();
        const QByteArray bytes = ReadWholeFile(fFile);
        fPrompt.Errors.clear();
        const std::unique_ptr<TUsers> store = NewStore();
        EXPECT_FALSE(store->OpenUser(fFile)) << "id \"" << id << "\"";
        EXPECT_EQ(fPrompt.Errors,
                  QStringList{"User's database has been corrupted. \r\nPlease contact the administrator."})
            << id;
        EXPECT_EQ(store->NumUsers(), 0) << id;
        EXPECT_EQ(ReadWholeFile(fFile), bytes) << id;
    }
    QString error;
    ASSERT_TRUE(WriteUsersFile(fFile, good, error));
    Reopen();
    EXPECT_TRUE(fUsers->Logon(op, "Oper#2024"));
}

// An id or a NextID past any id the store could have given (NextID is stored in the clear) is refused
// at open like a repeated id: Add User would otherwise give an id past the largest integer, which
// wraps to a negative one, and the next open would refuse the whole file. At the bound itself the
// file opens and Add User is refused, the file as it was.
TEST_F(UsersTest, IdsAndNextIdPastTheBoundAreACorruptedFileAndAddUserNeverWraps)
{
    AddAdministrator();
    const QByteArray good = PlainOnDisk();
    const auto write = [&](const char *aAttribute, const char *aValue, bool aOnUser) {
        const IXMLUsers document = LoadUsersXML(good);
        (aOnUser ? document->User(0)->DOMNode() : document->DOMNode()).attribute(aAttribute).set_value(aValue);
        QString error;
        ASSERT_TRUE(WriteUsersFile(fFile, document->OwnerDocument().SaveToXML(), error)) << error.toStdString();
    };
    const struct
    {
        const char *Attribute;
        const char *Value;
        bool OnUser;
    } refused[] = {
        {"NextID", "2147483647", false},           {"NextID", "1000000000", false}, {"NextID", "-1", false},
        {"NextID", "99999999999999999999", false}, {"id", "2147483647", true},      {"id", "1000000000", true},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.Attribute) + "=" + c.Value);
        ASSERT_NO_FATAL_FAILURE(write(c.Attribute, c.Value, c.OnUser));
        const QByteArray bytes = ReadWholeFile(fFile);
        fPrompt.Errors.clear();
        const std::unique_ptr<TUsers> store = NewStore();
        EXPECT_FALSE(store->OpenUser(fFile));
        EXPECT_EQ(fPrompt.Errors,
                  QStringList{"User's database has been corrupted. \r\nPlease contact the administrator."});
        EXPECT_EQ(ReadWholeFile(fFile), bytes);
    }

    // At the bound: the file opens, the administrator still logs on, and no id past it is given.
    ASSERT_NO_FATAL_FAILURE(write("NextID", "999999999", false));
    Reopen();
    ASSERT_TRUE(fUsers->Logon(0, kAdminPassword)) << fUsers->Error().toStdString();
    const QByteArray bytes = ReadWholeFile(fFile);
    EXPECT_FALSE(fUsers->AddUser(Editor, {}));
    EXPECT_EQ(fUsers->Error(), "Cannot add user");
    EXPECT_EQ(ReadWholeFile(fFile), bytes);
    Reopen();
    EXPECT_EQ(fUsers->NumUsers(), 1);
}

// The report reads the document in memory; the file stays as it is, to the byte and the time.
TEST_F(UsersTest, TheUserReportGetsThePlainDocumentWithoutTheFileBeingWritten)
{
    AddAdministrator();
    const QByteArray before = ReadWholeFile(fFile);
    const QDateTime modified = QFileInfo(fFile).lastModified();
    TUsersDocumentProvider &provider = *fUsers;
    QByteArray plain;
    QString error;
    ASSERT_TRUE(provider.UsersDocument(plain, error)) << error.toStdString();
    EXPECT_EQ(plain, PlainOnDisk());
    EXPECT_EQ(ReadWholeFile(fFile), before);
    EXPECT_EQ(QFileInfo(fFile).lastModified(), modified);

    WriteWholeFile(fFile, "garbage\r\n");
    EXPECT_FALSE(provider.UsersDocument(plain, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(fPrompt.Errors.isEmpty());
    WriteWholeFile(fFile, before);
}

} // namespace
