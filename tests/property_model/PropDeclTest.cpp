// The table of a class built from its declarations: declaration order, the parent found by
// itself, and one name published twice refused. (The hooks around each declaration form are
// tested with the hook protocol.)
#include "TestPropClasses.h"

#include "foundation/QeltError.h"

#include <gtest/gtest.h>

namespace {

TEST(PropDecl, TableInDeclarationOrderParentFoundByItself)
{
    const TPropClassInfo &forms = TPropTestForms::StaticPropClass();
    EXPECT_EQ(forms.Names(), QStringList({"Shade", "Switch", "Label", "Alias", "Total", "Port"}));
    EXPECT_EQ(forms.Parent(), &TPropBase::StaticPropClass());
    const TPropClassInfo &child = TPropTestFormsChild::StaticPropClass();
    EXPECT_EQ(child.Parent(), &forms);
    EXPECT_EQ(child.Names(), forms.Names());
    EXPECT_EQ(TPropTestChild::StaticPropClass().Parent(), &TPropTestBase::StaticPropClass());
}

TEST(PropDecl, OneNameTwiceInOneClassIsRefused)
{
    const auto read = [](TPropBase &) { return QString(); };
    const QList<TPropInfo> own = {
        TPropInfo("Fax", {}, TPropKind::Text, nullptr, read, nullptr),
        TPropInfo("FAX", {}, TPropKind::Text, nullptr, read, nullptr),
    };
    try {
        TPropClassInfo info("TPropTwice", &TPropBase::StaticPropClass(), own, typeid(TPropBase));
        FAIL() << "accepted";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), "Class TPropTwice publishes Fax and FAX, names that differ only in letter case");
    }
}

} // namespace
