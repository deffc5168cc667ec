// The foundation's own controls and windows in the gallery: the lamps of every style, the colour grid
// as the editors use it and as the loop map draws with it, the spin fields, the progress window with
// and without its bar, and the help window.
#include "foundation/ProgressModel.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/Clrgrid.h"
#include "foundation/forms/MySpin.h"
#include "foundation/forms/ProgressForm.h"
#include "foundation/forms/WebHelpForm.h"
#include "gallery/Gallery.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>

namespace {

// Builds sample windows in free functions that take the fixture and hand back an unshown widget
// owned by the caller. The registrations at the end tie each function, or a lambda that adds an
// argument, to a picture name; they run during static initialization, the functions only when main
// walks the entries. The lamps, grids and spin fields leave the fixture unused, as their data is
// set straight on the widgets. The progress and help windows need it: it keeps the progress model
// alive after the factory has returned, and supplies the help and its topic prefix.
std::unique_ptr<QWidget> Lamps(qelttest::TGalleryFixture &)
{
    static const char *const kStyles[] = {"LEDSmall",   "LEDLarge",    "LEDSqSmall",
                                          "LEDSqLarge", "LEDVertical", "LEDHorizontal"};
    static const char *const kColumns[] = {"bordered lit", "bordered dark", "unbordered lit", "unbordered dark",
                                           "red on panel colour"};
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Lamps (ThhALed)"));
    // Row 0 and column 0 hold the captions, so the lamp for style s and state c sits in cell (s +
    // 1, c + 1). The layout makes the window the parent of all it places, which is why nothing
    // here is deleted by hand.
    auto *grid = new QGridLayout(window.get());
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(kColumns[c])), 0, c + 1);
    for (int s = 0; s < 6; ++s) {
        grid->addWidget(new QLabel(QString::fromLatin1(kStyles[s])), s + 1, 0);
        for (int c = 0; c < 5; ++c) {
            auto *led = new ThhALed;
            // The caption and the style share the index s, so kStyles must stay in the order of
            // the TLEDStyle values.
            led->SetLEDStyle(TLEDStyle(s));
            led->SetBlink(false);
            // The column number carries the state: 0 and 1 are bordered, and the even columns 0, 2
            // and 4 are lit. Column 3 is thus unbordered and dark, as its caption says.
            led->SetBordered(c < 2);
            if (c == 4) {
                led->SetTrueColor(QColor(255, 0, 0));
                led->SetBorderColor(QColor(0, 64, 128));
            }
            led->SetValue(c % 2 == 0);
            grid->addWidget(led, s + 1, c + 1, Qt::AlignCenter);
        }
    }
    return window;
}

std::unique_ptr<QWidget> ColourGrid(qelttest::TGalleryFixture &)
{
    auto grid = std::make_unique<TNRVColorStringGrid>();
    grid->setWindowTitle(QStringLiteral("Colour grid: check-box columns, cell colours"));
    grid->SetColCount(6);
    grid->SetRowCount(9);
    grid->SetCheckBoxColumns(QStringLiteral("4,5"));
    grid->SetAlternatingRowColor(QColor(224, 240, 255));
    // A point size of -1 leaves the size to Qt's default, so only the family, the weight and the
    // colour are chosen here.
    grid->SetTitleFont({QFont(grid->font().family(), -1, QFont::Bold), Qt::white});
    const QStringList titles{"", "Address", "Type", "Label", "Verify", "Walk Test"};
    for (int c = 0; c < titles.size(); ++c)
        grid->SetCells(c, 0, titles.at(c));
    for (int r = 1; r < 9; ++r) {
        grid->SetCells(0, r, QString::number(r));
        grid->SetCells(1, r, QString::number(r).rightJustified(3, QLatin1Char('0')));
        grid->SetCells(2, r, r % 3 == 0 ? QStringLiteral("Module") : QStringLiteral("Photo"));
        grid->SetCells(3, r, QStringLiteral("Room %1").arg(100 + r));
        // Column 4 is marked in the odd rows with "X", column 5 in rows 3 and 6 with "x", so the
        // grid gets both spellings as well as empty cells.
        grid->SetCells(4, r, r % 2 ? QStringLiteral("X") : QString());
        grid->SetCells(5, r, r % 3 ? QString() : QStringLiteral("x"));
    }
    grid->SetColWidths(0, 24);
    grid->SetColWidths(3, 110);
    // Each column at least as wide as its title in the title font.
    const QFontMetrics titleFont(grid->TitleFont().Font);
    // The wider of the present width and the title's width plus 4 px wins, so column 3 keeps its
    // 110 px unless "Label" needs more. Column 0 has no title and is skipped, keeping its 24 px.
    for (int c = 1; c < titles.size(); ++c)
        grid->SetColWidths(c, std::max(grid->ColWidths(c), 4 + titleFont.horizontalAdvance(titles.at(c))));
    // The callback gets the row before the column, the reverse of SetCells. Only row 6 of column 2
    // is coloured, a "Module" row since 6 is a multiple of 3.
    grid->OnGetCellColor = [](TNRVColorStringGrid *, int row, int col, TGridDrawState state, QBrush &brush,
                              TGridFont &font) {
        if (col == 2 && row == 6 && !(state & gdFixed)) {
            brush = QBrush(QColor(255, 200, 200));
            font.Color = QColor(160, 0, 0);
        }
    };
    // The width is read from the header, so this must follow the last change of a column width.
    // The height allows 25 px for each of the 9 rows, 229 px in all.
    grid->resize(grid->horizontalHeader()->length() + 2 * grid->frameWidth(), 9 * 25 + 4);
    return grid;
}

