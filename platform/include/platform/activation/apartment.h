#pragma once
// Runtime apartments. A thread belongs to the multithreaded apartment when it has
// initialised its own apartment, or, without one of its own, while the process is
// registered for the multithreaded apartment (a usage count any thread may raise).
// Activation answers CO_E_NOTINITIALIZED on a thread that belongs to none.

#include <cstdint>

namespace platform::activation {

// Initialises the calling thread's apartment (multithreaded). Calls nest: each needs
// its UninitializeApartment. While any thread's apartment is initialised, the
// multithreaded apartment exists for the whole process.
void InitializeApartment();

// Undoes one InitializeApartment of the calling thread.
void UninitializeApartment();

// Keeps the multithreaded apartment in existence for every thread of the process,
// until the matching DecrementMtaUsage.
void IncrementMtaUsage();
void DecrementMtaUsage();

// How many initialisations and usage registrations keep the multithreaded apartment
// in existence.
uint32_t MtaUsage();

// Whether the calling thread belongs to an apartment: its own, or the process's
// multithreaded one.
bool IsApartmentInitialized();

} // namespace platform::activation
