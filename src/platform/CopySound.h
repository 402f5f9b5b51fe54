#pragma once
// The copy sound: the resource "SNDCOPY" (a short WAVE image compiled into the program),
// played without waiting. Where there is no audio output it stays silent.
#include <memory>

class QSoundEffect;

namespace keplo {

class TCopySound {
public:
    virtual ~TCopySound() = default;
    // Finds the sound; true when it is there. Until then Play does nothing.
    virtual bool Load() = 0;
    virtual bool Loaded() const = 0;
    // Starts the sound and returns at once; nothing when it is not loaded.
    virtual void Play() = 0;
};

class TQtCopySound final : public TCopySound {
public:
    TQtCopySound();
    ~TQtCopySound() override;
    bool Load() override;
    bool Loaded() const override { return FLoaded; }
    void Play() override;

private:
    bool FLoaded = false;
    std::unique_ptr<QSoundEffect> Effect; // made at the first play that has an output
};

// The name of the sound among the program's resources.
inline constexpr const char* CopySoundResource = ":/SNDCOPY";

// The sound of this machine (the main window holds one; tests give it a recording one).
std::unique_ptr<TCopySound> CreateCopySound();

} // namespace keplo
