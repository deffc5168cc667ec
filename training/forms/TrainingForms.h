#pragma once
// The windows of training mode, thin forms over the presenters of training/TrainingWindows.h:
// the macro editor (TFormRecordMacro, non-modal, on top), the narrator (TFormNarrator, shaped), the
// show-me help page (TFormShowMeHelp), the speed dialog (TFormTrainingSpeed), the file chooser
// (TFormFilePicker), the command dialog (TFormMacroCommand) and the pointing hand that glides to a
// pressed button (TFormPointer, shaped). The dialogs are run through DialogRunner().
#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextBrowser;
class QToolButton;
class TFilePickerModel;
class TNarratorModel;
class TRecordMacroModel;
class TShowMeHelpModel;

class TFormRecordMacro final : public QWidget
{
public:
    TFormRecordMacro(TRecordMacroModel &aModel, QWidget *aParent = nullptr);
    ~TFormRecordMacro() override;
    void Refresh();
    // The form lets go of its presenter (which may go before the form is deleted).
    void Detach();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QToolButton *SpeedButton(const QString &aName, const QString &aHint, int aIcon,
                             void (*aAction)(TRecordMacroModel &));

    TRecordMacroModel &fModel;
    bool fRendering = false;
    bool fDetached = false;
    QListWidget *lbCommand = nullptr;
    QLineEdit *edParam = nullptr;
    QWidget *rgBlink = nullptr;
    QButtonGroup *fBlink = nullptr;
    QLabel *lblParam1 = nullptr;
    QLineEdit *edIntParam = nullptr;
    QPushButton *sbFileName = nullptr;
    QWidget *rgWait = nullptr;
    QButtonGroup *fWait = nullptr;
};

class TFormNarrator final : public QWidget
{
public:
    TFormNarrator(TNarratorModel &aModel, QWidget *aParent = nullptr);
    ~TFormNarrator() override;
    void Refresh();

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseMoveEvent(QMouseEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    TNarratorModel &fModel;
    QPlainTextEdit *Memo = nullptr;
    QLabel *lblNote = nullptr;
    QPoint fDragFrom;
};

class TFormShowMeHelp final : public QDialog
{
public:
    TFormShowMeHelp(TShowMeHelpModel &aModel, QWidget *aParent = nullptr);

private:
    void LinkClicked(const QUrl &aTarget);
    TShowMeHelpModel &fModel;
    QTextBrowser *WebBrowser = nullptr;
};

class TFormTrainingSpeed final : public QDialog
{
public:
    explicit TFormTrainingSpeed(QWidget *aParent = nullptr);
    int Speed() const;
    void SetSpeed(int aSpeed);

private:
    QSlider *TrackBar1 = nullptr;
};

class TFormFilePicker final : public QDialog
{
public:
    TFormFilePicker(TFilePickerModel &aModel, QWidget *aParent = nullptr);
    ~TFormFilePicker() override;
    void Refresh();

private:
    TFilePickerModel &fModel;
    bool fRendering = false;
    QString fListed;
    QLabel *lblDirectory = nullptr;
    QListWidget *DirectoryListBox = nullptr;
    QListWidget *FileListBox = nullptr;
    QLineEdit *edFileName = nullptr;
};

class TFormMacroCommand final : public QDialog
{
public:
    explicit TFormMacroCommand(QWidget *aParent = nullptr);
    QString Command() const;

private:
    QListWidget *lbCommand = nullptr;
};

class TFormPointer final : public QWidget
{
public:
    explicit TFormPointer(QWidget *aParent = nullptr);

protected:
    void paintEvent(QPaintEvent *aEvent) override;
};
