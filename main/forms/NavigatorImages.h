#pragma once
// The project tree's image list (ilNavigator): project, region and site, then the panel pictures by
// the indexes of PanelImageIndex (3 to 25), drawn here.
#include <QIcon>

QIcon NavigatorImage(int aIndex);
