#pragma once
// The control lines of a modem that may be unplugged and plugged back (a new simulated modem under
// the same name), as a port without carrier detect sees them (a pseudo-terminal, a port whose device
// has gone): DTR reaches whichever modem is plugged in now, carrier detect cannot be told.
#include "comm/KAVPort.h"
#include "sim/SimPanelServer.h"

#include <functional>
#include <memory>
#include <optional>

class TPluggedModemLine final : public TModemLine
{
public:
    // aModem: the modem plugged in now; nullptr while none is.
    explicit TPluggedModemLine(std::function<sim::TPanelServer *()> aModem) : fModem(std::move(aModem)) {}
    explicit TPluggedModemLine(const std::unique_ptr<sim::TPanelServer> &aModem)
        : fModem([&aModem] { return aModem.get(); })
    {
    }
    void SetDTR(bool On) override
    {
        if (sim::TPanelServer *modem = fModem())
            modem->LineWithoutCarrierDetect().SetDTR(On);
    }
    void SetRTS(bool On) override
    {
        if (sim::TPanelServer *modem = fModem())
            modem->LineWithoutCarrierDetect().SetRTS(On);
    }
    std::optional<bool> DCD() const override { return std::nullopt; }

private:
    std::function<sim::TPanelServer *()> fModem;
};
