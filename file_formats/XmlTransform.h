#pragma once
// The transform engine: reads the system's transformation documents (".XTR" of the lookups, ".xtr"
// of the reports) and turns an XML document into the rows of a TClientDataSet through them.
//
// A transformation document:
//   <XmlTransformation Version="1.0">
//     <Transform Direction="ToCds" [DataEncoding="ISO-8859-1"]>
//       <SelectEach dest="DATAPACKET\ROWDATA\ROW" from="\Root\Item">       one row per Item
//         <Select dest="@Field" from="@Attr"/>                           the row's field <- attribute
//         <Select dest="@Name" from="\Contact@Name"/>                    <- attribute of a child
//         <SelectEach dest="Devices\ROWDevices" from="\Devices\Device">  nested rows of field Devices
//           ...                                                          (paths relative to the row)
//       </SelectEach>
//     </Transform>
//     <XmlSchema RootName="Root"><![CDATA[ schema of the source, for the reader only ]]></XmlSchema>
//     <CdsSkeleton/> <XslTransform/>
//     <Skeleton><![CDATA[<?xml ...?><DATAPACKET Version="2.0"><METADATA><FIELDS>
//       <FIELD attrname="Field" fieldtype="string" WIDTH="20"/>   "string", "i4", "i2" or "nested"
//       ...</FIELDS><PARAMS/></METADATA><ROWDATA/>...]]></Skeleton>
//   </XmlTransformation>
//
// The fields come from the skeleton's first METADATA block. An attribute that an element lacks leaves
// that row's field null; a field no Select fills stays null; elements and attributes the transform
// does not name are ignored; "i4" and "i2" take decimal text (an empty text reads as null). A text
// longer than its WIDTH is kept whole. "ToXml" documents (rows to XML) can be read but not run.
//
// Every failure is an EQeltError whose text names the file: an unreadable or malformed document, a
// transform without Transform or SelectEach, a Select that names no field of the skeleton, and a value
// that is not a number of its "i4"/"i2" field (with the field and the 1-based row).
#include "file_formats/ClientDataSet.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class TXMLDocument;

class TXmlTransformation
{
public:
    // One Select: a field of the row from an attribute of the row's element or of a descendant.
    struct TSelect
    {
        int Field = -1;
        std::vector<std::string> Path; // child elements below the row's element (the first of each)
        std::string Attribute;
    };
    // One SelectEach: the rows of the outer table (Field -1) or of a nested field.
    struct TSelectEach
    {
        int Field = -1;
        std::vector<std::string> Path; // outer: from the document element (its name first)
        std::vector<TSelect> Selects;
        std::vector<TSelectEach> Nested;
        std::shared_ptr<const TFieldDefList> Defs;
    };

    // Reads a transformation document; raises EQeltError naming the file.
    static TXmlTransformation LoadFromFile(const QString &fileName);
    static TXmlTransformation LoadFromXML(const QByteArray &data, const QString &fileName);

    const QString &FileName() const { return fFileName; }
    // "ToCds" or "ToXml".
    const QString &Direction() const { return fDirection; }
    const QString &DataEncoding() const { return fDataEncoding; }
    // The RootName of XmlSchema (documentation of the source document).
    const QString &RootName() const { return fRootName; }
    const TFieldDefList &Fields() const { return *fOuter.Defs; }
    const TSelectEach &Rows() const { return fOuter; }

    // The rows of a document (named by its FileName in errors). Raises EQeltError for a "ToXml"
    // transform, a document element other than the transform's first path step, and a value that
    // does not fit its integer field.
    std::shared_ptr<TDataTable> Transform(TXMLDocument &document) const;
    std::shared_ptr<TDataTable> TransformFile(const QString &dataFileName) const;

private:
    QString fFileName;
    QString fDirection;
    QString fDataEncoding;
    QString fRootName;
    TSelectEach fOuter;
};

// Reads dataFileName through transformFileName into a new data set, each file parsed once.
std::unique_ptr<TClientDataSet> LoadDataSetThroughTransform(const QString &dataFileName,
                                                            const QString &transformFileName);
