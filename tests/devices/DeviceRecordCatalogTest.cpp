// The record writer's catalogue lookups, indexed once, answer as a scan of freshly loaded tables in
// file order does, for every pair the tables hold and for pairs they do not.
#include "RecordFixtures.h"

#include "devices/ICatalogModels.h"
#include "devices/ICatalogTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace recordtest;

TEST(DeviceRecordCatalog, AnswersAsAFreshLoadScannedInFileOrder)
{
    TLoadedCatalogue loaded;
    const TDeviceRecordCatalog &records = *loaded.Records;
    const TKAVFiles &files = loaded.Folder.Files;

    // Type lists: the first row of the list and type, Market ignored.
    const IXMLDevTypeLists lists = LoadDevTypeLists(files.DevTypeListsFile());
    // A set asks each pair once, however many rows repeat it.
    std::set<std::pair<qint32, qint32>> listPairs;
    for (int i = 0; i < lists->Count(); ++i) {
        const auto row = lists->Item(i);
        listPairs.insert({row->Get_DevTypeListID(), row->Get_DeviceTypeID()});
        // The shifted pairs are there to ask for combinations the table may lack. Nothing assumes
        // that they miss: the expected answer for them comes from the same scan.
        listPairs.insert({row->Get_DevTypeListID() + 1000, row->Get_DeviceTypeID()});
        listPairs.insert({row->Get_DevTypeListID(), row->Get_DeviceTypeID() + 200});
    }
    int found = 0;
    for (const auto &[list, type] : listPairs) {
        qint32 expected = -1;
        // The scan stops at the first matching row, so later rows with the same pair do not count.
        // -1 means not found, which relies on model numbers not being negative.
        for (int i = 0; i < lists->Count() && expected < 0; ++i) {
            const auto row = lists->Item(i);
            if (row->Get_DevTypeListID() == list && row->Get_DeviceTypeID() == type)
                expected = row->Get_PanelModelID();
        }
        // Starts at -1 like the expected value, so a failed lookup must also leave the output
        // argument untouched.
        qint32 actual = -1;
        EXPECT_EQ(records.GetRecordModelNumber(list, type, actual), expected >= 0) << list << " " << type;
        EXPECT_EQ(actual, expected) << list << " " << type;
        found += expected >= 0;
    }
    // Guards against an empty pass: with no rows loaded, the comparisons above would have nothing
    // to disagree on.
    EXPECT_GT(found, 400);

    // Both models tables, whichever the catalogue was loaded with.
    for (const bool hlb : {false, true}) {
        // GetModel takes the series as an argument on each call, so one loaded catalogue is
        // compared with both files.
        const IXMLModels models = LoadModels(hlb ? files.ModelsFileHLB() : files.ModelsFile());
        // A fixed range, not the numbers found in the rows, so a gap in the table is asked for too
        // and must give false with both fields still -1.
        for (qint32 model = 0; model <= 130; ++model) {
            TRecordModelRow expected{-1, -1};
            for (int i = 0; i < models->Count() && expected.HardwareType < 0; ++i)
                if (models->Model(i)->Get_PanelModelID() == model)
                    expected = {models->Model(i)->Get_HardwareType(), models->Model(i)->Get_FamilyType()};
            TRecordModelRow actual{-1, -1};
            EXPECT_EQ(records.GetModel(model, hlb, actual), expected.HardwareType >= 0) << model << hlb;
            EXPECT_EQ(actual.HardwareType, expected.HardwareType) << model << hlb;
            EXPECT_EQ(actual.FamilyType, expected.FamilyType) << model << hlb;
        }
    }
    // A fixed number next to the scans: it would show an error that the lookup and the scan have
    // in common, such as both reading the wrong table.
    TRecordModelRow vm29;
    ASSERT_TRUE(records.GetModel(29, true, vm29));
    EXPECT_EQ(vm29.HardwareType, 201); // the one model whose hardware differs in the alternative series

    // Model properties, and the catalogue's own input, output and validity answers.
    const IXMLModelProperties properties = LoadModelProperties(files.ModelPropertiesFile());
    // These three pairs are asked for whatever the file holds; the loop adds each row's own pair
    // and its two neighbours.
    std::set<std::pair<qint32, qint32>> propertyPairs{{1, 15}, {11, 5}, {0, 0}};
    for (int i = 0; i < properties->Count(); ++i) {
        const auto row = properties->ModelProperty(i);
        propertyPairs.insert({row->Get_PanelModelID(), row->Get_DeviceTypeID()});
        propertyPairs.insert({row->Get_PanelModelID() + 1, row->Get_DeviceTypeID()});
        propertyPairs.insert({row->Get_PanelModelID(), row->Get_DeviceTypeID() + 1});
    }
    for (const auto &[model, type] : propertyPairs) {
        // The index of the first matching row, or -1. Keeping the index lets the fields be read
        // from that same row below.
        int at = -1;
        for (int i = 0; i < properties->Count() && at < 0; ++i)
            if (properties->ModelProperty(i)->Get_PanelModelID() == model
                && properties->ModelProperty(i)->Get_DeviceTypeID() == type)
                at = i;
        TRecordModelProperties actual;
        // An assertion, so the test ends at the first disagreement about whether a row exists and
        // no fields are compared with a row that was not found.
        ASSERT_EQ(records.GetModelProperties(model, type, actual), at >= 0) << model << " " << type;
        if (at >= 0) {
            const auto row = properties->ModelProperty(at);
            EXPECT_EQ(actual.Personality, row->Get_Personality());
            EXPECT_EQ(actual.ActiveType, row->Get_ActiveType());
            EXPECT_EQ(actual.Active2Type, row->Get_Active2Type());
            EXPECT_EQ(actual.Active3Type, row->Get_Active3Type());
            EXPECT_EQ(actual.TroubleType, row->Get_TroubleType());
            EXPECT_EQ(actual.ModTimer, row->Get_ModTimer());
            EXPECT_EQ(actual.AltActiveType, row->Get_AltActiveType());
            EXPECT_EQ(actual.AltPersonality, row->Get_AltPersonality());
            EXPECT_EQ(actual.AltActive3Type, row->Get_AltActive3Type());
        }
        // Outside the test on at, so both catalogues must also agree about pairs without a row.
        EXPECT_EQ(records.IsDeviceAnInput(model, type), loaded.Catalog.IsDeviceAnInput(model, type));
        EXPECT_EQ(records.IsDeviceAnOutput(model, type), loaded.Catalog.IsDeviceAnOutput(model, type));
        EXPECT_EQ(records.IsValidDeviceType(model, type), loaded.Catalog.IsValidDeviceType(model, type));
    }
}
