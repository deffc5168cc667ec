/*
 * Builds the five question-and-answer rows shared by the account dialogs and keeps them in step
 * with the presenter. What the user does goes to the model through signal handlers, and the model
 * answers through OnChange, which runs Refresh to write its state back into the widgets. The
 * constructor builds the security page but does not render it, so a derived dialog calls Refresh
 * itself once its own pages exist. The page's buttons ask the derived dialog for a TDialogEnd, and
 * Finish turns that into closing or staying open.
 */
#include "users/forms/BaseSecurityDetailsForm.h"

#include "users/BaseSecurityDetailsModel.h"
#include "users/LogonDialogs.h"
#include "users/LogonMessages.h"
#include "users/forms/LogonControls.h"

#include <QComboBox>
#include <QEvent>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormBaseSecurityDetails::TFormBaseSecurityDetails(TBaseSecurityDetailsModel &aModel, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), fModel(aModel)
{
    pcUserDetails = new QTabWidget(this);
    pcUserDetails->setObjectName(QStringLiteral("pcUserDetails"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pcUserDetails);
    BuildSecurityPage();
    connect(pcUserDetails, &QTabWidget::currentChanged, this, [this] { DefaultToPageOk(); });

    // Refresh is virtual, so a change in the model renders the derived dialog's pages as well as
    // the rows here.
    fModel.OnChange = [this] { Refresh(); };
    // A focus request that arrives while a question box is handling a key is dropped, so that
    // arrow keys can go on stepping through the list.
    fModel.OnFocus = [this](const QString &name) {
        if (!fSteppingByKey)
            FocusChild(*this, name);
    };
}

// The model is held by reference and can outlive the form. Both callbacks capture this, so they
// are cleared before the widgets they reach are gone.
TFormBaseSecurityDetails::~TFormBaseSecurityDetails()
{
    fModel.OnChange = nullptr;
    fModel.OnFocus = nullptr;
}

void TFormBaseSecurityDetails::BuildSecurityPage()
{
    tsSecurityDetails = new QWidget;
    tsSecurityDetails->setObjectName(QStringLiteral("tsSecurityDetails"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    const QStringList questions = TBaseSecurityDetailsModel::Questions();
    for (int i = 0; i < kRows; ++i) {
        const int row = i + 1;
        auto *questionLabel = new QLabel(TBaseSecurityDetailsModel::RowLabel(row));
        auto *question = new QComboBox;
        question->setObjectName(TBaseSecurityDetailsModel::QuestionBoxName(row));
        question->addItems(questions);
        question->setMinimumWidth(question->sizeHint().width()); // every question reads whole
        question->installEventFilter(this);
        auto *answerLabel = new QLabel(LogonMsg::Text(LogonMsg::AnswerLabel));
        auto *answer = new QLineEdit;
        answer->setObjectName(TBaseSecurityDetailsModel::AnswerFieldName(row));
        MakeAnswerField(*answer, TBaseSecurityDetailsModel::AnswerMaxLength);
        // Qt runs the filter installed last first, so the form sees the field's events before the
        // guard from MakeAnswerField does.
        answer->installEventFilter(this);
        answerLabel->setBuddy(answer);
        fcbSecurityQuestions[i] = question;
        fedtSecurityAnswers[i] = answer;
        fImgSecurityQuestions[i] = NewMark(QStringLiteral("imgSecurityQuestion%1_SD").arg(row), tsSecurityDetails);
        fImgSecurityAnswers[i] = NewMark(QStringLiteral("imgSecurityAnswer%1_SD").arg(row), tsSecurityDetails);
        grid->addWidget(questionLabel, 2 * i, 0);
        grid->addWidget(question, 2 * i, 1);
        grid->addWidget(fImgSecurityQuestions[i], 2 * i, 2);
        grid->addWidget(answerLabel, 2 * i + 1, 0);
        grid->addWidget(answer, 2 * i + 1, 1);
        grid->addWidget(fImgSecurityAnswers[i], 2 * i + 1, 2);
        grid->setRowMinimumHeight(2 * i + 1, 30);
        // activated and textEdited fire for the user's actions and not for setCurrentIndex or
        // setText, so Refresh can write to these widgets without calling back into the model.
        connect(question, &QComboBox::activated, this,
                [this, row](int index) { fModel.SelectQuestion(row, index); });
        connect(answer, &QLineEdit::textEdited, this,
                [this, row](const QString &text) { fModel.AnswerChanged(row, text); });
    }
    grid->setColumnStretch(1, 1);
    // The mark column keeps its width whether the marks show or not.
    grid->setColumnMinimumWidth(2, 18);

    BitBtnOK_SD = NewButton(QStringLiteral("BitBtnOK_SD"), LogonMsg::OkButton);
    BitBtnCancel_SD = NewButton(QStringLiteral("BitBtnCancel_SD"), LogonMsg::CancelButton);
    connect(BitBtnOK_SD, &QPushButton::clicked, this, [this] { Finish(SecurityOk()); });
    connect(BitBtnCancel_SD, &QPushButton::clicked, this, [this] { Finish(SecurityCancel()); });

    sbValidationError_SD = NewStatusBar(QStringLiteral("sbValidationError_SD"), tsSecurityDetails);
    auto *page = new QVBoxLayout(tsSecurityDetails);
    // The labels, boxes and fields were made without a parent; adding the grid to the page's
    // layout makes them children of the page.
    page->addLayout(grid);
    page->addStretch();
    page->addLayout(NewButtonRow({BitBtnOK_SD, BitBtnCancel_SD}));
    page->addWidget(sbValidationError_SD);
    pcUserDetails->addTab(tsSecurityDetails, LogonMsg::Text(LogonMsg::SecurityDetailsPage));
}

void TFormBaseSecurityDetails::DefaultToPageOk()
{
    QWidget *page = pcUserDetails->currentWidget();
    if (!page)
        return;
    // The first match wins. A page without such a button, like the one with btnVerify_UD, leaves
    // the default button as it was.
    for (QPushButton *button : page->findChildren<QPushButton *>())
        if (button->objectName().startsWith(QLatin1String("BitBtnOK"), Qt::CaseInsensitive)) {
            if (!button->isDefault())
                button->setDefault(true);
            return;
        }
}

// Pages keep the order of the calls: the first goes to index 0 and moves the security page to 1,
// the second goes to 1 and moves it to 2.
int TFormBaseSecurityDetails::AddPage(QWidget *aPage, const QString &aCaption)
{
    return pcUserDetails->insertTab(SecurityPageIndex(), aPage, aCaption);
}

int TFormBaseSecurityDetails::SecurityPageIndex() const
{
    return pcUserDetails->indexOf(tsSecurityDetails);
}

void TFormBaseSecurityDetails::Refresh()
{
    for (int i = 0; i < kRows; ++i) {
        const int row = i + 1;
        fcbSecurityQuestions[i]->setCurrentIndex(fModel.Question(row));
        fcbSecurityQuestions[i]->setToolTip(fModel.QuestionHint(row));
        ShowText(*fedtSecurityAnswers[i], fModel.Answer(row));
        fedtSecurityAnswers[i]->setToolTip(fModel.AnswerHint());
        ShowMark(*fImgSecurityQuestions[i], fModel.QuestionMark(row));
        ShowMark(*fImgSecurityAnswers[i], fModel.AnswerMark(row));
    }
    SetStatusText(*sbValidationError_SD, fModel.SecurityValidationMsg());
    BitBtnOK_SD->setEnabled(fModel.SecurityOkEnabled());
}

// Any other value leaves the dialog open. The call to reject names QDialog because a derived
// reject may itself end in Finish, and a virtual call would then recurse without end.
void TFormBaseSecurityDetails::Finish(TDialogEnd aEnd)
{
    if (aEnd == TDialogEnd::deOk)
        accept();
    else if (aEnd == TDialogEnd::deCancel)
        QDialog::reject();
}

bool TFormBaseSecurityDetails::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::KeyPress && std::ranges::count(fcbSecurityQuestions, aWatched) > 0) {
        // The box handles the key now, so that a choice it makes is known as stepped; an ignored key
        // goes on to the dialog as it would.
        const QScopedValueRollback stepping(fSteppingByKey, true);
        return static_cast<QObject *>(aWatched)->event(aEvent);
    }
    // Focus changes are reported to the model and not consumed, so the field still receives them.
    // The third field (i = 2) is reported as row 3.
    for (int i = 0; i < kRows; ++i) {
        if (aWatched != fedtSecurityAnswers[i])
            continue;
        if (aEvent->type() == QEvent::FocusIn)
            fModel.EnterAnswer(i + 1);
        else if (aEvent->type() == QEvent::FocusOut)
            fModel.LeaveAnswer(i + 1);
    }
    return QDialog::eventFilter(aWatched, aEvent);
}
