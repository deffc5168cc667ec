#pragma once
// The start step of the write to an addressable panel (OnStart_Configuration_Download): before the
// first block is sent, the configured panel (the session's expected panel) is checked against what
// the connected panel's firmware supports (TKAVWriteRules). For the time of the check the
// communication-status window is captioned "Configuration Errors" and its earlier lines are set
// aside; every failed rule is listed as "Error :  n" and its text.
//
//  - Every rule passed: the window gets its caption and earlier lines back, the device lists are
//    walked for the download, and the block sequence starts (the entry handed in).
//  - Any rule failed, or the check could not be completed (a raised error counts as one more
//    failed, numbered rule): the error count, "Validation is completed.", the window's further
//    lines blocked, the session ended through the main window's connect button and its items
//    enabled again. Nothing is sent, and the write's Ready event is dropped unfired.
//
// The object registers its start step with the session manager for opConfigurationDownload when
// it is made; it must live as long as the session manager uses it.
#include "comm/uKAVSessionManager.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TKAVWriteValidationEnvironment
{
    TKAVSessionHost *Host = nullptr;        // required: the main window (connect button, items)
    TKAVCommStatusLog *StatusLog = nullptr; // required: the communication-status window's logic
    std::function<void()> StartWrite;       // required: the block sequence's first step
    std::function<TChannel()> Channel;      // required: the running edition
};

class TKAVWriteValidation
{
public:
    // Registers OnStart_Configuration_Download. Throws EQeltError when a required part is missing.
    TKAVWriteValidation(TKAVSessionManager &Manager, TKAVWriteValidationEnvironment Env);
    ~TKAVWriteValidation();
    TKAVWriteValidation(const TKAVWriteValidation &) = delete;
    TKAVWriteValidation &operator=(const TKAVWriteValidation &) = delete;

    // The check, then the block sequence when every rule passed. The session manager runs it once
    // the connection is there and no reply is pending.
    void OnStart_Configuration_Download();

    // The state of the last check: whether every rule passed, and how many failed.
    bool LastCheckPassed() const { return fOk; }
    int LastErrorCount() const { return fErrorCount; }

private:
    // Clears the OK flag, counts, and writes "Error :  n" and Msg as information lines.
    void ReportConfigurationError(const QString &Msg);
    void EndCheck(const QStringList &SavedLines);
    TChannel Channel() const;

    TKAVSessionManager &fManager;
    TKAVWriteValidationEnvironment fEnv;
    bool fOk = true;
    int fErrorCount = 0;
};
