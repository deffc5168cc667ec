/*
 * Builds training mode's windows and connects them to their models. Input goes from a widget's
 * signal or an event filter to a model method; the editor, narrator and file chooser hand their
 * model an OnChange callback that runs Refresh, which copies the state back into the widgets. Such
 * a form takes the callback away when it is destroyed, so its model must still exist then, except
 * for an editor that was detached earlier. The show-me help dialog leaves its result in its model,
 * while the speed and command dialogs are read through their own getters. The pointer window only
 * paints.
 */
#include "training/forms/TrainingForms.h"

#include "foundation/StringResource.h"
#include "training/TrainingWindows.h"

#include <QBitmap>
#include <QButtonGroup>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions are translated when a widget is built, so an open window keeps the language it was
// created with.
QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP: the captions passed below
}

// A radio group of two items, numbered 0 and 1.
QWidget *RadioGroup(QWidget *aParent, const QString &aName, const QRect &aGeometry, const char *aFirst,
                    const char *aSecond, QButtonGroup *&aGroup)
{
    auto *box = new QGroupBox(aParent);
    box->setObjectName(aName);
    box->setGeometry(aGeometry);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(0);
    // Owned by the box, so the group goes away together with its radio buttons. The caller gets
    // only a plain pointer through aGroup.
    aGroup = new QButtonGroup(box);
    int id = 0;
    for (const char *caption : {aFirst, aSecond}) {
        auto *radio = new QRadioButton(Tr(caption), box);
        radio->setObjectName(aName + QString::number(id));
        layout->addWidget(radio);
        // The ids must stay 0 and 1: the models use them directly as BlinkIndex and WaitIndex, and
        // Refresh looks the buttons up by them.
        aGroup->addButton(radio, id++);
    }
    aGroup->button(0)->setChecked(true);
    return box;
}

QPushButton *Button(QWidget *aParent, const QString &aName, const QString &aCaption, const QRect &aGeometry)
{
    auto *button = new QPushButton(aCaption, aParent);
    button->setObjectName(aName);
    button->setGeometry(aGeometry);
    return button;
}

// The first button accepts the dialog and the second rejects it, whatever their captions say; the
// speed dialog's accepting button reads "Close". The row has no parent until addLayout takes it
// over.
QHBoxLayout *ButtonRow(QVBoxLayout *aLayout, QDialog *aDialog, const char *aOk, const char *aOkName,
                       const char *aCancel, const char *aCancelName)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *ok = new QPushButton(Tr(aOk), aDialog);
    ok->setObjectName(QLatin1String(aOkName));
    auto *cancel = new QPushButton(Tr(aCancel), aDialog);
    cancel->setObjectName(QLatin1String(aCancelName));
    QObject::connect(ok, &QPushButton::clicked, aDialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, aDialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    aLayout->addLayout(row);
    return row;
}

// The narrator's outline: a rounded speech bubble with its tail at the bottom left.
QPainterPath NarratorShape(QSize aSize)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, aSize.width() - 1, aSize.height() - 22), 18, 18);
    QPainterPath tail;
    tail.moveTo(30, aSize.height() - 30);
    tail.lineTo(18, aSize.height() - 1);
    tail.lineTo(62, aSize.height() - 30);
    tail.closeSubpath();
    return path.united(tail);
}

// The pointing hand: the finger tip at the top left, where the window is placed.
QPainterPath HandShape()
{
    QPainterPath path;
    path.moveTo(2, 2);
    path.lineTo(40, 18);
    path.lineTo(34, 24);
    path.lineTo(92, 30);
    path.quadTo(104, 32, 100, 42);
    path.lineTo(96, 46);
    path.quadTo(104, 52, 96, 58);
    path.quadTo(102, 66, 92, 70);
    path.lineTo(60, 76);
    path.quadTo(40, 78, 30, 62);
    path.lineTo(14, 30);
    path.closeSubpath();
    return path;
}

} // namespace

// ---- TFormRecordMacro ----

