#pragma once
// Stands in for the addressable panel object: binds whichever events a property object of the
// addressable classes fires, answers its gets from a document of texts and logs every event in
// the order it arrives.
//   plain events:   "set Key=Value", "get Key"
//   indexed events: "set#3 Key=Value", "get#3 Key" (the index the object passed)
// An indexed pair that also carries the sender logs "!sender" when it is not the object itself.
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVParts.h"

#include <QHash>
#include <QStringList>

struct TKAVOwnerRecorder
{
    QHash<QString, QString> doc; // answers to gets, by key
    QStringList log;

    void Bind(TPropBase &p)
    {
        p.OnSetProperty = [this](TPropBase *, const QString &name, const QString &value) {
            return Set(QString(), name, value);
        };
        p.OnGetProperty = [this](TPropBase *, const QString &name) { return Get(QString(), name); };
        if (auto *nac = dynamic_cast<TPropKAVNACZone *>(&p)) {
            nac->OnSetNACZone = [this](int i, const QString &n, const QString &v) { return Set(Tag(i), n, v); };
            nac->OnGetNACZone = [this](int i, const QString &n) { return Get(Tag(i), n); };
        } else if (auto *event = dynamic_cast<TPropKAVEvent *>(&p)) {
            event->OnSetEvent = [this](int i, const QString &n, const QString &v) { return Set(Tag(i), n, v); };
            event->OnGetEvent = [this](int i, const QString &n) { return Get(Tag(i), n); };
        } else if (auto *ann = dynamic_cast<TPropKAVAnnunciator *>(&p)) {
            ann->OnSetAnnunciator = [this](int i, const QString &n, const QString &v) {
                return Set(Tag(i), n, v);
            };
            ann->OnGetAnnunciator = [this](int i, const QString &n) { return Get(Tag(i), n); };
        } else if (auto *dialer = dynamic_cast<TPropKAVIPDialer *>(&p)) {
            dialer->OnSetIPDialer = [this, &p](int i, TPropBase *s, const QString &n, const QString &v) {
                return Set(Tag(i, s, &p), n, v);
            };
            dialer->OnGetIPDialer = [this, &p](int i, TPropBase *s, const QString &n) {
                return Get(Tag(i, s, &p), n);
            };
        } else if (auto *account = dynamic_cast<TPropKAVIPAccount *>(&p)) {
            account->OnSetIPAccount = [this, &p](int i, TPropBase *s, const QString &n, const QString &v) {
                return Set(Tag(i, s, &p), n, v);
            };
            account->OnGetIPAccount = [this, &p](int i, TPropBase *s, const QString &n) {
                return Get(Tag(i, s, &p), n);
            };
        }
        if (auto *account = dynamic_cast<TPropAccount *>(&p)) {
            account->OnSetAccount = [this](int i, const QString &n, const QString &v) {
                return Set(Tag(i), n, v);
            };
            account->OnGetAccount = [this](int i, const QString &n) { return Get(Tag(i), n); };
        }
    }

    // The keys the logged events handed over (sets and gets), in order, each once.
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString &line : log) {
            QString key = line.section(QLatin1Char(' '), 1);
            key = key.section(QLatin1Char('='), 0, 0);
            if (!keys.contains(key))
                keys << key;
        }
        return keys;
    }

    static QString Tag(int aIndex, TPropBase *aSender = nullptr, TPropBase *aSelf = nullptr)
    {
        return QStringLiteral("#%1%2").arg(aIndex).arg(aSender == aSelf ? QString() : QStringLiteral("!sender"));
    }

    bool Set(const QString &aTag, const QString &aName, const QString &aValue)
    {
        log << QStringLiteral("set%1 %2=%3").arg(aTag, aName, aValue);
        doc[aName] = aValue;
        return true;
    }
    QString Get(const QString &aTag, const QString &aName)
    {
        log << QStringLiteral("get%1 %2").arg(aTag, aName);
        return doc.value(aName);
    }
};
