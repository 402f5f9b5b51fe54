#pragma once
// The start and end of the cipher and hash library: its units start in one explicit call,
// before anything uses the library, and end in the reverse order.
namespace keplo {

// The core unit (processor level, byte-swap forms, the text encodings), then the hashes,
// the ciphers and the managers. A second call does nothing until FinalizeLibrary.
void InitLibrary();
// The units in reverse order, each freeing its registry.
void FinalizeLibrary();

// Starts the library for the lifetime of the object (a test or a program's main).
class TLibraryScope {
public:
    TLibraryScope() { InitLibrary(); }
    ~TLibraryScope() { FinalizeLibrary(); }
    TLibraryScope(const TLibraryScope&) = delete;
    TLibraryScope& operator=(const TLibraryScope&) = delete;
};

} // namespace keplo