TFormRecordMacro::TFormRecordMacro(TRecordMacroModel &aModel, QWidget *aParent)
    : QWidget(aParent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      fModel(aModel)
{
    setObjectName(QStringLiteral("FormRecordMacro"));
    setWindowTitle(Tr(QELT_TR_NOOP("Record Macro")));
    // Closing the window deletes it, so a pointer kept elsewhere is invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(363, 312);

    lbCommand = new QListWidget(this);
    lbCommand->setObjectName(QStringLiteral("lbCommand"));
    lbCommand->setGeometry(8, 8, 160, 260);
    lbCommand->setDragEnabled(true);
    lbCommand->setAcceptDrops(true);
    lbCommand->setDragDropMode(QAbstractItemView::InternalMove);
    // Drops on an item view are delivered to its viewport, so a filter on the list itself would
    // not see them.
    lbCommand->viewport()->installEventFilter(this);
    connect(lbCommand, &QListWidget::currentRowChanged, this, [this](int aRow) {
        // Refresh sets the current row too, and without the flag that would come back here as a
        // user's selection. Row -1, sent when the list is emptied, must not clear the model's
        // selection.
        if (!fRendering && aRow >= 0)
            fModel.SelectCommand(aRow);
    });

    lblParam1 = new QLabel(this);
    lblParam1->setObjectName(QStringLiteral("lblParam1"));
    lblParam1->setGeometry(178, 8, 178, 18);
    edParam = new QLineEdit(this);
    edParam->setObjectName(QStringLiteral("edParam"));
    edParam->setGeometry(178, 28, 146, 24);
    edParam->setProperty("Tag", 0);
    // textEdited reports only the user's typing. With textChanged, each setText in Refresh would
    // be written back to the macro.
    connect(edParam, &QLineEdit::textEdited, this, [this](const QString &aText) { fModel.ParamChanged(aText); });
    sbFileName = Button(this, QStringLiteral("sbFileName"), QStringLiteral(". . ."), QRect(328, 28, 28, 24));
    connect(sbFileName, &QPushButton::clicked, this, [this] { fModel.FileNameClicked(); });
    edIntParam = new QLineEdit(this);
    edIntParam->setObjectName(QStringLiteral("edIntParam"));
    // Takes the same place as edParam. ShowCommand makes at most one of the two visible.
    edIntParam->setGeometry(178, 28, 90, 24);
    edIntParam->setProperty("Tag", 0);
    edIntParam->installEventFilter(this);
    connect(edIntParam, &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel.IntParamChanged(aText); });
    rgBlink = RadioGroup(this, QStringLiteral("rgBlink"), QRect(178, 58, 178, 50), QELT_TR_NOOP("Blink"),
                         QELT_TR_NOOP("Steady"), fBlink);
    // idClicked is not sent for setChecked, so Refresh can set the radio buttons without causing
    // an edit.
    connect(fBlink, &QButtonGroup::idClicked, this, [this](int aId) { fModel.BlinkClicked(aId); });
    rgWait = RadioGroup(this, QStringLiteral("rgWait"), QRect(178, 114, 178, 50), QELT_TR_NOOP("Synchronous"),
                        QELT_TR_NOOP("Asynchronous"), fWait);
    connect(fWait, &QButtonGroup::idClicked, this, [this](int aId) { fModel.WaitClicked(aId); });

    QPushButton *add =
        Button(this, QStringLiteral("btnAddCommand"), Tr(QELT_TR_NOOP("&Add Command")), QRect(178, 180, 178, 28));
    connect(add, &QPushButton::clicked, this, [this] { fModel.AddCommandClicked(); });
    QPushButton *remove = Button(this, QStringLiteral("btnDeleteCommand"), Tr(QELT_TR_NOOP("&Delete Command")),
                                 QRect(178, 212, 178, 28));
    connect(remove, &QPushButton::clicked, this, [this] { fModel.DeleteCommandClicked(); });
    QPushButton *exit =
        Button(this, QStringLiteral("btnExit"), Tr(QELT_TR_NOOP("E&xit")), QRect(178, 276, 178, 28));
    connect(exit, &QPushButton::clicked, this, [this] { fModel.Exit(); });

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlPlayer"));
    bar->setGeometry(8, 276, 160, 28);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(1);
    // The order here is the order of the buttons on the bar. The lambdas capture nothing and so
    // convert to plain function pointers, which SpeedButton copies into its connection; the table
    // itself may end with the constructor.
    const struct
    {
        const char *Name;
        const char *Hint;
        QStyle::StandardPixmap Icon;
        void (*Action)(TRecordMacroModel &);
    } buttons[] = {
        {"sbPlay", QELT_TR_NOOP("Play"), QStyle::SP_MediaPlay, [](TRecordMacroModel &m) { m.Play(); }},
        {"sbStop", QELT_TR_NOOP("Stop"), QStyle::SP_MediaStop, [](TRecordMacroModel &m) { m.Stop(); }},
        {"sbLast", QELT_TR_NOOP("Last"), QStyle::SP_MediaSeekBackward, [](TRecordMacroModel &m) { m.Last(); }},
        {"sbBegin", QELT_TR_NOOP("Begin"), QStyle::SP_MediaSkipBackward, [](TRecordMacroModel &m) { m.Begin(); }},
        {"sbEnd", QELT_TR_NOOP("End"), QStyle::SP_MediaSkipForward, [](TRecordMacroModel &m) { m.End(); }},
        {"sbNext", QELT_TR_NOOP("Next"), QStyle::SP_MediaSeekForward, [](TRecordMacroModel &m) { m.Next(); }},
    };
    for (const auto &b : buttons)
        barLayout->addWidget(SpeedButton(QLatin1String(b.Name), Tr(b.Hint), b.Icon, b.Action));

    // Set before the first Refresh, which shows whatever the model already holds, such as a macro
    // loaded before the window existed.
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormRecordMacro::~TFormRecordMacro()
{
    Detach();
}

// Ends the link to the model while the window may still be open. Call it before destroying a model
// that goes first: the flag keeps the destructor from touching fModel again, and the disabled
// window takes no more clicks or keys that would reach it. Further calls do nothing.
void TFormRecordMacro::Detach()
{
    if (fDetached)
        return;
    fDetached = true;
    fModel.OnChange = nullptr;
    setEnabled(false);
}

// The action is kept as a function pointer and applied to fModel at the click, so one connection
// serves each button of the bar.
QToolButton *TFormRecordMacro::SpeedButton(const QString &aName, const QString &aHint, int aIcon,
                                           void (*aAction)(TRecordMacroModel &))
{
    auto *button = new QToolButton(this);
    button->setObjectName(aName);
    button->setToolTip(aHint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(aIcon)));
    button->setFixedSize(26, 26);
    connect(button, &QToolButton::clicked, this, [this, aAction] { aAction(fModel); });
    return button;
}

