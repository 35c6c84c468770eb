#pragma once
// The thread's runtime apartment. Activation answers CO_E_NOTINITIALIZED on a thread
// that has not initialised it.

namespace platform::activation {

// Initialises the calling thread's apartment (multithreaded). Calls nest: each needs
// its UninitializeApartment.
void InitializeApartment();

// Undoes one InitializeApartment of the calling thread.
void UninitializeApartment();

// Whether the calling thread's apartment is initialised.
bool IsApartmentInitialized();

} // namespace platform::activation
