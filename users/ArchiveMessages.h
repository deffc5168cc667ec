/*
 * Gathers, as compile-time constants, the wording shown while a project is exported or imported,
 * from captions and button labels through questions and results to the reasons an archive is
 * refused. Each constant is a Latin-1 view over a literal, so nothing is allocated here and none
 * depends on the initialisation order of another file. The closing using-declarations let callers
 * reach ProjectText and ProjectFormat through this namespace, beside the texts they work on.
 */
#pragma once
// The fixed texts of the project archive and its two dialogs (export and import). Each passes through
// TranslateText where it is shown (ProjectMsg::ProjectText) and is an entry of the display-text table.
#include "users/ProjectMessages.h"

namespace ArchiveMsg {

// ---- Export ----
inline constexpr QLatin1StringView ExportCaption{QELT_TR_NOOP("Export Project")};
inline constexpr QLatin1StringView ExportFileData{QELT_TR_NOOP("Export File Data")};
inline constexpr QLatin1StringView FilePath{QELT_TR_NOOP("File Path")};
inline constexpr QLatin1StringView Filename{QELT_TR_NOOP("Filename")};
inline constexpr QLatin1StringView Status{QELT_TR_NOOP("Status")};
// The ampersand stands before the letter that serves as access key: E here, C in CancelButton. Two
// controls of one dialog with the same letter would compete for the key.
inline constexpr QLatin1StringView ExportButton{QELT_TR_NOOP("&Export")};
inline constexpr QLatin1StringView CancelButton{QELT_TR_NOOP("&Cancel")};
inline constexpr QLatin1StringView SaveDialogTitle{QELT_TR_NOOP("Select Path and Filename for Project Export")};
// Three pairs of description and pattern, six fields in all, separated by vertical bars. A lost or
// added bar would shift each later description into a pattern's place.
inline constexpr QLatin1StringView FileFilter{
    QELT_TR_NOOP("QELT Project Exports (*.KAV)|*.KAV|ZIP Files (*.ZIP)|*.ZIP|All files (*.*)|*.*")};
inline constexpr QLatin1StringView EnterExportFileName{QELT_TR_NOOP("Please enter an export file name")};
inline constexpr QLatin1StringView FilePathNotValid{QELT_TR_NOOP("File Path is not valid.")};
inline constexpr QLatin1StringView EnterValidFilePath{QELT_TR_NOOP("Please enter valid file path.")};
inline constexpr QLatin1StringView CreateDirectory{QELT_TR_NOOP("Directory does not exists!  Create directory?")};
inline constexpr QLatin1StringView ErrorCreatingDirectory{QELT_TR_NOOP("Error creating directory!")};
// The closing space is part of the text, so that a name put after it does not run into the last
// word.
inline constexpr QLatin1StringView OverwriteExportFile{QELT_TR_NOOP("Overwrite existing export file ")};
inline constexpr QLatin1StringView Exporting{QELT_TR_NOOP("Exporting project:")};
inline constexpr QLatin1StringView Exported{QELT_TR_NOOP("Project %s exported!")};
// Two places to fill: the project first, then the name it was exported under. A plain %s does not
// say which value it takes, so a translation has to keep this order.
inline constexpr QLatin1StringView ExportedAs{QELT_TR_NOOP("Project %s exported as %s!")};
// Despite the constant's name the text reports a finished export, with a caution about older
// versions.
inline constexpr QLatin1StringView StampFailed{
    QELT_TR_NOOP("Database Exported successfully. Note: Do not import this exported file into a TOLC version \r\n"
                 "older than the one currently in use or new features may not function properly.")};

// ---- Import ----
inline constexpr QLatin1StringView ImportCaption{QELT_TR_NOOP("Import Project")};
inline constexpr QLatin1StringView ImportFrom{QELT_TR_NOOP("&Import from")};
inline constexpr QLatin1StringView OpenDialogTitle{QELT_TR_NOOP("Select Project for Import")};
inline constexpr QLatin1StringView OkButton{QELT_TR_NOOP("&OK")};
inline constexpr QLatin1StringView SelectImportFile{QELT_TR_NOOP("Please select import file")};
inline constexpr QLatin1StringView FileNotFound{QELT_TR_NOOP(" File not found")};
inline constexpr QLatin1StringView ProjectExists{
    QELT_TR_NOOP("Project \"%s\" aleady exists.\n\rDo you want to overwrite the existing project?")};
inline constexpr QLatin1StringView RenameProject{QELT_TR_NOOP("Rename project? ")};
inline constexpr QLatin1StringView Importing{QELT_TR_NOOP("Importing project:")};
inline constexpr QLatin1StringView Imported{QELT_TR_NOOP("%s imported")};
inline constexpr QLatin1StringView UnableToImport{QELT_TR_NOOP("Error: Unable to import %s")};
// A plain refusal, whereas ProjectExists asks a question and leaves the choice to the user.
inline constexpr QLatin1StringView CannotImportConnected{
    QELT_TR_NOOP("Project \"%s\" is open and a panel is connected: disconnect before importing over it.")};
inline constexpr QLatin1StringView NewerVersion{QELT_TR_NOOP(
    "You are attempting to import a database created with a newer version of the TOLC than the one currently "
    "in use. \r\nEither update your TOLC or select a compatible database and try again.")};
// For a version that could not be determined, so it ends in a question; NewerVersion, for one
// known to be newer, offers no choice.
inline constexpr QLatin1StringView CannotVerify{QELT_TR_NOOP(
    "The TOLC could not verify if the selected database file is exported from a newer TOLC version. \r\n"
    "If the database file was created using a TOLC version that is newer than the version you are \r\n"
    "currently using, there may be incompatibility issues. \r\n\r\nDo you still wish to import the database file?")};

// ---- The archive layer's own errors ----
inline constexpr QLatin1StringView NotAnArchive{QELT_TR_NOOP("The file %s is not a readable project archive.")};
// The entry's name comes first, then the reason; DamagedEntry has the same two places in the same
// order.
inline constexpr QLatin1StringView RefusedEntry{QELT_TR_NOOP("The archive entry \"%s\" cannot be imported: %s")};
inline constexpr QLatin1StringView TooManyEntries{
    QELT_TR_NOOP("The archive holds more entries than a project may.")};
// Speaks of the unpacked size, which can be far larger than the archive file itself.
inline constexpr QLatin1StringView TooLarge{
    QELT_TR_NOOP("The archive unpacks to more data than a project may hold.")};
inline constexpr QLatin1StringView DamagedEntry{QELT_TR_NOOP("The archive entry \"%s\" is damaged: %s")};
inline constexpr QLatin1StringView CannotWriteFiles{QELT_TR_NOOP("The project files cannot be written: %s")};
inline constexpr QLatin1StringView CannotWriteArchive{QELT_TR_NOOP("The archive %s cannot be written: %s")};
inline constexpr QLatin1StringView EmptyProject{QELT_TR_NOOP("The project %s holds no files to export.")};

using ProjectMsg::ProjectFormat;
using ProjectMsg::ProjectText;

} // namespace ArchiveMsg