void TFormRecordMacro::Refresh()
{
    // Covers all changes below, since clear() and setCurrentRow() send currentRowChanged.
    fRendering = true;
    const QStringList &rows = fModel.Rows();
    // The rows are compared first because a click in the list leads back here through
    // SelectCommand. Rebuilding then would delete the very item being clicked and lose the scroll
    // position.
    bool same = lbCommand->count() == rows.size();
    for (int i = 0; same && i < rows.size(); ++i)
        same = lbCommand->item(i)->text() == rows[i];
    if (!same) {
        lbCommand->clear();
        lbCommand->addItems(rows);
    }
    lbCommand->setCurrentRow(fModel.Selected());
    // Row -1 means no selection, so a leftover highlight must go as well.
    if (fModel.Selected() < 0)
        lbCommand->clearSelection();
    const TRecordMacroView &v = fModel.View();
    lblParam1->setText(v.Param1Label);
    edParam->setVisible(v.ParamVisible);
    edParam->setEnabled(v.ParamEnabled);
    // setText moves the cursor to the end, so an unchanged text is left alone. The same holds for
    // edIntParam.
    if (edParam->text() != v.ParamText)
        edParam->setText(v.ParamText);
    edParam->setToolTip(v.ParamHint);
    edIntParam->setVisible(v.IntParamVisible);
    if (edIntParam->text() != v.IntParamText)
        edIntParam->setText(v.IntParamText);
    rgBlink->setVisible(v.BlinkVisible);
    // The index has to be 0 or 1, because button() returns null for an unknown id. The wait group
    // below relies on the same range.
    fBlink->button(v.BlinkIndex)->setChecked(true);
    sbFileName->setVisible(v.FileNameVisible);
    rgWait->setVisible(v.WaitVisible);
    fWait->button(v.WaitIndex)->setChecked(true);
    fRendering = false;
}

