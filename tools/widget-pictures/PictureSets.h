// Every set of pictures the generator draws. A new set is a function in its own file, declared here
// and added to allPictures() in main.cpp.
#pragma once

#include "PictureKit.h"

namespace pictures {

PictureList widgetPictures();
PictureList displayPlacementPictures();
PictureList displaySettingsPictures();
// The save page and the before-and-after page (DisplaySavingPictures.cpp).
PictureList displaySavingPictures();
PictureList instrumentPictures();
PictureList launcherPictures();
PictureList photoMenuPictures();
// The room-light and flare pages (AmbientFlarePictures.cpp).
PictureList ambientFlarePictures();
// The indicator window of the full-screen pre-adjustment views (PreAdjustmentPictures.cpp).
PictureList preAdjustmentPictures();

} // namespace pictures
