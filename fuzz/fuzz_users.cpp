// Feeds arbitrary bytes, as the users file, to the user store: it opens the file, reads every value of
// every user the way the dialogs and the user report do (names, roles, counts, dates, projects,
// password history, security details), finds users by name and tests their lock-out, then opens the
// file again. OpenUser answering False (the corrupted-file message) is the expected answer to a bad
// file; a crash, a sanitizer report, or a file the store opened that does not open again with the
// same users (it may have enciphered a plain one) is a fault.
#include "foundation/QeltError.h"
#include "fuzz/FuzzSupport.h"
#include "users/UserComponent.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

const char *const kUserProps[] = {"User_ID",         "User_Name",   "First_Name",     "Last_Name",
                                  "Phone",           "E_Mail",      "Password",       "User_Type",
                                  "Change_Password", "Retry_Count", "Account_Locked", "PasswordSetDate",
                                  "TempPasswordAge"};

// The document is bounded by the input's size; a cap keeps each run short all the same.
constexpr int kMaxUsers = 64;

void ReadEverything(TUsers &users)
{
    const int count = qMin(users.NumUsers(), kMaxUsers);
    users.NumAdministrator();
    for (int u = 0; u < count; ++u) {
        for (const char *prop : kUserProps)
            users.GetUser(u, QString::fromLatin1(prop));
        for (int p = 0; p < qMin(users.NumProjs(u), kMaxUsers); ++p)
            users.GetUserProj(u, p, QStringLiteral("Project_Name"));
        for (int p = 0; p < qMin(users.NumPasswords(u), kMaxUsers); ++p)
            users.GetUserPassword(u, p, QStringLiteral("Password"));
        QStringList details;
        users.GetSecurityDetails(u, details);
        users.IsSecurityDetailsUpdated(u);
        users.IsProjAssignedToUser(u + 1, QStringLiteral("Plant"));
        const QString name = users.GetUser(u, QStringLiteral("User_Name"));
        if (users.IsValidUserName(name))
            users.IsUserAccountLocked(name);
    }
    users.UpgradeXMLsCheck();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return qeltfuzz::Start(argc, argv, true); // an installation key of the run's own
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static TKAVFiles files(qeltfuzz::Folder().path());
    const QString file = qeltfuzz::WriteInput("Users.XML", data, size);
    TUsers users(files, UserPrompt());
    if (!users.OpenUser(file))
        return 0;
    ReadEverything(users);
    // Whatever the store made of the file (a plain one is enciphered at once) opens again as it was.
    // The text it enciphers is the file's lines joined, so only a file without line breaks inside must
    // come back with the same users.
    const bool joined = !QByteArrayView(data, size).contains('\n') && !QByteArrayView(data, size).contains('\r');
    const int count = users.NumUsers();
    TUsers again(files, UserPrompt());
    if (!again.OpenUser(file) || (joined && again.NumUsers() != count)) {
        std::fprintf(stderr, "a users file the store opened does not open again: %s\n", qPrintable(again.Error()));
        __builtin_trap();
    }
    ReadEverything(again);
    return 0;
}
