// Where an export's save dialog starts: in the program's folder where a file can be made there. An
// installed program's folder cannot be written by its user, and a dialog that offered it led every
// export into a folder that refuses it: there the user's documents folder is offered instead. The
// project archive export and the dialer-event CSV export, each with its first folder field.
#include "ProgramFixture.h"

#include "support/PermissionChecks.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <sys/stat.h>

namespace qeltprogram {
namespace {

class ExportFolderTest : public ProgramTest
{
protected:
    // The folder the project archive export and the CSV export of aPanel each offer first.
    QStringList Offered(const QString &aPanel)
    {
        QStringList offered;
        On("FormExport", [&offered](QDialog &d) {
            offered << qelttest::TFormDriver(d).Text("edFilePath");
            d.reject();
        });
        Menu({"Project", "Export"});
        On("FormCSVExport", [&offered](QDialog &d) {
            offered << qelttest::TFormDriver(d).Text("edExportFilePath");
            d.reject();
        });
        Popup({"Alpha", aPanel}, {"Export IP Dialer Events(Vorndal)"});
        return offered;
    }
};

TEST_F(ExportFolderTest, AProgramFolderThatCannotBeWrittenOffersTheDocumentsFolder)
{
    const QString program = QDir::cleanPath(Data() + QStringLiteral("../program"));
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QDir().mkpath(documents));
    ProgramFolder(program);
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, QStringLiteral("QYXF"));
    EXPECT_EQ(Offered(panel), QStringList({program, program}));

    // The program's folder read-only, as an installed program's is to its user (root refused too).
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0500), 0);
    std::optional<qelttest::TScopedPermissionChecks> checks(std::in_place);
    ASSERT_TRUE(checks->Active());
    EXPECT_EQ(Offered(panel), QStringList({documents, documents}));
    checks.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0700), 0);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
