/*
 * Adapts the base relation form to user keys: it hides some of the base's controls and adds two
 * key buttons, a function list and an option list laid over the third column of the destination
 * inputs. What the user picks goes to fUserKeyModel, and Refresh renders the model's state back
 * into the widgets. fRenderingKeys is set during that rendering, so row changes it causes are not
 * taken for the user's. Start loads the keys and does the first rendering; PlaceOptionList
 * positions the option list or hides it.
 */
#include "editors/forms/UserKeyForm.h"

#include "foundation/Progress.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kClassName = QStringLiteral("TFormUserKeys");
// Counted from 0, so this is the third column.
constexpr int kOptionColumn = 2;

} // namespace

TFormUserKeys::TFormUserKeys(TUserKeyModel &aModel, const TRelationEditorContext &aContext, QWidget *aParent)
    : TFormBaseRelation(aModel, aContext, aParent), fUserKeyModel(aModel)
{
    setObjectName(QStringLiteral("FormUserKeys"));
    resize(862, 564);
    // The base constructor has built these controls already. A name that is not found is skipped
    // here, while the two group boxes and pnlInputRelations below are used without a check and
    // must exist.
    for (const char *name : {"lblPanelReporting", "lblPanelReportingValue", "lvSelectedCorr", "btnExpandList",
                             "btnMultiSelectEvents", "pnlBottomLeft", "pnlBottomRight"})
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();
    findChild<QGroupBox *>(QStringLiteral("pnlTopLeft"))->setTitle(TUserKeyModel::SourceInputsTitle());
    findChild<QGroupBox *>(QStringLiteral("pnlTopRight"))->setTitle(TUserKeyModel::DestinationInputsTitle());

    // The key buttons and the function, where the base shows the current relation.
    auto *right = findChild<QWidget *>(QStringLiteral("pnlInputRelations"));
    auto *keys = new QWidget(right);
    keys->setObjectName(QStringLiteral("pnlUserKeys"));
    auto *row = new QHBoxLayout(keys);
    row->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default, so one key at most is down. The ids 1 and 2 are the
    // key numbers handed to SelectKey, while fKeys counts from 0.
    auto *group = new QButtonGroup(keys);
    for (int k = 1; k <= 2; ++k) {
        auto *button = new QToolButton(keys);
        button->setObjectName(QStringLiteral("sbUserKey%1").arg(k));
        button->setText(QStringLiteral("0%1").arg(k));
        button->setToolTip(TUserKeyModel::KeyHint());
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setMinimumSize(40, 28);
        group->addButton(button, k);
        row->addWidget(button);
        fKeys[k - 1] = button;
    }
    row->addSpacing(24);
    row->addWidget(new QLabel(TUserKeyModel::FunctionCaption(), keys));
    fFunction = new QComboBox(keys);
    fFunction->setObjectName(QStringLiteral("cbxUserKeyFunction"));
    fFunction->addItems(TUserKeyModel::Functions());
    row->addWidget(fFunction);
    row->addStretch();
    if (auto *rightLayout = qobject_cast<QVBoxLayout *>(right->layout()))
        rightLayout->insertWidget(2, keys);

    TRelationListView &items = List(rvDestinationInputs);
    // As a child of the viewport the list shares the coordinates of the rows, which
    // PlaceOptionList relies on.
    fOption = new QComboBox(items.viewport());
    fOption->setObjectName(QStringLiteral("cbxKeyOption"));
    fOption->addItems(TUserKeyModel::Options());
    fOption->hide();
    items.installEventFilter(this);
    fOption->installEventFilter(this);

    connect(group, &QButtonGroup::idClicked, this, [this](int aKey) { fUserKeyModel.SelectKey(aKey); });
    // activated, like idClicked above, comes from the user's choice and not from setCurrentIndex
    // or setChecked, so Refresh can set these controls without calling the model back.
    connect(fFunction, &QComboBox::activated, this, [this](int aIndex) { fUserKeyModel.ChangeFunction(aIndex); });
    connect(fOption, &QComboBox::activated, this,
            [this](int aIndex) { fUserKeyModel.SetOption(fOption->itemText(aIndex)); });
    connect(&items, &QTreeWidget::currentItemChanged, this, [this, &items](QTreeWidgetItem *aItem) {
        if (!fRenderingKeys && aItem && aItem->isSelected())
            fUserKeyModel.DestinationRowSelected(items.indexOfTopLevelItem(aItem));
    });
    // A click on the row that is already current does not emit currentItemChanged, so it is caught
    // here. A click on another row may reach the model through both signals, with the same row.
    connect(&items, &QTreeWidget::itemClicked, this, [this, &items](QTreeWidgetItem *aItem) {
        if (!fRenderingKeys && aItem)
            fUserKeyModel.DestinationRowSelected(items.indexOfTopLevelItem(aItem));
    });
    // The items carry a third column: the right side gets the room for it.
    if (auto *splitter = findChild<QSplitter *>(QStringLiteral("Splitter")))
        splitter->setSizes({350, 510});
    KeepLayout(kClassName);
}

TFormUserKeys::~TFormUserKeys() = default;

// The constructor only builds the widgets; the keys are loaded here by ShowUserKeys, run through
// ShowProgress, before the form is rendered.
void TFormUserKeys::Start()
{
    ShowProgress(TRelationModel::InitializingText(), false, [this] { fUserKeyModel.ShowUserKeys(); });
    Refresh();
}

