/*
 * Measures whether the texts of a shown window fit the room they have and returns one message for
 * each misfit. FitProblems walks the given window, then the other visible top-level windows, with
 * one TFitWalk whose Problems list the checks add to. Window compares the size with the smallest
 * screen; Walk then sends each visible widget to the check for its kind. For buttons, tabs,
 * headers, combo boxes and line edits the check rebuilds the style option, asks the style for the
 * text's rectangle and compares it with the font's measure. The window must be shown first, since
 * hidden widgets are skipped.
 */
#include "gallery/FitCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// The text as shown: a mnemonic '&' is an underline, "&&" one '&'.
QString Shown(const QString &aText)
{
    QString shown;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        // Skips the first '&' and appends whatever follows it, so "&Save && Exit" becomes "Save &
        // Exit". An '&' at the very end has nothing to mark and stays.
        if (aText[i] == QLatin1Char('&') && i + 1 < aText.size())
            ++i;
        shown += aText[i];
    }
    return shown;
}

// The width of the widest line of aText, since horizontalAdvance would measure a text with line
// breaks as one long line. An empty text gives 0.
int Advance(const QFontMetrics &aMetrics, const QString &aText)
{
    int widest = 0;
    for (const QString &line : aText.split(QLatin1Char('\n')))
        widest = std::max(widest, aMetrics.horizontalAdvance(line));
    return widest;
}