// A device picture of the loop map: a detector (round) or a module (square), white inside, so that a
// background colour ANDed with it shows through.
QPixmap DevicePicture(bool Module)
{
    QPixmap picture(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // With a one-pixel pen an 11 x 11 shape covers pixels 2 to 13, which leaves two free on every
    // side of the 16.
    if (Module)
        p.drawRect(2, 2, 11, 11);
    else
        p.drawEllipse(2, 2, 11, 11);
    return picture;
}

std::unique_ptr<QWidget> LoopMapGrid(qelttest::TGalleryFixture &)
{
    auto grid = std::make_unique<TNRVColorStringGrid>();
    grid->setWindowTitle(QStringLiteral("Colour grid: pictures, wires and binds"));
    grid->SetColCount(8);
    grid->SetRowCount(5);
    // Without fixed columns, column 0 is an ordinary one and can show the first loop.
    grid->SetFixedCols(0);
    grid->setShowGrid(false);
    for (int c = 0; c < 8; ++c) {
        grid->SetColWidths(c, 56);
        grid->SetCells(c, 0, QStringLiteral("Loop %1").arg(c + 1));
    }
    for (int r = 1; r < 5; ++r)
        grid->SetRowHeights(r, 44);
    // Row 1 and 3: devices with their addresses; rows 2 and 4: the wires between them.
    static const TORVWireStyle kWires[] = {wsT,        wsVERT_BAR,   wsSIDEWAYS_T, wsSIDEWAYS_L,
                                           wsHORI_BAR, wsMULTI_LINK, wsEXPAND,     wsSQUARE};
    grid->OnGetBitmap = [](TNRVColorStringGrid *g, int row, int col, TGridDrawState, QPixmap &bitmap,
                           TNRVAlign &align, bool &background, QColor &colour) {
        // Only odd rows with text get a picture. The yellow background shows at row 1 of column 2
        // alone, because row 3 is left empty there.
        if (row % 2 == 1 && !g->Cells(col, row).isEmpty()) {
            bitmap = DevicePicture(col % 2 == 1);
            align = bTopCenter;
            background = col == 2;
            colour = QColor(255, 255, 0);
        }
    };
    grid->OnGetWireStyle = [](TNRVColorStringGrid *, int row, int col, TORVWireStyle &style, QColor &colour) {
        // Row 0 is even too and must be excluded, as it holds the titles. The column picks the
        // style, so kWires needs an entry for each of the 8 columns; being static, it outlives
        // this function, as the callback does.
        if (row % 2 == 0 && row > 0)
            style = kWires[col];
        colour = row == 4 ? QColor(0, 0, 255) : QColor(200, 0, 0);
    };
    grid->OnGetBindStyle = [](TNRVColorStringGrid *, int row, int col, TORVBindStyle &bind, QColor &colour) {
        // In column 5 the top, middle and bottom parts in rows 1 to 3 make up one box. Other cells
        // keep the bind style they came with.
        if (col == 5 && row == 1)
            bind = bsBOX_TOP;
        if (col == 5 && row == 2)
            bind = bsBOX_MIDDLE;
        if (col == 5 && row == 3)
            bind = bsBOX_BOTTOM;
        if (col == 7 && row == 3)
            bind = bsEOL;
        colour = QColor(0, 128, 0);
    };
    for (int c = 0; c < 8; ++c) {
        // The number is padded to three digits, so column 0 reads "001" above "Photo". Row 3 skips
        // columns 2 and 5, which therefore get no picture either.
        grid->SetCells(c, 1, QStringLiteral("%1\r\nPhoto").arg(c + 1, 3, 10, QLatin1Char('0')));
        if (c % 3 != 2)
            grid->SetCells(c, 3, QStringLiteral("%1").arg(201 + c));
    }
    grid->setCurrentCell(-1, -1); // the map shows no current cell
    grid->resize(8 * 57 + 4, 25 + 4 * 45 + 4);
    return grid;
}

std::unique_ptr<QWidget> SpinFields(qelttest::TGalleryFixture &)
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Spin fields (TNRVSpinEdit)"));
    auto *form = new QFormLayout(window.get());
    // Sets the range before the value, so that the value meets its final limits. The form's window
    // owns the field; the returned pointer only serves further settings.
    const auto spin = [&](const char *caption, int min, int max, int value) {
        auto *field = new TNRVSpinEdit;
        field->MinValue = min;
        field->MaxValue = max;
        field->SetValue(value);
        field->setFixedWidth(90);
        form->addRow(QString::fromLatin1(caption), field);
        return field;
    };
    spin("Major version (0-99, 2 digits)", 0, 99, 0)->SetLeadingZeros(2);
    spin("Minor version", 0, 99, 7)->SetLeadingZeros(2);
    TNRVSpinEdit *hex = spin("Hexadecimal (0-FFF)", 0, 4095, 255);
    hex->SetShowHex(true);
    hex->SetLeadingZeros(4);
    TNRVSpinEdit *none = spin("Delay with a default text", 1, 300, 0);
    none->UseDefaultText = true;
    none->DefaultText = QStringLiteral("None");
    // The 0 lies below the minimum of 1. It is set again because spin set it before the default
    // text was switched on.
    none->SetValue(0);
    TNRVSpinEdit *hours = spin("Hours", 0, 23, 10);
    TNRVSpinEdit *minutes = spin("Minutes (linked to the hours)", 0, 59, 59);
    minutes->SetLinkSpinUpper(hours);
    TNRVSpinEdit *locked = spin("Read-only", 0, 300, 42);
    locked->setReadOnly(true);
    return window;
}

