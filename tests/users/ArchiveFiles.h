#pragma once
// Archives made in the tests with libzip: entries given by name, content and (optionally) Unix file
// type, an optional comment, and byte patches of the headers for the damaged cases.
#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace qelttest {

struct TZipEntry
{
    QString Name;
    QByteArray Data;
    mode_t Type = 0; // S_IFLNK, S_IFCHR, ...: the entry's Unix attributes say so
};

// Writes aFile holding the entries (deflated) and the comment (none when null).
inline void WriteZip(const QString &aFile, const QList<TZipEntry> &aEntries, const char *aComment = nullptr)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(aFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr) << code;
    for (const TZipEntry &e : aEntries) {
        // The data must live until zip_close: a copy that libzip frees with the source.
        void *copy = e.Data.isEmpty() ? nullptr : malloc(size_t(e.Data.size()));
        if (copy)
            memcpy(copy, e.Data.constData(), size_t(e.Data.size()));
        zip_source_t *source = zip_source_buffer(zip, copy, zip_uint64_t(e.Data.size()), copy ? 1 : 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index = zip_file_add(zip, e.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(zip) << " " << e.Name.toStdString();
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        if (e.Type)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(e.Type | 0777) << 16);
    }
    if (aComment)
        zip_set_archive_comment(zip, aComment, zip_uint16_t(strlen(aComment)));
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

// Overwrites 4 bytes (little endian) at aOffset after every local and central header of the file.
inline void PatchHeaders(const QString &aFile, int aLocalOffset, int aCentralOffset, quint32 aValue)
{
    QByteArray bytes = ReadWholeFile(aFile);
    const auto patch = [&](const char *aSignature, int aOffset) {
        for (qsizetype at = bytes.indexOf(aSignature); at >= 0; at = bytes.indexOf(aSignature, at + 4))
            for (int b = 0; b < 4; ++b)
                bytes[at + aOffset + b] = char((aValue >> (8 * b)) & 0xFF);
    };
    patch("PK\x03\x04", aLocalOffset);
    patch("PK\x01\x02", aCentralOffset);
    WriteWholeFile(aFile, bytes);
}

// Every path below aFolder with the content of each file ("<dir>" for a folder).
inline QMap<QString, QByteArray> Tree(const QString &aFolder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(aFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(aFolder.size());
        tree[rel] = it.fileInfo().isDir() ? QByteArray("<dir>") : ReadWholeFile(path);
    }
    return tree;
}

} // namespace qelttest
