#pragma once

#include <QByteArray>

namespace caldra::tests {

/// A certificate for "localhost" and 127.0.0.1 that nobody trusts unless told to, and its key.
inline QByteArray loopbackCertificate()
{
    return R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUCfhc6NcgN02218ZQNzE+Jra7jf0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTEyMTA0MzYwOFoYDzIxMjYxMDI4
MDQzNjA4WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQLx6dq54AYl8F1tejcKQHoVV9pjLNnsMlBETvR1/v276AjTf3eIP9z
BBHRCAhUTTISCUeRm9a3zzhlJlIjWEW9o28wbTAdBgNVHQ4EFgQUSnA1vbdPHt7J
Fe/BbdWdcS/0S/EwHwYDVR0jBBgwFoAUSnA1vbdPHt7JFe/BbdWdcS/0S/EwGgYD
VR0RBBMwEYIJbG9jYWxob3N0hwR/AAABMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZI
zj0EAwIDRwAwRAIgUYJAHnfoK6PzZb96zMvOHkLK10hQ/eUEb0yQ0ksM2CcCIBxs
VHnJ/AmtzfEuOnmUWFyBFMfvcO6bG9gliK7BKo5Q
-----END CERTIFICATE-----
)";
}

inline QByteArray loopbackKey()
{
    return R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgZYPdmBvv2XZHWVl4
bFrfrZxRstSAi7MIr5Ki/6+EZQOhRANCAAQLx6dq54AYl8F1tejcKQHoVV9pjLNn
sMlBETvR1/v276AjTf3eIP9zBBHRCAhUTTISCUeRm9a3zzhlJlIjWEW9
-----END PRIVATE KEY-----
)";
}

} // namespace caldra::tests
