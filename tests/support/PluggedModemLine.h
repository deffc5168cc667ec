#pragma once
// The control lines of a modem that may be unplugged and plugged back (a new simulated modem under
// the same name), as a port without carrier detect sees them (a pseudo-terminal, a port whose device
// has gone): DTR reaches whichever modem is plugged in now, carrier detect cannot be told.
#include "comm/KAVPort.h"
#include "sim/SimPanelServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class TPluggedModemLine final : public TModemLine
{
public:
    // aModem: the modem plugged in now; nullptr while none is.
    explicit TPluggedModemLine(std::function<sim::TPanelServer *()> aModem) : fModem(std::move(aModem)) {}
    explicit TPluggedModemLine(const std::unique_ptr<sim::TPanelServer> &aModem)
        : fModem([&aModem] { return aModem.get(); })
    {}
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

// A row of the cases whose line's device goes: a modem or a serial adapter, unplugged and plugged
// back under the same name between two sessions or while a request waits for its reply.
struct TLineBackRow
{
    const char *What;
    bool Modem;
    bool DuringSession; // else between two sessions
};
inline void PrintTo(const TLineBackRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.What;
}
// Every line and moment, and their names as the cases show them.
inline auto LineBackRows()
{
    return ::testing::Values(TLineBackRow{"modem, between two sessions", true, false},
                             TLineBackRow{"modem, during a session", true, true},
                             TLineBackRow{"serial adapter, between two sessions", false, false},
                             TLineBackRow{"serial adapter, during a session", false, true});
}
inline std::string LineBackRowName(const ::testing::TestParamInfo<TLineBackRow> &aInfo)
{
    return std::string(aInfo.param.Modem ? "Modem" : "Serial")
           + (aInfo.param.DuringSession ? "DuringASession" : "BetweenSessions");
}