void TFormUserKeys::Refresh()
{
    // A Refresh asked for while one is running is dropped, which prevents recursion.
    if (fRenderingKeys)
        return;
    fRenderingKeys = true;
    // The base renders first, so that the headings, widths, colours and enabled states set below
    // have the last word.
    TFormBaseRelation::Refresh();
    const TUserKeyModel &m = fUserKeyModel;
    for (int k = 1; k <= 2; ++k)
        fKeys[k - 1]->setChecked(m.RelationNum() == k);
    fFunction->setCurrentIndex(m.FunctionIndex());
    fFunction->setEnabled(m.FunctionEnabled());
    const bool adding = m.AddingEnabled();
    // For a read-only model the two panels keep the state they already have.
    if (!m.ReadOnly()) {
        findChild<QWidget *>(QStringLiteral("pnlTopLeft"))->setEnabled(adding);
        findChild<QWidget *>(QStringLiteral("pnlBottomLeft"))->setEnabled(adding);
    }
    for (TRelationView v : {rvSourceInputs, rvDestinationInputs}) {
        TRelationListView &list = List(v);
        const QStringList columns =
            v == rvSourceInputs ? TUserKeyModel::SourceColumns() : TUserKeyModel::DestinationColumns();
        list.setHeaderLabels(columns);
        // setHeaderLabels adds missing columns but does not remove surplus ones, so those without
        // a heading are hidden: with two headings in a list of three columns, column 2 goes.
        for (int c = int(columns.size()); c < list.columnCount(); ++c)
            list.setColumnHidden(c, true);
        list.setColumnWidth(0, 80);
        list.setColumnWidth(1, 220);
        WidenColumnsToTexts(list);
    }
    TRelationListView &items = List(rvDestinationInputs);
    // The list stays enabled even when adding is not, so rows can still be selected and the option
    // list, a child of its viewport, still works. The grey background shows the difference.
    items.setEnabled(true);
    QPalette palette = items.palette();
    palette.setColor(QPalette::Base, adding ? QColor(Qt::white) : QColor(192, 192, 192));
    items.setPalette(palette);
    items.setColumnHidden(kOptionColumn, m.OptionColumnWidth() == 0);
    // The option column holds the option list while it is open: as wide as the list's longest option.
    if (m.OptionColumnWidth() > 0)
        items.setColumnWidth(kOptionColumn, std::max(m.OptionColumnWidth(), fOption->sizeHint().width()));
    // Comes after the column widths are set, because the position and width are read from them.
    PlaceOptionList();
    fRenderingKeys = false;
}

// Lays the option list over the option cell of the model's row. A negative row, or one past the
// end, gives no item, and the list is hidden as it is when the model does not want it shown.
void TFormUserKeys::PlaceOptionList()
{
    TRelationListView &items = List(rvDestinationInputs);
    const int row = fUserKeyModel.OptionRow();
    QTreeWidgetItem *item = row >= 0 ? items.topLevelItem(row) : nullptr;
    if (!fUserKeyModel.OptionListShown() || !item) {
        fOption->hide();
        return;
    }
    const QRect rect = items.visualItemRect(item);
    // The viewport position takes horizontal scrolling into account. The list sits 2 px above its
    // row: a row at 40 puts it at 38.
    const int left = items.header()->sectionViewportPosition(kOptionColumn);
    fOption->setGeometry(left, rect.top() - 2, items.columnWidth(kOptionColumn), fOption->sizeHint().height());
    // Does not emit activated, so showing the model's option does not set it again.
    fOption->setCurrentText(fUserKeyModel.OptionText());
    fOption->show();
    fOption->raise();
}

void TFormUserKeys::resizeEvent(QResizeEvent *aEvent)
{
    TFormBaseRelation::resizeEvent(aEvent);
    // The option list is placed by hand and does not follow the new layout, so it is closed
    // instead of being left beside its row.
    if (fUserKeyModel.OptionListShown()) {
        fUserKeyModel.HideOptionList();
        Refresh();
    }
}

void TFormUserKeys::showEvent(QShowEvent *aEvent)
{
    TFormBaseRelation::showEvent(aEvent);
    PlaceOptionList(); // the rows have their places only now
}

// The check is put off to the next turn of the event loop, because during FocusOut the new focus
// widget may not be known yet. With this as the context object, the call is dropped if the form is
// destroyed first. The event itself goes on to the base filter.
bool TFormUserKeys::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // Leaving the items (for anything but the option list) hides the option list.
    if ((aWatched == &List(rvDestinationInputs) || aWatched == fOption) && aEvent->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            // Focus in another window counts as inside, so the option list stays open then. With
            // no focus widget at all the result is false, and the list closes.
            const bool inside =
                focus
                && (focus == &List(rvDestinationInputs) || focus == fOption || fOption->isAncestorOf(focus)
                    || (fOption->view() && fOption->view()->isAncestorOf(focus)) || focus->window() != window());
            if (!inside && fUserKeyModel.OptionListShown()) {
                fUserKeyModel.HideOptionList();
                Refresh();
            }
        });
    return TFormBaseRelation::eventFilter(aWatched, aEvent);
}

// Names the model and form types for RunRelationEditor and returns its result unchanged.
int ShowUserKeyEditor(const TRelationEditorContext &aContext)
{
    return RunRelationEditor<TUserKeyModel, TFormUserKeys>(aContext);
}
