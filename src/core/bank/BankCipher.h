#pragma once
// The encryption scheme of the bank, in one place: a bank opens only with the same
// parameters it was written with.
//
// The key is a high-entropy machine key, not a passphrase, so slow key stretching
// buys no protection and would make every single-statement open cost ~40 ms.

namespace BankCipher {
// Applied right after the key call on every connection.
constexpr const char* kPragmas = "PRAGMA kdf_iter = 2;";
constexpr const char* kKeyEnvVar = "LAW_BANK_KEY";
} // namespace BankCipher
