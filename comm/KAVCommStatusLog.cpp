#include "comm/KAVCommStatusLog.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVSessionTexts.h"
#include "comm/uKAVCommunication.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"

#include <QRegularExpression>

TKAVCommStatusLog::~TKAVCommStatusLog()
{
    // Only the session's link in use can hold the callbacks; the session detaches them before its
    // links go.
    if (fAttached && fAttached == SessionLink()) {
        fAttached->OnInfo = nullptr;
        fAttached->OnError = nullptr;
    }
}

void TKAVCommStatusLog::Changed()
{
    if (OnStateChanged)
        OnStateChanged();
}

void TKAVCommStatusLog::ToFront(bool Front)
{
    if (OnBringToFront)
        OnBringToFront(Front);
}

void TKAVCommStatusLog::Append(const QString &Text)
{
    fLines.append({Text, fStyle});
    fTexts.insert(Text);
    if (OnLineAdded)
        OnLineAdded(fLines.last());
}

void TKAVCommStatusLog::ResetLines()
{
    fLines.clear();
    fTexts.clear();
    if (OnLinesReset)
        OnLinesReset();
}

QStringList TKAVCommStatusLog::Texts() const
{
    QStringList texts;
    texts.reserve(fLines.size());
    for (const TCommLogLine &line : fLines)
        texts << line.Text;
    return texts;
}

void TKAVCommStatusLog::AddCommStatusLog(const QString &Text)
{
    if (fBlockMsg || fTexts.contains(Text))
        return;
    Append(Text);
}

void TKAVCommStatusLog::InfoCallback(const QString &Info)
{
    if (Info == QLatin1String(kRetransmittingText)) {
        ++fRetryCount;
        fRetryCountText = QString::number(fRetryCount);
        Changed();
    }
    AddCommStatusLog(Info == QLatin1String(kBlankInfoLine) ? Info : QString::fromLatin1(kInfoPrefix) + Info);
}

void TKAVCommStatusLog::ErrorCallback(int ErrNum, const QString &ErrMsg, bool)
{
    SetError();
    AddCommStatusLog(QString::fromLatin1(kErrorLineFormat).arg(ErrNum).arg(ErrMsg));
    SetDefaults();
    ++fErrorCount;
    fErrorCountText = QString::number(fErrorCount);
    Changed();
}

TCompletionState TKAVCommStatusLog::GetCompletionStatus() const
{
    const int errors = fErrorsBeforeEnd < 0 ? fErrorCount : fErrorsBeforeEnd;
    const int retries = fRetriesBeforeEnd < 0 ? fRetryCount : fRetriesBeforeEnd;
    if (errors >= 1)
        return csERRORS;
    if (retries >= 1)
        return csRETRIES;
    return csNORMAL;
}

void TKAVCommStatusLog::SessionEnding()
{
    if (fErrorsBeforeEnd >= 0)
        return; // the end began already
    fErrorsBeforeEnd = fErrorCount;
    fRetriesBeforeEnd = fRetryCount;
}

void TKAVCommStatusLog::ProcessComplete(const QString &Info)
{
    if (fAskingDisconnect) {
        // Styled as the operation stands when it is told, at the answer.
        fEndsHeld.push_back([this, Info] { ProcessComplete(Info); });
        return;
    }
    QString suffix;
    if (!Info.isEmpty()) {
        switch (GetCompletionStatus()) {
        case csRETRIES:
            SetWarning();
            suffix = QString::fromLatin1(kWithRetriesSuffix);
            break;
        case csERRORS: SetError(); break;
        case csNORMAL: SetBold(); break;
        }
    }
    EndOperation(Info + suffix);
}

void TKAVCommStatusLog::ProcessStopped(const QString &Info, const QStringList &Detail)
{
    if (fAskingDisconnect) {
        fEndsHeld.push_back([this, Info, Detail] { ProcessStopped(Info, Detail); });
        return;
    }
    SetError();
    if (Detail.isEmpty()) {
        EndOperation(Info);
        return;
    }
    Append(Info);
    SetDefaults();
    for (qsizetype i = 0; i + 1 < Detail.size(); ++i)
        Append(Detail.at(i));
    EndOperation(Detail.constLast());
}

void TKAVCommStatusLog::EndOperation(const QString &Line)
{
    // The log's last line is a closing line: an end with nothing to say (a session that ended with
    // no operation under way) adds no empty one.
    if (!Line.isEmpty())
        Append(Line);
    SetDefaults();
    fMultiButton = TMultiButton::mbClose;
    fMultiButtonCaption = QString::fromLatin1(kCloseCaption);
    AssignCallbacks(true);
    fSaveEnabled = true;
    Changed();
    if (OnOperationEnded)
        OnOperationEnded();
}

void TKAVCommStatusLog::MsgDisplay(const QString &Msg)
{
    SetBold();
    Append(Msg);
}

void TKAVCommStatusLog::AppendLine(const QString &Text)
{
    Append(Text);
}

void TKAVCommStatusLog::AddLogMessages(const QString &LogStr)
{
    ResetLines();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = LogStr.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a text ending in a line break has no empty last line
    for (const QString &line : lines)
        Append(line);
}

