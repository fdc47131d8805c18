#pragma once
// What the loading sequence, the paint dispatcher and the application tick share beyond Game's
// statics and the menu side's: the prompt texts, the site address, and the pictures of the
// loading screen and the main menu.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "graphics_common/microedition/lcdui/DImage.h"

namespace zelvar {

using tqm::gamelib::GameImage;
using tqm::gamelib::ImageManager;
using tqm::lang::DObjectArrayOf;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DImage;

// Lines of a prompt's message.
using TextLines = DObjectArrayOf<DString>;

struct AppStatics {
  // --- Texts of the current language -------------------------------------------------------
  static inline DPtr<DString> s_siteUrl;
  static inline DPtr<DString> s_strMenu;
  // Prompt titles.
  static inline DPtr<DString> s_strSoundT;
  static inline DPtr<DString> s_strNewgameT;
  static inline DPtr<DString> s_strWapT;
  static inline DPtr<DString> s_strRestartT;
  // Prompt messages, wrapped to the text rectangle's width.
  static inline DPtr<TextLines> s_strQuitGame;
  static inline DPtr<TextLines> s_strWapOpen;
  static inline DPtr<TextLines> s_strQuitApp;
  static inline DPtr<TextLines> s_strSound;
  static inline DPtr<TextLines> s_strRestart;
  // "ProvColor", read once at start-up; nothing draws with it.
  static inline int32_t s_provColor = 0xFFFFFF;

  // --- Pictures ------------------------------------------------------------------------------
  static inline DPtr<ImageManager> s_progressPack;
  // "progressBar", "progressBarOff", "progressBarOn"; entries the pack lacks stay null.
  static inline DPtr<DObjectArrayOf<GameImage>> s_progressImages;
  // Present only while the loading sequence runs.
  static inline DPtr<DImage> s_backImage;
  static inline DPtr<DImage> s_platformImage;
  static inline DPtr<DImage> s_newImage;
  // Top-right corner of the main menu.
  static inline DPtr<DImage> s_rateImage;
};

// Drops every static above; at exit and between tests.
void releaseAppStatics();

}  // namespace zelvar
