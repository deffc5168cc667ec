/*
 * Shows an IP address as four octet editors with painted dots between them and moves the focus
 * along as the user types. A typed character or a full stop is put to the model's OctetKey, which
 * answers with the octet to go to, or a negative number to stay. The model can also call for an
 * octet itself through OnFocusOctet. An octet that loses the focus runs its own leave step, while
 * the exit step for the whole address waits until the focus is outside the frame.
 */
#include "editors/forms/IPFrame.h"

#include "editors/forms/PropEditor.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A black filled circle between two octets.
class TBlackDot final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const int size = qMin(width(), height());
        // The circle takes the shorter side as its diameter and sits at the bottom: in a 5 by 8
        // widget it is 5 across and starts at y = 3.
        painter.drawEllipse(QRectF(0, height() - size, size, size));
    }
};

} // namespace

TPropFrameIP::TPropFrameIP(TPropFrameIPModel &aModel, QWidget *aParent) : QFrame(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("PropFrameIP"));
    resize(TPropFrameIPModel::Width, TPropFrameIPModel::Height);
    setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        auto *dot = new TBlackDot(this);
        dot->setObjectName(QStringLiteral("ShapeBlackDot%1").arg(i + 1));
        dot->setGeometry(TPropFrameIPModel::DotLefts[i],
                         TPropFrameIPModel::DotTop - TPropFrameIPModel::DotHeight + 4, TPropFrameIPModel::DotWidth,
                         TPropFrameIPModel::DotHeight);
    }
    // The octets' font: the largest size, down from the window's, in which three digits fit the
    // octet's 25 pixels inside the edit's own margins (2 pixels each side).
    QFont octetFont = font();
    // The smallest size tried is 7, which stays even if it is too wide; a font of 6 pixels or less
    // is left alone.
    for (int pixels = QFontInfo(octetFont).pixelSize(); pixels > 6; --pixels) {
        octetFont.setPixelSize(pixels);
        if (QFontMetrics(octetFont).horizontalAdvance(QStringLiteral("888")) <= TPropFrameIPModel::OctetWidth - 4)
            break;
    }
    for (int i = 0; i < 4; ++i) {
        auto *edit = new TPropBaseEditor(fModel.Octet(i), this);
        edit->setFont(octetFont);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setObjectName(QStringLiteral("edCoders%1").arg(i + 1));
        edit->setGeometry(TPropFrameIPModel::OctetLefts[i], 0, TPropFrameIPModel::OctetWidth,
                          TPropFrameIPModel::Height - 4);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->OnLeave = [this, i] { OctetLeft(i); };
        edit->installEventFilter(this); // a full stop goes on to the next octet
        // textEdited comes only from the user's editing, so a text set by code does not move the
        // focus.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString &aText) {
            if (!aText.isEmpty())
                if (const int next = fModel.OctetKey(i, aText.back(), aText); next >= 0)
                    GoToOctet(next);
        });
        edCoders[i] = edit;
    }
    // The texts are refreshed first, so the octet shows the model's value when it gets the focus.
    fModel.OnFocusOctet = [this](int aIdx) {
        Refresh();
        edCoders[aIdx]->setFocus();
    };
}

void TPropFrameIP::Refresh()
{
    for (TPropBaseEditor *edit : edCoders)
        edit->Refresh(vrText);
}

bool TPropFrameIP::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(aEvent);
        for (int i = 0; i < 4; ++i)
            if (aWatched == edCoders[i] && key->text() == QStringLiteral(".")) {
                if (const int next = fModel.OctetKey(i, QLatin1Char('.'), edCoders[i]->text()); next >= 0)
                    GoToOctet(next);
                return true; // never typed: the octets keep to digits
            }
    }
    return QFrame::eventFilter(aWatched, aEvent);
}

void TPropFrameIP::GoToOctet(int aIdx)
{
    edCoders[aIdx]->setFocus(Qt::TabFocusReason);
    edCoders[aIdx]->selectAll();
}

void TPropFrameIP::OctetLeft(int aIdx)
{
    fModel.Octet(aIdx).Leave();
    // No focus widget at all, as when another application is active, also counts as leaving the
    // frame.
    QWidget *now = QApplication::focusWidget();
    if (now && (now == this || isAncestorOf(now)))
        return; // moving between the octets
    fModel.ProcessOnExit();
}
