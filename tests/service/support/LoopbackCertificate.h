#pragma once

#include <QByteArray>

namespace caldra::tests {

/// A certificate and its key, both in PEM. Valid from 2000 to 2099.
struct Identity
{
    QByteArray certificate;
    QByteArray key;
};

/// For "localhost" and 127.0.0.1; nobody trusts it unless told to.
inline Identity loopbackIdentity()
{
    return {R"(-----BEGIN CERTIFICATE-----
MIIBdzCCAR2gAwIBAgIRAMvD3mAQWIEzNSZv4eF+juwwCgYIKoZIzj0EAwIwFDES
MBAGA1UEAwwJbG9jYWxob3N0MCAXDTAwMDEwMTAwMDAwMFoYDzIwOTkxMjMxMjM1
OTU5WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjOPQMB
BwNCAASmiidSmW92PJIGT3+sLEV35yH9O2rigCwDoXU0dVF+H5P0VMeGoWRENmlh
r3sSBnwji4LlBDXjCql56Se6P50Ho04wTDAPBgNVHRMBAf8EBTADAQH/MB0GA1Ud
DgQWBBQzIKWqMgrZQ/+DWuhx7Vg2W9LGjTAaBgNVHREEEzARgglsb2NhbGhvc3SH
BH8AAAEwCgYIKoZIzj0EAwIDSAAwRQIgMuwMeUlXTJk03jztOiinsAlpKKzxkCrS
g5HM2ueviKMCIQDs0WY4/3oGGpbD+0+TY4wjCkWVVkH7q2GE0cue1WuzfA==
-----END CERTIFICATE-----
)",
            R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgDrhysN3cNnpWx96g
LXth3jJKY5KwRRYFgpCGFDmnPsShRANCAASmiidSmW92PJIGT3+sLEV35yH9O2ri
gCwDoXU0dVF+H5P0VMeGoWRENmlhr3sSBnwji4LlBDXjCql56Se6P50H
-----END PRIVATE KEY-----
)"};
}

/// For "elsewhere.example", which no test server is.
inline Identity elsewhereIdentity()
{
    return {R"(-----BEGIN CERTIFICATE-----
MIIBiDCCAS6gAwIBAgIQTCvKCVjRS65L/icWTmUT9TAKBggqhkjOPQQDAjAcMRow
GAYDVQQDDBFlbHNld2hlcmUuZXhhbXBsZTAgFw0wMDAxMDEwMDAwMDBaGA8yMDk5
MTIzMTIzNTk1OVowHDEaMBgGA1UEAwwRZWxzZXdoZXJlLmV4YW1wbGUwWTATBgcq
hkjOPQIBBggqhkjOPQMBBwNCAASQOuGNYeaKuSjNjGEt7+kwpZz/3IVPM+44AvlU
jSiKSqwdLn0C0t5GDmUnJah4UNUSh2E16J8b4sRog7G5yq4wo1AwTjAPBgNVHRMB
Af8EBTADAQH/MB0GA1UdDgQWBBSdvR7kZ5grM2woZ4zqLh0WYKWyNTAcBgNVHREE
FTATghFlbHNld2hlcmUuZXhhbXBsZTAKBggqhkjOPQQDAgNIADBFAiByg1CSzXPm
dU/siJzGSBiD+IkPPSZsgTrlSq/vHgXhAQIhAJvYAIaWTs6rhAnrQnemC4mRd/FS
TMEawtuwyDA8mIz9
-----END CERTIFICATE-----
)",
            R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgvtbKaZSNGeNCwR8T
i5UNihSJXWsYgsk7SbqWEiBQfX+hRANCAASQOuGNYeaKuSjNjGEt7+kwpZz/3IVP
M+44AvlUjSiKSqwdLn0C0t5GDmUnJah4UNUSh2E16J8b4sRog7G5yq4w
-----END PRIVATE KEY-----
)"};
}

} // namespace caldra::tests
