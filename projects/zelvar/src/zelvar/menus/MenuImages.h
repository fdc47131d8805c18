#pragma once
// The images of the menu-side screens, fetched from the menu and game packs into MenuStatics,
// and the stand-alone pictures of the help pages.
#include "common/lang/DString.h"
#include "gamelib/ImageManager.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace zelvar {

using tqm::gamelib::ImageManager;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DImage;

// Entries of MenuStatics::s_helpImages before the optional "info" picture.
inline constexpr int32_t kPackHelpImages = 29;

// Fills every menu image static, then sets the loaded flag. A missing frame leaves its entry
// null.
void loadMenuImages();
// The icon centred on the capsule of its suffix ("_b", "_n", else "_g") over opaque black;
// null when the pack lacks the icon or the capsule.
DPtr<DImage> composeBonusIcon(DPtr<ImageManager> pack, DPtr<DString> name);
// Drops the menu images that play does not need and clears the loaded flag.
void releaseMenuStatics();

}  // namespace zelvar