// "pnlX/lblY" (the object names up to the window; a widget without a name by its class).
QString PathOf(const QWidget *aWidget)
{
    QStringList parts;
    // The window itself is still added; only then does the loop end, so a dialog's path does not
    // run on into the window that owns it.
    for (const QWidget *w = aWidget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return parts.join(QLatin1Char('/'));
}

// The part of aWidget that its window shows: its rectangle clipped by every ancestor's, in its own
// coordinates (empty when none of it shows).
QRect VisibleRect(const QWidget &aWidget)
{
    QRect shown = aWidget.rect();
    QPoint origin; // aWidget's top left corner in the ancestor's parent
    // Each ancestor's rectangle is moved into aWidget's coordinates before it clips. A widget 50
    // px wide at x = 80 in a parent 100 px wide meets a rectangle from -80 up to 20, which leaves
    // 20 px. Scrolled contents are cut the same way, as the viewport is one of the ancestors.
    for (const QWidget *w = &aWidget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        origin += w->pos();
        shown = shown.intersected(w->parentWidget()->rect().translated(-origin));
    }
    return shown;
}

// The part [aFrom, aFrom + aSize) that lies within [0, aExtent).
int ShownExtent(int aFrom, int aSize, int aExtent)
{
    // From -10 with size 50 in an extent of 30 gives min(40, 30) - max(-10, 0) = 30. A part wholly
    // outside would come out negative, hence the outer max.
    return std::max(0, std::min(aFrom + aSize, aExtent) - std::max(aFrom, 0));
}

// A list shows at least this many whole rows (all of them when it holds fewer).
constexpr int kLeastRows = 3;

// The checks and the list they share. A check only appends to Problems and goes on, so one walk
// can gather several faults of one widget and the faults of several windows.
class TFitWalk
{
public:
    QStringList Problems;

    // Adds a message with the needed and the present size in pixels. aWhat follows the path
    // directly, so it brings its own leading space, as in " (height)". Only the first 60
    // characters of the text are quoted.
    void Report(const QWidget *aWidget, const QString &aText, int aNeeds, int aHas, const char *aWhat = "")
    {
        Problems << QStringLiteral("%1%2: '%3' needs %4 px, has %5")
                        .arg(PathOf(aWidget), QString::fromLatin1(aWhat), aText.left(60))
                        .arg(aNeeds)
                        .arg(aHas);
    }
    // For a text that already holds an ellipsis: its full length is unknown here, so there are no
    // pixels to report.
    void ReportElided(const QWidget *aWidget, const QString &aText)
    {
        Problems << QStringLiteral("%1: '%2' is shown cut").arg(PathOf(aWidget), aText.left(60));
    }

    void Label(const QLabel &aLabel)
    {
        const QString text = aLabel.text();
        // A label that shows a picture has no text to measure.
        if (text.isEmpty() || aLabel.pixmap().isNull() == false)
            return;
        if (text.contains(QChar(0x2026)))
            ReportElided(&aLabel, text);
        const QRect shown = VisibleRect(aLabel);
        // With AutoText the label itself decides by mightBeRichText, so the same test is used
        // here. Rich text must be known because its tags would otherwise be measured as words.
        const bool rich = aLabel.textFormat() == Qt::RichText
                          || (aLabel.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (aLabel.wordWrap()) {
            // The height is asked for the visible width, not the full one: a label 200 px wide of
            // which 120 px show must fit its lines into 120. Up to 2 px of missing height is let
            // pass.
            const int needs = aLabel.heightForWidth(shown.width());
            if (needs > shown.height() + 2)
                Report(&aLabel, text, needs, shown.height(), " (height)");
            // Wrapping helps only between words, so a single word wider than the label is cut even
            // when the height is enough.
            if (!rich)
                for (const QString &word :
                     text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (aLabel.fontMetrics().horizontalAdvance(word)
                        > aLabel.contentsRect().intersected(shown).width())
                        Report(&aLabel, word, aLabel.fontMetrics().horizontalAdvance(word),
                               aLabel.contentsRect().intersected(shown).width());
            // The size hint used below describes an unwrapped label, so a wrapped one must not
            // reach it.
            return;
        }
        // A label's size hint is its text with its margins, indent and frame.
        const QSize needs = aLabel.sizeHint();
        // Tags are taken out for the message only; the size hint already measures the text as
        // rendered.
        if (needs.width() > shown.width())
            Report(&aLabel, rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text, needs.width(),
                   shown.width());
        // Up to 3 px of missing height is let pass.
        if (needs.height() > shown.height() + 3)
            Report(&aLabel, text, needs.height(), shown.height(), " (height)");
    }

    void Button(const QAbstractButton &aButton)
    {
        const QString text = aButton.text();
        if (text.isEmpty())
            return;
        const QFontMetrics metrics = aButton.fontMetrics();
        // Starts with the text alone, without its mnemonic marks; the icon's width and 4 px beside
        // it are added below. A text of 60 px with a 16 px icon needs 80.
        int needs = Advance(metrics, Shown(text));
        if (text.contains(QChar(0x2026)))
            ReportElided(&aButton, text);
        // The style works out the contents rectangle from this option, so it must describe the
        // button as it is drawn. initFrom supplies the rectangle, state and font metrics.
        QStyleOptionButton option;
        option.initFrom(&aButton);
        option.text = text;
        option.icon = aButton.icon();
        option.iconSize = aButton.iconSize();
        if (!option.icon.isNull())
            needs += option.iconSize.width() + 4;
        // The kind of button decides which rectangle holds the text: for a check box or radio
        // button it leaves out the indicator, which a push button does not have.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox *>(&aButton))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton *>(&aButton))
            contents = QStyle::SE_RadioButtonContents;
        else if (const auto *push = qobject_cast<const QPushButton *>(&aButton)) {
            // A style may draw default and flat buttons with other frames, which changes the room
            // left inside.
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        } else if (const auto *tool = qobject_cast<const QToolButton *>(&aButton)) {
            // The text of such a tool button is not drawn. Without an icon it is measured after
            // all.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // A tool button's size hint already covers its text, icon and menu arrow, so it stands
            // in for the style query and the height check below.
            if (tool->sizeHint().width() > VisibleRect(*tool).width())
                Report(&aButton, text, tool->sizeHint().width(), VisibleRect(*tool).width());
            return;
        }
        const QRect shown = VisibleRect(aButton);
        // Clipped as well to what the ancestors show, so a button half hidden by its panel counts
        // with its visible half only.
        const QRect room = aButton.style()->subElementRect(contents, &option, &aButton).intersected(shown);
        if (needs > room.width())
            Report(&aButton, Shown(text), needs, room.width());
        // The font's height is held against the whole visible button, not the contents rectangle,
        // so a tight vertical margin alone is not reported.
        if (metrics.height() > shown.height())
            Report(&aButton, Shown(text), metrics.height(), shown.height(), " (height)");
    }

    void Tabs(const QTabBar &aBar)
    {
        for (int i = 0; i < aBar.count(); ++i) {
            // A tab with only an icon has no text that could be cut.
            if (!aBar.isTabVisible(i) || aBar.tabText(i).isEmpty())
                continue;
            // Filled by hand because QTabBar keeps its own initStyleOption protected. The
            // rectangle must be set after initFrom, which puts in that of the whole bar.
            QStyleOptionTab option;
            option.initFrom(&aBar);
            option.rect = aBar.tabRect(i);
            option.text = aBar.tabText(i);
            option.icon = aBar.tabIcon(i);
            option.iconSize = aBar.iconSize();
            option.shape = aBar.shape();
            option.documentMode = aBar.documentMode();
            // Buttons inside the tab, such as a close button, take their width from the text, so
            // the style must know their sizes.
            if (const QWidget *left = aBar.tabButton(i, QTabBar::LeftSide))
                option.leftButtonSize = left->size();
            if (const QWidget *right = aBar.tabButton(i, QTabBar::RightSide))
                option.rightButtonSize = right->size();
            const QRect room = aBar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &aBar);
            const int needs = aBar.fontMetrics().horizontalAdvance(Shown(option.text));
            // Kept in a variable for the message; the index is the tab's own, counting hidden tabs
            // too.
            const QString what = QStringLiteral(" tab %1").arg(i);
            if (needs > room.width())
                Report(&aBar, Shown(option.text), needs, room.width(), qPrintable(what));
            // A tab that sticks out even partly is reported, also when its text fits the tab
            // itself, as it can then be reached only by scrolling the strip.
            if (!aBar.rect().contains(option.rect))
                Problems << QStringLiteral("%1 tab %2: '%3' lies beyond the tab strip (%4 px wide)")
                                .arg(PathOf(&aBar))
                                .arg(i)
                                .arg(Shown(option.text))
                                .arg(aBar.width());
        }
    }

    void Header(const QHeaderView &aHeader)
    {
        const QAbstractItemModel *model = aHeader.model();
        if (!model)
            return;
        const int count = aHeader.count();
        // Runs over logical indexes, which the model's header data uses as well;
        // sectionViewportPosition accounts for moved columns and for scrolling.
        for (int logical = 0; logical < count; ++logical) {
            if (aHeader.isSectionHidden(logical) || aHeader.sectionSize(logical) <= 0)
                continue;
            // The part of the section the header shows (a list that scrolls sideways cuts the one at its edge).
            const int at = aHeader.sectionViewportPosition(logical);
            const QRect header = VisibleRect(aHeader);
            const bool across = aHeader.orientation() == Qt::Horizontal;
            // A section 100 px wide at 250 in a header that shows 300 px has 50 px in sight.
            // Subtracting the visible left or top edge covers a header that is itself clipped by
            // an ancestor.
            const int shown = across
                                  ? ShownExtent(at - header.left(), aHeader.sectionSize(logical), header.width())
                                  : ShownExtent(at - header.top(), aHeader.sectionSize(logical), header.height());
            if (shown <= 0)
                continue; // scrolled out of sight
            const QString text = model->headerData(logical, aHeader.orientation()).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(&aHeader);
            option.section = logical;
            option.orientation = aHeader.orientation();
            option.text = text;
            option.textAlignment = aHeader.defaultAlignment();
            // Only the visible part is given to the style, placed at the origin since only sizes
            // are compared. The label's room then shrinks with the section.
            option.rect = across ? QRect(0, 0, shown, aHeader.height()) : QRect(0, 0, aHeader.width(), shown);
            // Ascending maps to SortDown, as QHeaderView itself does it. The flag must be set
            // before the queries below, or the arrow would take no room.
            if (aHeader.isSortIndicatorShown() && aHeader.sortIndicatorSection() == logical)
                option.sortIndicator = aHeader.sortIndicatorOrder() == Qt::AscendingOrder
                                           ? QStyleOptionHeader::SortDown
                                           : QStyleOptionHeader::SortUp;
            // A model may give single headers a font of their own, for example a bold one, which
            // makes the text wider than the header's font would.
            QFont font = aHeader.font();
            const QVariant fontRole = model->headerData(logical, aHeader.orientation(), Qt::FontRole);
            if (fontRole.canConvert<QFont>())
                font = fontRole.value<QFont>();
            // The text may run neither past the label's rectangle nor into the sort arrow, so the
            // nearer of the two edges ends its room.
            QRect room = aHeader.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &aHeader);
            if (option.sortIndicator != QStyleOptionHeader::None)
                room.setRight(
                    std::min(room.right(),
                             aHeader.style()->subElementRect(QStyle::SE_HeaderArrow, &option, &aHeader).left()));
            const int needs = Advance(QFontMetrics(font), text);
            // A column the list's edge leaves a sliver of shows none of its text: it is out of sight.
            if (shown < aHeader.sectionSize(logical)
                && room.width() < QFontMetrics(font).horizontalAdvance(text.front()))
                continue;
            // The pointer from qPrintable lives until this whole statement ends, and Report has
            // copied the text by then.
            if (needs > room.width())
                Report(&aHeader, text, needs, room.width(),
                       qPrintable(QStringLiteral(" section %1").arg(logical)));
        }
    }

    void Combo(const QComboBox &aCombo)
    {
        // With all sub-controls named, the edit field comes back without the frame and the
        // drop-down arrow.
        QStyleOptionComboBox option;
        option.initFrom(&aCombo);
        option.editable = aCombo.isEditable();
        option.frame = aCombo.hasFrame();
        option.iconSize = aCombo.iconSize();
        option.subControls = QStyle::SC_All;
        const QRect room =
            aCombo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &aCombo);
        // Every item can be chosen, so every one must fit; an edited box shows its own text.
        QStringList texts;
        if (aCombo.isEditable())
            texts << aCombo.currentText();
        else
            for (int i = 0; i < aCombo.count(); ++i)
                texts << aCombo.itemText(i);
        for (const QString &text : texts) {
            if (text.isEmpty())
                continue;
            // The icon allowance is taken from the first item and applied to each text. An empty
            // box returns a null icon there, so nothing is added.
            const int needs = aCombo.fontMetrics().horizontalAdvance(text)
                              + (aCombo.itemIcon(0).isNull() ? 0 : option.iconSize.width() + 4);
            if (needs > room.width())
                Report(&aCombo, text, needs, room.width());
        }
    }

    void Cell(const QAbstractItemView &aView, const QModelIndex &aIndex)
    {
        const QString text = aIndex.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        // The part of the cell the list shows: a list that scrolls sideways cuts the column at its edge.
        const QRect rect = aView.visualRect(aIndex);
        const QRect shown = rect.intersected(aView.viewport()->rect()).intersected(VisibleRect(*aView.viewport()));
        // A cell scrolled out of sight has no room at all and must not count as cut.
        if (!rect.isValid() || shown.isEmpty())
            return;
        if (text.contains(QChar(0x2026)))
            ReportElided(&aView, text);
        QStyleOptionViewItem option;
        option.initFrom(aView.viewport());
        option.font = aView.font();
        option.fontMetrics = QFontMetrics(option.font);
        const QSize icon = aView.iconSize();
        // Views often leave their icon size unset; 16 x 16 then stands in, so that the delegate's
        // hint has a valid size to work with.
        option.decorationSize = icon.isValid() ? icon : QSize(16, 16);
        option.textElideMode = aView.textElideMode();
        option.rect = rect;
        const QAbstractItemDelegate *delegate = aView.itemDelegateForIndex(aIndex);
        // The delegate's hint includes what stands beside the text, such as margins, an icon or a
        // check box. Without a delegate only the text is measured.
        const int needs =
            delegate ? delegate->sizeHint(option, aIndex).width() : Advance(option.fontMetrics, text);
        // A word-wrapped cell breaks its text instead of cutting it.
        const bool wraps =
            (qobject_cast<const QTableView *>(&aView) && static_cast<const QTableView &>(aView).wordWrap()
             && text.contains(QLatin1Char(' ')) && rect.height() >= 2 * option.fontMetrics.height())
            || text.contains(QLatin1Char('\n'));
        // A column the list's edge leaves a sliver of shows none of its text: it is out of sight.
        const int lead = needs - Advance(option.fontMetrics, text);
        if (shown.width() < rect.width()
            && shown.width() < lead + option.fontMetrics.horizontalAdvance(text.front()))
            return;
        if (needs > shown.width() && !wraps)
            Report(&aView, text, needs, shown.width(),
                   qPrintable(QStringLiteral(" cell %1,%2").arg(aIndex.row()).arg(aIndex.column())));
    }

    // A list shows whole rows enough to read: at least kLeastRows, or every row it holds when fewer.
    void Rows(const QAbstractItemView &aView)
    {
        const QAbstractItemModel *model = aView.model();
        const int rows = model->rowCount(aView.rootIndex());
        if (rows <= 0)
            return;
        // The first row stands for the height of all the others.
        const int height = aView.visualRect(model->index(0, 0, aView.rootIndex())).height();
        const int room = VisibleRect(*aView.viewport()).intersected(aView.viewport()->rect()).height();
        // Also keeps the division below from dividing by zero.
        if (height <= 0)
            return;
        const int wanted = std::min(rows, kLeastRows);
        // Integer division counts whole rows only: 50 px of room with 20 px rows makes 2. That is
        // enough for a list of two rows, but a list of ten wants 3 and is reported.
        if (room / height < wanted)
            Problems << QStringLiteral("%1: shows %2 whole row(s) of %3 (%4 px of %5 px rows)")
                            .arg(PathOf(&aView))
                            .arg(room / height)
                            .arg(rows)
                            .arg(room)
                            .arg(height);
    }

    void ItemView(const QAbstractItemView &aView)
    {
        const QAbstractItemModel *model = aView.model();
        if (!model)
            return;
        // Icons flow in a grid, so neither counting rows nor measuring columns applies.
        if (const auto *list = qobject_cast<const QListView *>(&aView);
            list && list->viewMode() == QListView::IconMode)
            return;
        Rows(aView);
        const QRect area = aView.viewport()->rect();
        if (const auto *tree = qobject_cast<const QTreeView *>(&aView)) {
            // A tree's open branches are not rows of its root, so a count over the root would miss
            // them. indexBelow follows the rows as displayed, starting just inside the top left
            // corner; an empty tree gives an invalid index there and the loop does not run.
            for (QModelIndex row = tree->indexAt(QPoint(area.left() + 1, area.top() + 1)); row.isValid();
                 row = tree->indexBelow(row)) {
                if (tree->visualRect(row).top() > area.bottom())
                    break;
                // The number of columns belongs to the row's parent and may differ from branch to
                // branch.
                for (int column = 0; column < model->columnCount(row.parent()); ++column)
                    if (!tree->isColumnHidden(column))
                        Cell(aView, row.siblingAtColumn(column));
            }
            return;
        }
        const int rows = model->rowCount(aView.rootIndex());
        const int columns = model->columnCount(aView.rootIndex());
        const auto *table = qobject_cast<const QTableView *>(&aView);
        for (int row = 0; row < rows; ++row) {
            if (table && table->isRowHidden(row))
                continue;
            const QRect first = aView.visualRect(model->index(row, 0, aView.rootIndex()));
            // Rows run from top to bottom, so the first one below the viewport ends the search;
            // rows above it are merely passed over. A long list thus costs no delegate call for
            // rows out of sight.
            if (first.top() > area.bottom())
                break;
            if (first.bottom() < area.top())
                continue;
            for (int column = 0; column < columns; ++column)
                if (!table || !table->isColumnHidden(column))
                    Cell(aView, model->index(row, column, aView.rootIndex()));
        }
    }

    // A line edit's text (or its mask) within the room its frame and margins leave; a spin box's
    // text is its line edit's.
    void LineEdit(const QLineEdit &aEdit)
    {
        if (qobject_cast<const QComboBox *>(aEdit.parentWidget()))
            return; // the combo box's own check
        // The text as displayed: for a password field these are the mask characters, whose width
        // differs from that of the real text.
        const QString text = aEdit.displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(&aEdit);
        option.rect = aEdit.rect();
        // An edit without a frame gives the frame's width to its text. The line width and the
        // sunken state are set the way QLineEdit sets them for its own drawing.
        option.lineWidth =
            aEdit.hasFrame() ? aEdit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &aEdit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        QRect room = aEdit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &aEdit);
        // The edit's own text margins are unknown to the style, so they come off separately.
        room = room.marginsRemoved(aEdit.textMargins());
        room.adjust(2, 0, -2, 0); // the line edit's own margin beside its text
        room = room.intersected(VisibleRect(aEdit));
        const int needs = aEdit.fontMetrics().horizontalAdvance(text);
        if (needs > room.width())
            Report(&aEdit, text, needs, room.width());
        // Up to 3 px of missing height is let pass.
        if (aEdit.fontMetrics().height() > room.height() + 3)
            Report(&aEdit, text, aEdit.fontMetrics().height(), room.height(), " (height)");
    }

    // A text box breaks its lines between words, never inside one ("0A 1" / "B 2C").
    void TextBox(const QWidget &aBox, const QTextDocument &aDocument)
    {
        for (QTextBlock block = aDocument.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            const QString text = block.text();
            // Starts at the second line, since the first begins where its paragraph does. A
            // paragraph not yet laid out has no lines and is passed over.
            for (int i = 1; layout && i < layout->lineCount(); ++i) {
                const int start = layout->lineAt(i).textStart();
                // A break is wrong only between two letters or digits. In "0A 1B 2C" a line
                // starting at index 3 follows a space and passes; one starting at 4 parts '1' from
                // 'B' and is reported. A break after a hyphen passes too.
                if (start <= 0 || start >= text.size() || !text[start - 1].isLetterOrNumber()
                    || !text[start].isLetterOrNumber())
                    continue;
                Problems << QStringLiteral("%1: the line '%2' breaks a word at its end")
                                .arg(PathOf(&aBox), text.mid(layout->lineAt(i - 1).textStart(),
                                                             start - layout->lineAt(i - 1).textStart())
                                                        .left(60));
                // One message per box is enough, as a box too narrow for one word would tend to
                // repeat it for each line.
                return;
            }
        }
    }

    // The texts of a picture (a chart's labels) do not lie over one another.
    void Graphics(const QGraphicsView &aView)
    {
        const QGraphicsScene *scene = aView.scene();
        if (!scene)
            return;
        struct TText
        {
            // Only texts with the same parent item are compared with each other, so a text of one
            // group may lie over that of another without a message.
            const QGraphicsItem *Parent;
            QString Text;
            QPainterPath Shape;
        };
        std::vector<TText> texts;
        for (const QGraphicsItem *item : scene->items()) {
            if (!item->isVisible())
                continue;
            QString text;
            QRectF inner = item->boundingRect();
            if (const auto *rich = qgraphicsitem_cast<const QGraphicsTextItem *>(item)) {
                text = rich->toPlainText();
                // A rich text item has an empty margin around its document. Left in, two such
                // margins that cross would look like overlapping texts.
                const qreal margin = rich->document()->documentMargin();
                inner.adjust(margin, margin, -margin, -margin);
            } else if (const auto *plain = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item)) {
                text = plain->text();
            }
            // Items of other kinds leave the text empty and drop out here.
            if (text.trimmed().isEmpty() || inner.isEmpty())
                continue;
            // A chart shortens a label that has no room ("Vol...").
            if (text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026)))
                Problems << QStringLiteral("%1: '%2' is shown cut").arg(PathOf(&aView), text);
            QPainterPath shape;
            // The mapped polygon keeps a label's rotation, so slanted labels are compared by their
            // real outline and not by the larger upright box around it. Half a pixel off each side
            // lets labels that merely touch pass.
            shape.addPolygon(item->mapToScene(inner.adjusted(0.5, 0.5, -0.5, -0.5)));
            texts.push_back({item->parentItem(), text, shape});
        }
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (texts[i].Parent == texts[j].Parent && texts[i].Shape.intersects(texts[j].Shape))
                    Problems << QStringLiteral("%1: '%2' lies over '%3'")
                                    .arg(PathOf(&aView), texts[i].Text, texts[j].Text);
    }

    // The widgets a layout places, through its nested layouts.
    static void Placed(const QLayout &aLayout, QList<QWidget *> &aWidgets)
    {
        // Spacers are neither widget nor layout and are passed over. The layout inside a placed
        // widget is not entered, because Walk visits that widget itself.
        for (int i = 0; i < aLayout.count(); ++i) {
            QLayoutItem *item = aLayout.itemAt(i);
            if (QWidget *w = item->widget())
                aWidgets << w;
            else if (const QLayout *inner = item->layout())
                Placed(*inner, aWidgets);
        }
    }

    // Two widgets of one layout never lie over each other: one does when the room its layout gives it
    // is less than its least size, and then it covers its neighbour's text.
    void Overlaps(const QWidget &aWidget)
    {
        QList<QWidget *> placed;
        Placed(*aWidget.layout(), placed);
        // Hidden widgets keep a geometry that means nothing on screen; the pages of a stacked
        // layout, for one, share the same place while one of them shows.
        placed.removeIf([](const QWidget *w) { return !w->isVisible() || w->isWindow(); });
        for (qsizetype i = 0; i < placed.size(); ++i)
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                if (const QRect both = placed[i]->geometry().intersected(placed[j]->geometry()); !both.isEmpty())
                    Problems << QStringLiteral("%1 lies %2 x %3 px over %4")
                                    .arg(PathOf(placed[i]))
                                    .arg(both.width())
                                    .arg(both.height())
                                    .arg(PathOf(placed[j]));
    }

    void Walk(QWidget &aWindow)
    {
        // findChildren returns descendants of every depth but not the window, which may have a
        // layout of its own to check, so it is put in front.
        QList<QWidget *> widgets = aWindow.findChildren<QWidget *>();
        widgets.prepend(&aWindow);
        for (QWidget *widget : widgets) {
            if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            if (widget != &aWindow && widget->isWindow())
                continue; // walked as a window of its own
            if (widget->layout())
                Overlaps(*widget);
            // The first matching kind wins, so the order counts: a header is an item view as well
            // and has to be tested before the views, or its sections would be checked as cells.
            if (const auto *label = qobject_cast<QLabel *>(widget))
                Label(*label);
            else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
                Button(*button);
            else if (const auto *bar = qobject_cast<QTabBar *>(widget))
                Tabs(*bar);
            else if (const auto *header = qobject_cast<QHeaderView *>(widget))
                Header(*header);
            else if (const auto *combo = qobject_cast<QComboBox *>(widget))
                Combo(*combo);
            else if (const auto *view = qobject_cast<QAbstractItemView *>(widget))
                ItemView(*view);
            else if (const auto *edit = qobject_cast<QLineEdit *>(widget))
                LineEdit(*edit);
            else if (const auto *plain = qobject_cast<QPlainTextEdit *>(widget))
                TextBox(*plain, *plain->document());
            else if (const auto *rich = qobject_cast<QTextEdit *>(widget))
                TextBox(*rich, *rich->document());
            else if (const auto *picture = qobject_cast<QGraphicsView *>(widget))
                Graphics(*picture);
        }
    }

    void Window(QWidget &aWindow)
    {
        // The frame's size includes the title bar and borders, which take up screen space too.
        const QSize size = aWindow.frameGeometry().size();
        // A window without a layout may return an invalid hint of -1 x -1; expanding it to the
        // minimum size makes it usable.
        const QSize least = aWindow.minimumSizeHint().expandedTo(aWindow.minimumSize());
        // Judged by the larger of both sizes: a window now 800 px wide with a minimum of 1100 px
        // counts as 1100.
        const QSize largest = size.expandedTo(least);
        if (largest.width() > kSmallestScreen.width() || largest.height() > kSmallestScreen.height())
            Problems << QStringLiteral("%1: the window is %2 x %3 (at least %4 x %5), beyond a %6 x %7 screen")
                            .arg(PathOf(&aWindow))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(least.width())
                            .arg(least.height())
                            .arg(kSmallestScreen.width())
                            .arg(kSmallestScreen.height());
        Walk(aWindow);
    }
};

} // namespace

QStringList FitProblems(QWidget &aWindow)
{
    TFitWalk walk;
    walk.Window(aWindow);
    // Covers dialogs the window has opened, which Walk passes over as windows of their own. The
    // given window is left out here because it was walked first, and menus and tooltips are not
    // checked.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &aWindow && window->isVisible() && !window->inherits("QMenu")
            && !window->inherits("QToolTip"))
            walk.Window(*window);
    return walk.Problems;
}
