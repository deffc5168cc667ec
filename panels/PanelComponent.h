#pragma once
// The panel model's unit: the panel base and every panel family with its model classes.
#include "panels/ConvPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PLMPanel.h"
#include "panels/PanelBase.h"
#include "panels/PanelReports.h"
