#pragma once
// The system sounds that model code asks for, without knowing how they are played.
// The program puts in a player; with none, and in tests, nothing is heard.
#include <QString>

class TSystemSound
{
public:
    virtual ~TSystemSound() = default;
    // Plays the system sound of that event name ("DeviceConnect", "SystemHand", ...) and returns at
    // once, without waiting for the sound to end. An unknown name plays nothing.
    virtual void PlaySystemSound(const QString &Name) = 0;
};
