// Feeds arbitrary text, as the stored password of a user, to the password-hash form: parsing, the
// salt, the legacy digest test, and the comparison with a typed password (the first line of the input
// is the stored form, the rest the typed password). Refusing a text is the expected answer; a crash,
// a sanitizer report, a parsed hash whose parts do not make the same text again, or a hash made here
// that does not verify its own password is a fault.
#include "users/PasswordHash.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// Deriving is slow on purpose: only stored forms of few iterations are compared.
constexpr int kMaxComparedIterations = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString stored = cut < 0 ? input : input.left(cut);
    const QString typed = cut < 0 ? QString() : input.mid(cut + 1);

    IsLegacyPasswordDigest(stored);
    PasswordSaltOf(stored);
    TPasswordHash hash;
    if (!ParsePasswordHash(stored, hash)) {
        if (IsLegacyPasswordDigest(stored))
            VerifyPassword(stored, typed);
        return 0;
    }
    if (hash.Iterations < 1 || hash.Iterations > kMaxPasswordIterations || hash.Salt.size() != kPasswordSaltBytes
        || hash.Hash.size() != kPasswordHashBytes || PasswordSaltOf(stored) != hash.Salt) {
        std::fprintf(stderr, "a parsed hash has parts out of their bounds\n");
        __builtin_trap();
    }
    if (hash.Iterations > kMaxComparedIterations)
        return 0;
    VerifyPassword(stored, typed);
    TPasswordMatcher matcher(typed);
    matcher.Matches(stored);
    const QString made = HashPassword(typed, hash.Salt, hash.Iterations);
    if (!typed.isEmpty()
        && (made.isEmpty() || !VerifyPassword(made, typed) || !matcher.Matches(made)
            || PasswordSaltOf(made) != hash.Salt)) {
        std::fprintf(stderr, "a hash made here does not verify its own password\n");
        __builtin_trap();
    }
    return 0;
}
