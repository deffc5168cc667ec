// The user store on a file of 500 users, passwords at the default 200,000 iterations. Targets: a
// logon (the password verified, then the file saved) under 500 ms; adding a user (one-time password
// hashed, file saved), assigning a project and deleting a user under 200 ms each.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times four operations on one shared user store that setup fills with generated users. The first
// benchmark to call Bench() builds the store before its own timed loop, and the later ones reuse
// it. Because that state is shared, the benchmarks put back what they change: the logon case ends
// with the administrator logged on again, and the other three pair each addition with a removal.
constexpr int kUsers = 500;
constexpr char kPassword[] = "Admin#2024";

// A users file of kUsers users (user 0 the administrator), each with two projects and five
// security details, written once; a store opened on it with the administrator logged on.
struct TUsersBench
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    std::unique_ptr<TUsers> Users;

    TUsersBench()
    {
        // Runs before the hashing and enciphering below; the destructor's FreeCrypto is its
        // counterpart.
        InitCrypto(Dir.path());
        const IXMLUsers document = NewUsersDocument();
        // One salt and one hash serve all 500 users, so setup pays for a single password
        // derivation and kPassword logs any of them on.
        const QString hash = HashPassword(kPassword, NewPasswordSalt(), kDefaultPasswordIterations);
        for (int i = 1; i <= kUsers; ++i) {
            const IXMLUser user = document->Add();
            user->Set_id(i);
            const auto put = [&](const char *attr, const QString &value) { WriteEnciphered(*user, attr, value); };
            put("UserName", QStringLiteral("tech%1").arg(i));
            put("FirstName", QStringLiteral("First %1").arg(i));
            put("LastName", QStringLiteral("Last %1").arg(i));
            put("Phone", QStringLiteral("555-%1").arg(i, 4, 10, QLatin1Char('0')));
            put("EMail", QStringLiteral("tech%1@example.com").arg(i));
            user->Set_Password(hash);
            put("Authority", i == 1 ? QStringLiteral("Administrator") : QStringLiteral("Editor"));
            put("ChangePassword", QStringLiteral("No"));
            put("ResetPassword", QStringLiteral("No"));
            put("AccountLocked", QStringLiteral("No"));
            put("RetryCount", QStringLiteral("0"));
            put("PasswordSetDate", QStringLiteral("03/05/2024"));
            put("TempPasswordAge", QStringLiteral("03/05/2024 06:00:00"));
            for (const char *project : {"Alpha", "Beta"})
                WriteEnciphered(*user->UserProjs()->Add(), "Name", QString::fromLatin1(project));
            for (int q = 1; q <= 5; ++q) {
                const auto detail = user->SecurityDetails()->Add();
                WriteEnciphered(*detail, "SecurityQuestion", QString::number(q));
                WriteEnciphered(*detail, "Answer", QStringLiteral("Answer %1").arg(q));
            }
        }
        // The ids above run from 1 to 500, so this equals the highest id in use.
        document->Set_NextID(kUsers);
        QString error;
        WriteUsersFile(Files.UserFileName(), document->OwnerDocument().SaveToXML(), error);
        Users = std::make_unique<TUsers>(Files, UserPrompt());
        Users->OpenUser(Files.UserFileName());
        // Indexes count from 0 but ids from 1: index 0 is id 1, the user written as Administrator.
        Users->Logon(0, kPassword);
    }
    ~TUsersBench() { FreeCrypto(); }
};

TUsersBench &Bench()
{
    static TUsersBench bench;
    return bench;
}

void BM_LogonAndSave(benchmark::State &state)
{
    TUsers &users = *Bench().Users;
    for (auto _ : state) {
        // Index 499 is id 500, an Editor, the last user in the file.
        if (!users.Logon(kUsers - 1, kPassword) || !users.SaveUser())
            state.SkipWithError("logon failed");
    }
    // The loop leaves an Editor logged on, so this restores the logon that setup made for the
    // benchmarks sharing the store.
    users.Logon(0, kPassword);
}
BENCHMARK(BM_LogonAndSave)->Unit(benchmark::kMillisecond);

void BM_AddUser(benchmark::State &state)
{
    TUsers &users = *Bench().Users;
    for (auto _ : state) {
        if (!users.AddUser(Editor, {}))
            state.SkipWithError("add failed");
        state.PauseTiming();
        // Relies on the new user standing last in the list; removing it untimed lets the next pass
        // start from 500 users again.
        users.DeleteUser(users.NumUsers() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddUser)->Unit(benchmark::kMillisecond);

void BM_AssignProject(benchmark::State &state)
{
    TUsers &users = *Bench().Users;
    for (auto _ : state) {
        if (!users.AddUserProj(kUsers / 2, QStringLiteral("Gamma")))
            state.SkipWithError("assign failed");
        state.PauseTiming();
        // The user at index 250 starts with Alpha and Beta. Gamma makes three projects, so index 3
        // - 1 = 2 takes it off again.
        users.DeleteUserProj(kUsers / 2, users.NumProjs(kUsers / 2) - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignProject)->Unit(benchmark::kMillisecond);

void BM_DeleteUser(benchmark::State &state)
{
    TUsers &users = *Bench().Users;
    for (auto _ : state) {
        state.PauseTiming();
        // Added while the clock is stopped, so hashing the new user's password does not count
        // towards the deletion.
        users.AddUser(Editor, {});
        state.ResumeTiming();
        if (!users.DeleteUser(users.NumUsers() - 1))
            state.SkipWithError("delete failed");
    }
}
BENCHMARK(BM_DeleteUser)->Unit(benchmark::kMillisecond);

} // namespace
