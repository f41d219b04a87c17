#pragma once

#define KARVEX_REGISTRATION_JOIN(a, b) a##b
#define KARVEX_REGISTRATION_NAME(number) KARVEX_REGISTRATION_JOIN(karvexRegistration, number)

/// Evaluates an expression once as the program loads, so that a file can enter itself in a table.
#define KARVEX_REGISTER(...) [[maybe_unused]] static const bool KARVEX_REGISTRATION_NAME(__COUNTER__) = (__VA_ARGS__)
