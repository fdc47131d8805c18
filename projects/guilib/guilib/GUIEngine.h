#pragma once
// The toolkit's one engine: the registry of live widgets, the screen stack, the queue of fired
// actions, the pen state machine and the shared resources of texts (default table, font,
// tokens, truncation marker, language stamp). The client drains the queue, then calls update,
// once per tick, and paint after its own drawing.
#include <cstdint>

#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "common/util/DVector.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "guilib/GUIGeometry.h"

namespace tqm::gamelib {
class SoundManager;
class StringManager;
}  // namespace tqm::gamelib

namespace tqm::guilib {

using lang::DObject;
using lang::DPtr;
using lang::DString;
using microedition::lcdui::DGraphics;
using util::DHashtable;
using util::DVector;

class GUIAction;
class GUIFont;
class GUIText;
class GUIWidget;

// Pen drag states.
namespace DragState {
inline constexpr int32_t Idle = 0;
inline constexpr int32_t Candidate = 1;
inline constexpr int32_t Started = 2;
inline constexpr int32_t Dragging = 3;
inline constexpr int32_t Ended = 4;
}  // namespace DragState

class GUIEngine : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIEngine)

  // Made on first use, which then starts following the language.
  static DPtr<GUIEngine> getInstance();
  // Disposes every registered widget (their parent links hold them in cycles) and drops the
  // engine; the next getInstance makes a fresh one.
  static void shutdown();
  // The id of the language texts are fetched in; null reads the game's current language
  // index. Set before the engine is made.
  static inline int32_t (*s_languageSource)() = nullptr;

  ~GUIEngine() override;

  // Services.
  void registerWidget(DPtr<GUIWidget> widget);
  // Nothing when no engine exists.
  static void unregisterWidget(DPtr<GUIWidget> widget);
  void postAction(DPtr<GUIAction> action);
  void setPenTarget(DPtr<GUIWidget> widget);
  void setStringManager(DPtr<gamelib::StringManager> table);
  DPtr<gamelib::StringManager> getStringManager() const;
  void setFont(DPtr<GUIFont> font);
  DPtr<GUIFont> getFont() const;
  DPtr<GUIText> getEllipsisText() const;
  // Looked up lower-cased; null without a token table.
  DPtr<DObject> getToken(DPtr<DString> name) const;
  static GUIRect getClip(const DPtr<DGraphics>& g);
  static void setClip(const DPtr<DGraphics>& g, const GUIRect& r);
  static void clipRect(const DPtr<DGraphics>& g, const GUIRect& r);
  static GUIRect getScreenRect();
  // True when the ranges share a pixel; touching ranges do not overlap.
  static bool overlapsX(const GUIRect& a, const GUIRect& b);
  static bool overlapsY(const GUIRect& a, const GUIRect& b);
  void listenForLanguage();

  // Screen stack, pen and dispatch.
  DPtr<GUIAction> nextAction();
  void dispatch(DPtr<GUIAction> action);
  DPtr<GUIWidget> topScreen() const;
  void pushScreen(DPtr<GUIWidget> widget);
  void popScreen();
  void popAllScreens();
  void removeScreen(DPtr<GUIWidget> widget);
  void update();
  void paint(bool topOnly);

  DPtr<DVector> widgets;
  DPtr<DVector> screens;
  int32_t languageStamp = -1;
  DPtr<DVector> actions;
  DPtr<DHashtable> tokens;
  DPtr<gamelib::StringManager> stringManager;
  DPtr<GUIFont> font;
  DPtr<gamelib::SoundManager> soundManager;
  DPtr<GUIWidget> pressTarget;
  DPtr<GUIWidget> dragTarget;
  bool penWasDown = false;
  bool penPressed = false;
  bool penHeld = false;
  bool penReleased = false;
  int32_t dragRefX = 0;
  int32_t dragRefY = 0;
  int32_t dragState = DragState::Idle;
  int32_t dragThreshold = 5;
  DPtr<GUIText> ellipsis;
  bool stepRequested = false;

 private:
  GUIEngine();
  static int32_t currentLanguageId();
  static void onLanguageChanged(void* argument);
  // A screen change ends the pen gesture: its targets lose their pressed and dragged flags.
  void cancelGesture();
  void removeFromStack(const DPtr<GUIWidget>& screen);
  void runDrag();
  void runPress(bool pointerDown);
  void dispatchToSource(GUIAction& action, const DPtr<GUIWidget>& source);
  void dispatchScrollBar(GUIAction& action, const DPtr<GUIWidget>& source);

  static inline DPtr<GUIEngine> s_instance;
};

}  // namespace tqm::guilib
