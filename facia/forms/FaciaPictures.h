#pragma once
// The facia's pictures, drawn by the program itself: the brand fronts of the addressable facia by UI
// language (the picture store), the account, NAC, annunciator, dialer and remote-module pictures, and
// the four frames of the modem light.
#include <QPixmap>
#include <QString>

// A brand front of the store by its name ("QYX_EN", "NRV_FR" …, see FaciaBrandPicture).
QPixmap FaciaStorePicture(const QString &aName);
// The modem picture with light aFrame (0 … 3) lit.
QPixmap FaciaModemPicture(int aFrame);
// A small picture of a facia part (64 x 48), its label (a number, a module's name) readable at its
// foot: kind "account", "dialer", "nac", "annunciator", "module", "receiver", "printer", "zones",
// "defaults" (the off-premises defaults), "path" (the CMS path).
QPixmap FaciaPartPicture(const QString &aKind, const QString &aLabel = {});
// The picture of a part not in use (an IP account not reporting, an annunciator switched off):
// aPicture in grey, half transparent.
QPixmap FaciaUnusedPicture(const QPixmap &aPicture);