std::unique_ptr<QWidget> Progress(qelttest::TGalleryFixture &Fixture, bool Bar)
{
    auto &model =
        Fixture.Keep(std::make_unique<TProgressModel>(Bar ? QStringLiteral("Initializing Diagnostics...")
                                                          : QStringLiteral("Initializing data please wait..."),
                                                      Bar, nullptr));
    // Without a bar the model keeps its initial maximum and position.
    if (Bar) {
        model.SetMax(10);
        model.SetPosition(4);
    }
    return std::make_unique<TFormProgress>(model);
}

// The help window on a window topic, or on a topic without a page (a sentence above the index).
std::unique_ptr<QWidget> Help(qelttest::TGalleryFixture &Fixture, const char *aTopic)
{
    auto help = std::make_unique<TFormWebHelp>(Fixture.Help());
    help->resize(480, 400);
    help->ShowHelp(QStringLiteral("its:") + Fixture.Files().EmbbedTopic() + QString::fromLatin1(aTopic));
    return help;
}

} // namespace

// The macro forms the variable's name from the line number, so each registration needs a line of
// its own.
QELT_GALLERY_WINDOW("lamps", Lamps);
QELT_GALLERY_WINDOW("colour_grid", ColourGrid);
QELT_GALLERY_WINDOW("loop_map_grid", LoopMapGrid);
QELT_GALLERY_WINDOW("spin_fields", SpinFields);
QELT_GALLERY_WINDOW("progress_bar", [](qelttest::TGalleryFixture &f) { return Progress(f, true); });
QELT_GALLERY_WINDOW("progress_no_bar", [](qelttest::TGalleryFixture &f) { return Progress(f, false); });
QELT_GALLERY_WINDOW("help", [](qelttest::TGalleryFixture &f) { return Help(f, "KAV\\Accounts.HTM"); });
QELT_GALLERY_WINDOW("help_no_page",
                    [](qelttest::TGalleryFixture &f) { return Help(f, "KAV\\No_Such_Topic.HTM"); });
