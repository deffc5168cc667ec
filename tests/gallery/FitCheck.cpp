#include "gallery/FitCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// The text as shown: a mnemonic '&' is an underline, "&&" one '&'.
QString Shown(const QString &aText)
{
    QString shown;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        if (aText[i] == QLatin1Char('&') && i + 1 < aText.size())
            ++i;
        shown += aText[i];
    }
    return shown;
}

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
    for (const QWidget *w = aWidget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        parts.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return parts.join(QLatin1Char('/'));
}

class TFitWalk
{
public:
    QStringList Problems;

    void Report(const QWidget *aWidget, const QString &aText, int aNeeds, int aHas, const char *aWhat = "")
    {
        Problems << QStringLiteral("%1%2: '%3' needs %4 px, has %5")
                        .arg(PathOf(aWidget), QString::fromLatin1(aWhat), aText.left(60))
                        .arg(aNeeds)
                        .arg(aHas);
    }
    void ReportElided(const QWidget *aWidget, const QString &aText)
    {
        Problems << QStringLiteral("%1: '%2' is shown cut").arg(PathOf(aWidget), aText.left(60));
    }

    void Label(const QLabel &aLabel)
    {
        const QString text = aLabel.text();
        if (text.isEmpty() || aLabel.pixmap().isNull() == false)
            return;
        if (text.contains(QChar(0x2026)))
            ReportElided(&aLabel, text);
        const bool rich = aLabel.textFormat() == Qt::RichText ||
                          (aLabel.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (aLabel.wordWrap()) {
            const int needs = aLabel.heightForWidth(aLabel.width());
            if (needs > aLabel.height() + 2)
                Report(&aLabel, text, needs, aLabel.height(), " (height)");
            if (!rich)
                for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (aLabel.fontMetrics().horizontalAdvance(word) > aLabel.contentsRect().width())
                        Report(&aLabel, word, aLabel.fontMetrics().horizontalAdvance(word), aLabel.contentsRect().width());
            return;
        }
        // A label's size hint is its text with its margins, indent and frame.
        const QSize needs = aLabel.sizeHint();
        if (needs.width() > aLabel.width())
            Report(&aLabel, rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text, needs.width(),
                   aLabel.width());
        if (needs.height() > aLabel.height() + 3)
            Report(&aLabel, text, needs.height(), aLabel.height(), " (height)");
    }

    void Button(const QAbstractButton &aButton)
    {
        const QString text = aButton.text();
        if (text.isEmpty())
            return;
        const QFontMetrics metrics = aButton.fontMetrics();
        int needs = Advance(metrics, Shown(text));
        if (text.contains(QChar(0x2026)))
            ReportElided(&aButton, text);
        QStyleOptionButton option;
        option.initFrom(&aButton);
        option.text = text;
        option.icon = aButton.icon();
        option.iconSize = aButton.iconSize();
        if (!option.icon.isNull())
            needs += option.iconSize.width() + 4;
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox *>(&aButton))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton *>(&aButton))
            contents = QStyle::SE_RadioButtonContents;
        else if (const auto *push = qobject_cast<const QPushButton *>(&aButton)) {
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        } else if (const auto *tool = qobject_cast<const QToolButton *>(&aButton)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            if (tool->sizeHint().width() > tool->width())
                Report(&aButton, text, tool->sizeHint().width(), tool->width());
            return;
        }
        const QRect room = aButton.style()->subElementRect(contents, &option, &aButton);
        if (needs > room.width())
            Report(&aButton, Shown(text), needs, room.width());
        if (metrics.height() > aButton.height())
            Report(&aButton, Shown(text), metrics.height(), aButton.height(), " (height)");
    }

    void Tabs(const QTabBar &aBar)
    {
        for (int i = 0; i < aBar.count(); ++i) {
            if (!aBar.isTabVisible(i) || aBar.tabText(i).isEmpty())
                continue;
            QStyleOptionTab option;
            option.initFrom(&aBar);
            option.rect = aBar.tabRect(i);
            option.text = aBar.tabText(i);
            option.icon = aBar.tabIcon(i);
            option.iconSize = aBar.iconSize();
            option.shape = aBar.shape();
            option.documentMode = aBar.documentMode();
            if (const QWidget *left = aBar.tabButton(i, QTabBar::LeftSide))
                option.leftButtonSize = left->size();
            if (const QWidget *right = aBar.tabButton(i, QTabBar::RightSide))
                option.rightButtonSize = right->size();
            const QRect room = aBar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &aBar);
            const int needs = aBar.fontMetrics().horizontalAdvance(Shown(option.text));
            const QString what = QStringLiteral(" tab %1").arg(i);
            if (needs > room.width())
                Report(&aBar, Shown(option.text), needs, room.width(), qPrintable(what));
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
        for (int logical = 0; logical < count; ++logical) {
            if (aHeader.isSectionHidden(logical) || aHeader.sectionSize(logical) <= 0)
                continue;
            const int at = aHeader.sectionViewportPosition(logical);
            const int extent = aHeader.orientation() == Qt::Horizontal ? aHeader.width() : aHeader.height();
            if (at >= extent || at + aHeader.sectionSize(logical) <= 0)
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
            option.rect = aHeader.orientation() == Qt::Horizontal
                              ? QRect(0, 0, aHeader.sectionSize(logical), aHeader.height())
                              : QRect(0, 0, aHeader.width(), aHeader.sectionSize(logical));
            if (aHeader.isSortIndicatorShown() && aHeader.sortIndicatorSection() == logical)
                option.sortIndicator = aHeader.sortIndicatorOrder() == Qt::AscendingOrder
                                           ? QStyleOptionHeader::SortDown
                                           : QStyleOptionHeader::SortUp;
            QFont font = aHeader.font();
            const QVariant fontRole = model->headerData(logical, aHeader.orientation(), Qt::FontRole);
            if (fontRole.canConvert<QFont>())
                font = fontRole.value<QFont>();
            QRect room = aHeader.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &aHeader);
            if (option.sortIndicator != QStyleOptionHeader::None)
                room.setRight(std::min(room.right(),
                                       aHeader.style()->subElementRect(QStyle::SE_HeaderArrow, &option, &aHeader).left()));
            const int needs = Advance(QFontMetrics(font), text);
            if (needs > room.width())
                Report(&aHeader, text, needs, room.width(), qPrintable(QStringLiteral(" section %1").arg(logical)));
        }
    }

    void Combo(const QComboBox &aCombo)
    {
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
            const int needs = aCombo.fontMetrics().horizontalAdvance(text) + (aCombo.itemIcon(0).isNull() ? 0 : option.iconSize.width() + 4);
            if (needs > room.width())
                Report(&aCombo, text, needs, room.width());
        }
    }

    void Cell(const QAbstractItemView &aView, const QModelIndex &aIndex)
    {
        const QString text = aIndex.data(Qt::DisplayRole).toString();
        // A masked secret is no text to read: its length tells nothing.
        if (text.isEmpty() || std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('*'); }))
            return;
        const QRect rect = aView.visualRect(aIndex);
        if (!rect.isValid() || !rect.intersects(aView.viewport()->rect()))
            return;
        // A list of texts shows each whole: one that runs on past the list's right edge is cut.
        if (qobject_cast<const QListView *>(&aView) && rect.right() > aView.viewport()->rect().right()) {
            Report(&aView, text, rect.width(), aView.viewport()->rect().right() - rect.left() + 1,
                   qPrintable(QStringLiteral(" row %1").arg(aIndex.row())));
            return;
        }
        if (text.contains(QChar(0x2026)))
            ReportElided(&aView, text);
        QStyleOptionViewItem option;
        option.initFrom(aView.viewport());
        option.font = aView.font();
        option.fontMetrics = QFontMetrics(option.font);
        const QSize icon = aView.iconSize();
        option.decorationSize = icon.isValid() ? icon : QSize(16, 16);
        option.textElideMode = aView.textElideMode();
        option.rect = rect;
        const QAbstractItemDelegate *delegate = aView.itemDelegateForIndex(aIndex);
        const int needs = delegate ? delegate->sizeHint(option, aIndex).width() : Advance(option.fontMetrics, text);
        // A word-wrapped cell breaks its text instead of cutting it.
        const bool wraps = (qobject_cast<const QTableView *>(&aView) && static_cast<const QTableView &>(aView).wordWrap()
                            && text.contains(QLatin1Char(' ')) && rect.height() >= 2 * option.fontMetrics.height())
                           || text.contains(QLatin1Char('\n'));
        if (needs > rect.width() && !wraps)
            Report(&aView, text, needs, rect.width(),
                   qPrintable(QStringLiteral(" cell %1,%2").arg(aIndex.row()).arg(aIndex.column())));
    }

    void ItemView(const QAbstractItemView &aView)
    {
        const QAbstractItemModel *model = aView.model();
        if (!model)
            return;
        if (const auto *list = qobject_cast<const QListView *>(&aView); list && list->viewMode() == QListView::IconMode)
            return;
        const QRect area = aView.viewport()->rect();
        if (const auto *tree = qobject_cast<const QTreeView *>(&aView)) {
            for (QModelIndex row = tree->indexAt(QPoint(area.left() + 1, area.top() + 1)); row.isValid();
                 row = tree->indexBelow(row)) {
                if (tree->visualRect(row).top() > area.bottom())
                    break;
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
            if (first.top() > area.bottom())
                break;
            if (first.bottom() < area.top())
                continue;
            for (int column = 0; column < columns; ++column)
                if (!table || !table->isColumnHidden(column))
                    Cell(aView, model->index(row, column, aView.rootIndex()));
        }
    }

    void Walk(QWidget &aWindow)
    {
        QList<QWidget *> widgets = aWindow.findChildren<QWidget *>();
        widgets.prepend(&aWindow);
        for (QWidget *widget : widgets) {
            if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            if (widget != &aWindow && widget->isWindow())
                continue; // walked as a window of its own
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
        }
    }

    void Window(QWidget &aWindow)
    {
        const QSize size = aWindow.frameGeometry().size();
        const QSize least = aWindow.minimumSizeHint().expandedTo(aWindow.minimumSize());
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
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &aWindow && window->isVisible() && !window->inherits("QMenu") && !window->inherits("QToolTip"))
            walk.Window(*window);
    return walk.Problems;
}