bool TFormRecordMacro::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == edIntParam && aEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(aEvent);
        // Shift is left out, so a shifted digit such as "!" is checked like any other character,
        // while combinations with Ctrl, Alt or Meta pass.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Keys without text, such as the arrows, must pass for the cursor to move. Returning true
        // swallows a refused key before the field sees it.
        if (!shortcut && !key->text().isEmpty() && !TRecordMacroModel::IntParamKeyAccepted(key->text().at(0)))
            return true;
    }
    if (aWatched == lbCommand->viewport() && aEvent->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(aEvent);
        // Read before the model is told, because Dropped leads to a Refresh that may rebuild the
        // list. Below the last item the index is invalid and its row is -1, which Dropped takes as
        // the end.
        const int row = lbCommand->indexAt(drop->position().toPoint()).row();
        // After a finished move action the list would remove the dragged row itself. Reporting
        // IgnoreAction prevents that, and returning true keeps the list's own drop handling out,
        // so the order changes only through the model.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        fModel.Dropped(row);
        return true;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

// ---- TFormNarrator ----

TFormNarrator::TFormNarrator(TNarratorModel &aModel, QWidget *aParent)
    : QWidget(aParent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), fModel(aModel)
{
    setObjectName(QStringLiteral("FormNarrator"));
    setWindowTitle(Tr(QELT_TR_NOOP("Narrator")));
    // Has to come before the mask, which is computed from size().
    setFixedSize(202, 201);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // The text above, and room under it for both notes (no voice, no sound) on a machine without
    // an audio device.
    Memo->setGeometry(14, 12, 174, 94);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setStyleSheet(QStringLiteral("background: #fffbe6;"));
    // The memo receives the keys, not this window, so its key releases are picked up by a filter.
    Memo->installEventFilter(this);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setGeometry(14, 108, 174, 68);
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(QStringLiteral("color: #803000; font-size: 8pt;"));
    // Cuts the window to the bubble; the corners outside it are neither drawn nor clickable. The
    // polygon is rounded to whole pixels.
    setMask(QRegion(NarratorShape(size()).toFillPolygon().toPolygon()));
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormNarrator::~TFormNarrator()
{
    // The callback captures this form and would otherwise be called on a destroyed window.
    fModel.OnChange = nullptr;
}

void TFormNarrator::Refresh()
{
    // setPlainText resets the cursor and the undo history. While the user types, the model already
    // holds the same text, so the memo is not rewritten under the cursor.
    if (Memo->toPlainText() != fModel.Text())
        Memo->setPlainText(fModel.Text());
    Memo->setReadOnly(!fModel.Editable());
    lblNote->setText(fModel.Note());
}

void TFormNarrator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x60, 0x20), 2));
    p.setBrush(QColor(0xff, 0xf1, 0xb8));
    p.drawPath(NarratorShape(size()));
}

// A frameless window has no title bar to drag, so this remembers where in the window it was
// gripped. Pressed at (520, 310) with the window at (500, 300), the offset is (20, 10); moving the
// mouse to (600, 400) puts the window at (580, 390).
void TFormNarrator::mousePressEvent(QMouseEvent *aEvent)
{
    fDragFrom = aEvent->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TFormNarrator::mouseMoveEvent(QMouseEvent *aEvent)
{
    if (aEvent->buttons() & Qt::LeftButton)
        move(aEvent->globalPosition().toPoint() - fDragFrom);
}

bool TFormNarrator::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // On release the memo already contains the typed character, so its whole text can be passed
    // on. A read-only memo reports nothing, as its keys only scroll or copy.
    if (aWatched == Memo && aEvent->type() == QEvent::KeyRelease && !Memo->isReadOnly())
        fModel.Typed(Memo->toPlainText());
    return QWidget::eventFilter(aWatched, aEvent);
}

