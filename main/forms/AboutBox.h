#pragma once
// The about box (TAboutBox, "About"): icon, product title, version, program name and the maker's
// notice; "Show Product Compatibility" unfolds the grid of the utility's versions and the panel
// firmware each works with. Always opens folded. A thin form over TAboutModel.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class TAboutModel;

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(TAboutModel &aModel, QWidget *parent = nullptr);
    ~TAboutBox() override;
    void Refresh();

protected:
    void showEvent(QShowEvent *e) override;

private:
    TAboutModel &fModel;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *ProgramName = nullptr;
    QPushButton *btnProComb = nullptr;
    QFrame *pnlclient = nullptr;
    QTableWidget *sgProdComp = nullptr;
    QPushButton *OKButton = nullptr;
};
