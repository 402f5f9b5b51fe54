#pragma once
// The common base of every cipher and hash: one coding contract (BeginCoding, CodeChunk...,
// EndCoding) and four drivers on top of it for buffers, streams, files and strings.
//
// Ownership: protections are shared objects (std::shared_ptr). A chain link holds a strong
// reference, so nothing reachable through a chain can dangle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "base/Streams.h"

namespace keplo {

enum TCodeAction : uint8_t {
    caEncode = 0,
    caDecode = 1,
    caScramble = 2,
    caCalculate = 3,
    caWipe = 4
};

// A set of TCodeAction values, bit n for action n.
using TCodeActions = uint8_t;
constexpr TCodeActions ActionBit(TCodeAction Action) {
    return TCodeActions(1u << Action);
}
constexpr TCodeActions kAllActions = 0x1F;

class EProtection : public Exception {
public:
    using Exception::Exception;
};

class TProtection;

// A progress notification bound to an object: Owner is the object the callback belongs to
// (empty when it belongs to none). A callback whose owner has gone is skipped.
struct TProgressEvent {
    std::function<void(TProtection* Sender, int64_t Current, int64_t Maximal)> Callback;
    std::weak_ptr<void> Owner;
    bool HasOwner = false;

    explicit operator bool() const { return static_cast<bool>(Callback); }
};

// The process-wide progress handler; empty at start.
extern TProgressEvent ProgressHandler;
void ReportProgress(TProtection* Sender, int64_t Current, int64_t Maximal);

class TProtection : public std::enable_shared_from_this<TProtection> {
public:
    explicit TProtection(std::shared_ptr<TProtection> Protection = nullptr);
    virtual ~TProtection();
    TProtection(const TProtection&) = delete;
    TProtection& operator=(const TProtection&) = delete;

    // The class library's class name of the object ("TCipher_Blowfish").
    virtual std::string_view ClassName() const { return "TProtection"; }

    std::shared_ptr<TProtection> ChainedProtection() const { return FChainedProtection; }
    // Raises EProtection "Circular Protection detected, Protection Object is invalid." when
    // the chain would become circular; the chain then stays as it was.
    void SetChainedProtection(std::shared_ptr<TProtection> Protection);

    TCodeActions EnabledActions = kAllActions;

    // Hooks that ciphers and hashes override; the base only passes them to the chain.
    virtual void BeginCoding(TCodeAction Action);
    virtual void EndCoding(TCodeAction Action);
    virtual void CodeChunk(uint8_t* Buffer, int32_t Size, TCodeAction Action);
    // The drivers cut streams into chunks of at most 4,096 bytes, each a whole multiple of the
    // unit of every protection in the chain (1 here; a cipher answers its block size), so that
    // no cut falls inside a block and a stream codes exactly as one buffer of it would.
    virtual int32_t ChunkUnit() const { return 1; }

    // Drivers: never overridden.
    void ProcessStream(TStream* Source, TStream* Dest, int64_t DataSize, TCodeAction Action);
    void ProcessFile(const std::string& Source, const std::string& Dest, TCodeAction Action);
    std::string ProcessString(const std::string& Value, TCodeAction Action, int32_t FormatID = -1);
    int32_t ProcessBuffer(void* Buffer, int32_t Size, TCodeAction Action);

    bool ActionEnabled(TCodeAction Action) const {
        return (EnabledActions & ActionBit(Action)) != 0;
    }

private:
    std::shared_ptr<TProtection> FChainedProtection;
};

// Liveness test: false for none and for a reference whose object has gone; true when it leads
// to a live object of class T or of one derived from it.
template <class T = TProtection> bool IsLiveObject(const std::weak_ptr<TProtection>& Reference) {
    const auto Object = Reference.lock();
    return Object && dynamic_cast<T*>(Object.get()) != nullptr;
}

} // namespace keplo