// ---- TFormShowMeHelp ----

TFormShowMeHelp::TFormShowMeHelp(TShowMeHelpModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormShowMeHelp"));
    setWindowTitle(Tr(QELT_TR_NOOP("Show-Me Help")));
    resize(355, 370);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // Stops the browser from following links itself; anchorClicked still arrives, and LinkClicked
    // decides what happens.
    WebBrowser->setOpenLinks(false);
    layout->addWidget(WebBrowser);
    connect(WebBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl &aUrl) { LinkClicked(aUrl); });
    // Clears the choice of an earlier showing, so a dialog closed without a click on a macro
    // leaves an empty name.
    fModel.SetMacroFileName(QString());
    QFile page(fModel.PagePath());
    // Read once, so WriteShowMeHelpPage has to run before the dialog is created for the links to
    // be current. If the page cannot be opened, the browser stays empty.
    if (page.open(QIODevice::ReadOnly))
        WebBrowser->setHtml(QString::fromUtf8(page.readAll()));
}

void TFormShowMeHelp::LinkClicked(const QUrl &aTarget)
{
    // Encoded the same way as the targets on the page, so MacroForTarget can turn the URL back
    // into a path even when the name holds spaces.
    const QString target = aTarget.toString(QUrl::FullyEncoded);
    if (const std::optional<QString> macro = fModel.MacroForTarget(target)) {
        fModel.SetMacroFileName(*macro);
        accept();
    } else if (!target.contains(QLatin1String(".MAC"))) {
        WebBrowser->setSource(aTarget);
    }
}

// ---- TFormTrainingSpeed ----

TFormTrainingSpeed::TFormTrainingSpeed(QWidget *aParent) : QDialog(aParent)
{
    setObjectName(QStringLiteral("FormTrainingSpeed"));
    setWindowTitle(Tr(QELT_TR_NOOP("Speed")));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(Tr(QELT_TR_NOOP("Speed")), this);
    caption->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(caption);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(kTrainingSpeedMin, kTrainingSpeedMax);
    // Larger than the whole range of 1 to 10, so a single page step goes straight to one end.
    TrackBar1->setPageStep(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setValue(kTrainingSpeedMin);
    TrackBar1->setMinimumWidth(240);
    layout->addWidget(TrackBar1);
    auto *ends = new QHBoxLayout;
    auto *slow = new QLabel(Tr(QELT_TR_NOOP("Slow")), this);
    slow->setObjectName(QStringLiteral("Label2"));
    auto *fast = new QLabel(Tr(QELT_TR_NOOP("Fast")), this);
    fast->setObjectName(QStringLiteral("Label3"));
    ends->addWidget(slow);
    ends->addStretch();
    ends->addWidget(fast);
    layout->addLayout(ends);
    ButtonRow(layout, this, QELT_TR_NOOP("&Close"), "BtnClose", QELT_TR_NOOP("Cancel"), "btnCancel");
    // Makes Enter on the slider cancel the dialog. ButtonRow returns only the layout, so the
    // button is found by its object name, which must match the one passed above.
    findChild<QPushButton *>(QStringLiteral("btnCancel"))->setDefault(true);
}

int TFormTrainingSpeed::Speed() const
{
    return TrackBar1->value();
}

// The slider limits the value to its range: 25 becomes 10 and 0 becomes 1.
void TFormTrainingSpeed::SetSpeed(int aSpeed)
{
    TrackBar1->setValue(aSpeed);
}

// ---- TFormFilePicker ----

TFormFilePicker::TFormFilePicker(TFilePickerModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormFilePicker"));
    resize(420, 320);
    auto *layout = new QVBoxLayout(this);
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    layout->addWidget(lblDirectory);
    auto *lists = new QHBoxLayout;
    DirectoryListBox = new QListWidget(this);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    lists->addWidget(DirectoryListBox);
    lists->addWidget(FileListBox);
    layout->addLayout(lists, 1);
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // Shows the choice only; names come from the file list or from the model's preset.
    edFileName->setEnabled(false);
    layout->addWidget(edFileName);
    ButtonRow(layout, this, QELT_TR_NOOP("&OK"), "btnOK", QELT_TR_NOOP("&Cancel"), "btnCancel");
    connect(DirectoryListBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *aItem) { fModel.EnterFolder(aItem->text()); });
    connect(FileListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *aItem) {
        if (!fRendering)
            fModel.SelectFile(aItem->text());
    });
    connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *aItem) {
        // The model must have the name before accept(), since the caller takes the path from the
        // model once the dialog ends.
        fModel.SelectFile(aItem->text());
        accept();
    });
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormFilePicker::~TFormFilePicker()
{
    fModel.OnChange = nullptr;
}

