#pragma once
// The facia's page controls. Their tabs can be drawn by the window itself: each tab keeps the outline
// every tab has, and inside it the active tab is filled red with its caption in yellow 5 pixels in from
// its top left corner, an inactive one in the button-face colour with its caption 1 pixel in, in the
// font's own colour; a tab is wide enough for its caption where the active one writes it. OnDrawTab
// runs after each drawing (drawing a tab ends a facia drag).
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TFaciaTabBar final : public QTabBar
{
public:
    explicit TFaciaTabBar(QWidget *parent = nullptr) : QTabBar(parent) {}
    bool OwnerDraw = false;
    std::function<void()> OnDrawTab;

protected:
    QSize tabSizeHint(int aIndex) const override;
    void paintEvent(QPaintEvent *e) override;
};

class TFaciaPageControl final : public QTabWidget
{
public:
    explicit TFaciaPageControl(QWidget *parent = nullptr);
    TFaciaTabBar *Bar() const { return fBar; }
    void SetOwnerDraw(bool aOwnerDraw);

private:
    TFaciaTabBar *fBar;
};
