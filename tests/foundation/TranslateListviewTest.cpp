// The column captions of a list in the user-interface language: every caption the vocabulary knows
// is translated, any other stays, and translating twice does not translate a translation.
#include "foundation/forms/TranslateListview.h"
#include "support/PrefixedLanguageRun.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QStringList Captions(const QTreeWidget &aList)
{
    QStringList captions;
    for (int column = 0; column < aList.columnCount(); ++column)
        captions << aList.headerItem()->text(column);
    return captions;
}

TEST(TranslateListview, EveryKnownCaptionIsTranslatedOnce)
{
    const TPrefixedLanguageRun french;
    QTreeWidget list;
    list.setHeaderLabels({"Loop", "Description", "Not a vocabulary entry"});
    TranslateListview(&list);
    const QStringList expected{"fr:Loop", "fr:Description", "Not a vocabulary entry"};
    EXPECT_EQ(Captions(list), expected);
    TranslateListview(&list);
    EXPECT_EQ(Captions(list), expected);
    TranslateListview(nullptr);
}

} // namespace