void TFormFilePicker::Refresh()
{
    fRendering = true;
    lblDirectory->setText(fModel.Directory());
    // The lists are filled again only when the folder or the mask changed: a click on a file must
    // not rebuild the list it came from.
    const QString listed = fModel.Directory() + QLatin1Char('\n') + fModel.Mask();
    if (listed != fListed) {
        fListed = listed;
        DirectoryListBox->clear();
        DirectoryListBox->addItems(fModel.Folders());
        FileListBox->clear();
        FileListBox->addItems(fModel.Files());
    }
    // Marks a preset name as well as a clicked one. A name that is not in the list leaves the
    // current item as it is, but still appears in the field below.
    const QList<QListWidgetItem *> selected = FileListBox->findItems(fModel.FileName(), Qt::MatchExactly);
    if (!selected.isEmpty())
        FileListBox->setCurrentItem(selected.first());
    edFileName->setText(fModel.FileName());
    fRendering = false;
}

// ---- TFormMacroCommand ----

TFormMacroCommand::TFormMacroCommand(QWidget *aParent) : QDialog(aParent)
{
    setObjectName(QStringLiteral("FormMacroCommand"));
    setWindowTitle(Tr(QELT_TR_NOOP("Command")));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(Tr(QELT_TR_NOOP("Command")), this);
    caption->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(caption);
    lbCommand = new QListWidget(this);
    lbCommand->setObjectName(QStringLiteral("lbCommand"));
    // The names are left untranslated because Command() returns the item's text, and the macro
    // editor compares it with the fixed command names.
    lbCommand->addItems(MacroCommandChoices());
    // With a row preselected, OK without a click returns the first command, "Delay".
    lbCommand->setCurrentRow(0);
    layout->addWidget(lbCommand);
    ButtonRow(layout, this, QELT_TR_NOOP("OK"), "btnOK", QELT_TR_NOOP("Cancel"), "btnCancel");
    resize(220, 180);
}

QString TFormMacroCommand::Command() const
{
    return lbCommand->currentItem() ? lbCommand->currentItem()->text() : QString();
}

// ---- TFormPointer ----

TFormPointer::TFormPointer(QWidget *aParent)
    : QWidget(aParent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("FormPointer"));
    // Showing the hand must not take the focus from the window being demonstrated. Together with
    // the input flags above, clicks go to what lies beneath it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(115, 80);
    // The outline begins in a sharp point at (2, 2), where a mask covers hardly a pixel. The added
    // 4 by 4 square keeps the finger tip visible.
    setMask(QRegion(HandShape().toFillPolygon().toPolygon()).united(QRect(0, 0, 4, 4)));
}

void TFormPointer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x30, 0x10), 2));
    p.setBrush(QColor(0xf6, 0xd0, 0xa8));
    p.drawPath(HandShape());
    // The two creases between the fingers end at (96, 46) and (96, 58), points of the outline in
    // HandShape, so they must move with it.
    p.drawLine(QPointF(60, 44), QPointF(96, 46));
    p.drawLine(QPointF(60, 56), QPointF(96, 58));
}