TKAVBaseCommunication *TKAVCommStatusLog::SessionLink() const
{
    return fSession ? fSession->Link() : nullptr;
}

void TKAVCommStatusLog::AssignCallbacks(bool AssignToNil)
{
    if (fAttached && fAttached == SessionLink()) {
        fAttached->OnInfo = nullptr;
        fAttached->OnError = nullptr;
    }
    fAttached = nullptr;
    if (AssignToNil || !SessionLink())
        return;
    fAttached = SessionLink();
    fAttached->OnInfo = [this](const QString &Info) { InfoCallback(Info); };
    fAttached->OnError = [this](int ErrNum, const QString &ErrMsg, bool PopUp) {
        ErrorCallback(ErrNum, ErrMsg, PopUp);
    };
}

void TKAVCommStatusLog::SetErrorCount(int ErrCount)
{
    SetError();
    if (fErrorLabelsVisible) {
        fErrorCountText = QString::number(ErrCount);
        Changed();
    }
}

void TKAVCommStatusLog::SetWindowDisplay(const QString &WCaption, bool Value)
{
    fCaption = WCaption;
    fErrorLabelsVisible = Value;
    Changed();
}

void TKAVCommStatusLog::InitProgressBar()
{
    fProgressMax = 0;
    Changed();
}

QString TKAVCommStatusLog::MultiButtonCaption() const
{
    return fMultiButtonCaption;
}

void TKAVCommStatusLog::Show()
{
    Open(false);
}

void TKAVCommStatusLog::ShowFollowing()
{
    Open(true);
}

void TKAVCommStatusLog::Open(bool aKeepLines)
{
    fBlockMsg = false;
    if (aKeepLines)
        fTexts.clear();
    else
        ResetLines();
    fErrorCount = 0;
    fRetryCount = 0;
    fErrorsBeforeEnd = -1;
    fRetriesBeforeEnd = -1;
    fErrorCountText = QStringLiteral("0");
    fRetryCountText = QStringLiteral("0");
    fCaption = QString::fromLatin1(kCommStatusCaption);
    AssignCallbacks(false);
    SetDefaults();
    fMultiButton = TMultiButton::mbCancel;
    fMultiButtonCaption = QString::fromLatin1(kCancelCaption);
    fSaveEnabled = false;
    fVisible = true;
    ++fShows;
    Changed();
    ToFront(true);
}

void TKAVCommStatusLog::Reveal()
{
    if (!fVisible) {
        fVisible = true;
        Changed();
    }
    ToFront(true);
}

void TKAVCommStatusLog::Hide()
{
    if (!fVisible)
        return;
    fVisible = false;
    Changed();
}

void TKAVCommStatusLog::Close()
{
    fVisible = false;
    Changed();
    if (fSession)
        fSession->CloseCommunication();
}

void TKAVCommStatusLog::btbnMultiClickCancel()
{
    if (fAskingDisconnect)
        return; // the question stands already
    // The state before the answer below changes it.
    const TConnectionStatusType state = fSession ? fSession->SMConnectionStatus() : ctDisconnected;
    // A question of the session that is open now is answered Cancel: its operation stops there,
    // and no question stands over another.
    const bool answered = fPrompt.DismissOpenQuestion();
    if (state == ctDisconnected || state == ctTryingToConnect) {
        // A connection still being made is given up too: every session can be cancelled.
        if (state == ctTryingToConnect && fSession)
            fSession->AbandonConnection();
        Close();
        return;
    }
    if (answered || !fSession)
        return;
    ToFront(false);
    // Nothing more goes to the panel until the user has answered.
    fSession->HoldSession();
    fAskingDisconnect = true;
    TPromptQuestion question;
    question.Text = QString::fromLatin1(kDisconnectQuestion);
    fPrompt.AskLater(question, [this, life = std::weak_ptr<char>(fLife)](TPromptAnswer aAnswer) {
        if (life.expired())
            return;
        fAskingDisconnect = false;
        // An end that came while the question stood is told first, as it ended; then the answer acts.
        for (const std::function<void()> &end : std::exchange(fEndsHeld, {}))
            end();
        if (fSession) {
            if (aAnswer == TPromptAnswer::paYes)
                fSession->CancelSession();
            else
                fSession->ResumeSession();
        }
        ToFront(true);
    });
}

bool TKAVCommStatusLog::btnSaveFileClick(const QString &FileName)
{
    if (FileName.isEmpty())
        return false;
    ToFront(false);
    bool saved = false;
    if (CheckMaxPathLength(FileName)) {
        QByteArray text;
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const TCommLogLine &line : fLines) {
            // A text with line breaks shows as several lines, and is saved so; the system's 8-bit
            // code page, characters outside it as "?".
            for (const QString &part : line.Text.split(lineBreak)) {
                text += part.toLatin1();
                text += "\r\n";
            }
        }
        QString error;
        saved = SafeWriteFile(FileName, text, error);
        if (saved)
            fPrompt.Inform(QString::fromLatin1(kLogfileSavedText));
        else
            fPrompt.Error(QString::fromLatin1(kLogfileNotSavedText).arg(FileName, error));
    }
    ToFront(true);
    return saved;
}
