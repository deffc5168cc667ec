#pragma once
// A program folder holding the reference files as start-up writes them, for the catalogue tests.
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TBuiltInFolder
{
public:
    TBuiltInFolder() : Files(Dir.path())
    {
        QString error;
        Written = WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error);
        EXPECT_TRUE(Written) << error.toStdString();
    }

    QString Path(const QString &name) const { return Dir.filePath(name); }

    // Replaces a file's whole content.
    static void Put(const QString &fileName, const QByteArray &content)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    static QByteArray Read(const QString &fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Dir;
    TKAVFiles Files;
    bool Written = false;
};
