#pragma once
// A help pane that records the topics it is asked to show. Its base (HelpTopicBase) is what the test
// gives it, usually "its:" + the embedded help's path of the test's own file-naming object.
#include "foundation/HelpViewer.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace qelttest {

class TRecordingHelp final : public IHelpViewer
{
public:
    explicit TRecordingHelp(QString aBase = QString()) : Base(std::move(aBase)) {}
    void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
    void ShowLastHelpTopic() override {}
    QString HelpTopicBase() const override { return Base; }

    QString Base;
    QStringList Topics;
};

} // namespace qelttest
