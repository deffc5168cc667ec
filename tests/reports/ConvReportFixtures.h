#pragma once
// The conventional reports' test ground: a project folder below the report fixture's data folder, new
// panel documents of both series as the program makes them, attributes changed by XPath, and the
// printed bands of a report as "Band: text | text" lines.
#include "ReportFixture.h"
#include "foundation/Crypto.h"
#include "foundation/XMLTemplates.h"
#include "reports/ReportPages.h"
#include "support/TestFiles.h"

#include <QDir>
#include <pugixml.hpp>

#include <sstream>

namespace reporttest {

inline QByteArray NewKRO(TKROModel model)
{
    return BuildNewKROPanelXML(model, QDateTime(QDate(2024, 1, 2), QTime(12, 0)),
                               EncryptWithBuiltInPhrase("4960327"))
        .toLatin1();
}

inline QByteArray NewPLM(int zones)
{
    const char *model = zones == 10 ? "PLMC" : zones == 5 ? "PLMB" : "PLMA";
    return BuildNewPLMPanelXML(zones, QString::fromLatin1(model), QDateTime(QDate(2024, 1, 2), QTime(12, 0)),
                               EncryptWithBuiltInPhrase("7581"))
        .toLatin1();
}

// xml with the attribute xpath selects set to text (a test failure when there is none); with remove,
// the element xpath selects is removed instead.
inline QByteArray With(const QByteArray &xml, const char *xpath, const char *text, bool remove = false)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xpath_node node = doc.select_node(xpath);
    if (remove) {
        EXPECT_TRUE(node.node().parent().remove_child(node.node())) << xpath;
    } else if (node.attribute()) {
        node.attribute().set_value(text);
    } else {
        ADD_FAILURE() << "no attribute " << xpath;
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_latin1);
    return QByteArray::fromStdString(out.str());
}

// The printed bands, page headers and footers left out, as "Name: text | text".
inline QStringList PrintedBands(const TReportPages &pages)
{
    QStringList out;
    for (const TReportPage &page : pages.Pages)
        for (const TPrintedBand &band : page.Bands)
            if (band.Name != QLatin1String("QRBandPageHeader") && band.Name != QLatin1String("QRBandPageFooter"))
                out << band.Name + QStringLiteral(": ") + page.BandTexts(band).join(QStringLiteral(" | "));
    return out;
}

inline QStringList Matching(const QStringList &bands, const QString &prefix)
{
    QStringList out;
    for (const QString &b : bands)
        if (b.startsWith(prefix))
            out << b;
    return out;
}

class ConvReportTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        fFolder = fDir.path() + QStringLiteral("/Projects/Alpha/01_00_00/");
        ASSERT_TRUE(QDir().mkpath(fFolder));
        fFiles.SetProjectFolderSource([this] { return fFolder; });
    }
    // The panel's document (".XML") and its comparison copy (".ORG").
    void WritePair(const QByteArray &panel, const QByteArray &utility, const QString &name = QStringLiteral("P1"))
    {
        qelttest::WriteWholeFile(fFiles.GetPanelFileName(name), panel);
        qelttest::WriteWholeFile(fFiles.GetOrigPanelFileName(name), utility);
    }
    TReportPages Prepare(TReportForm form, const QString &file, int numNAC = 0, int numIDC = 0)
    {
        TReportRequest r;
        r.Form = form;
        r.FileName = file;
        r.ProjectName = QStringLiteral("Alpha");
        r.NumNAC = numNAC;
        r.NumIDC = numIDC;
        return fRegistry.PrepareReport(r);
    }
    QStringList Diff(TReportForm form, const QByteArray &panel, const QByteArray &utility)
    {
        WritePair(panel, utility);
        return PrintedBands(Prepare(form, QStringLiteral("P1")));
    }

    QString fFolder;
};

} // namespace reporttest
