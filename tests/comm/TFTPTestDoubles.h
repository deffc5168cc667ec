#pragma once
// Stand-ins for the firmware transfer window's surroundings: a refresh timer on the test's own
// clock, and a sound player that records what it was asked to play.
#include "FakeOneShotTimer.h"
#include "comm/SimpleTFTServer.h"
#include "comm/SystemSound.h"

#include <QStringList>

using TFakeRefreshTimer = TFakeOneShotTimer;

class TRecordedSound final : public TSystemSound
{
public:
    void PlaySystemSound(const QString &Name) override { Played << Name; }
    QStringList Played;
};
