#pragma once
// The base of every toolkit element: a rectangle in a tree of widgets kept in three layers
// (0 client children, placed in the client rectangle, scrolled and clipped; 1 decorations on
// the bounds; 2 a screen's overlay), with state flags whose changes pick its appearance parts,
// actions bound to event numbers, smooth scrolling and focus navigation among its children.
#include <cstdint>
#include <vector>

#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "common/util/DVector.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "guilib/GUIAction.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIGeometry.h"
#include "guilib/GUIText.h"

namespace tqm::guilib {

using lang::DString;
using microedition::lcdui::DGraphics;
using util::DHashtable;
using util::DVector;

namespace Flag {
inline constexpr int32_t Visible = 1;
inline constexpr int32_t Enabled = 2;
inline constexpr int32_t Focused = 4;
inline constexpr int32_t Trigger = 8;
inline constexpr int32_t Dragged = 16;
inline constexpr int32_t Pressed = 32;
inline constexpr int32_t Moved = 64;
}  // namespace Flag

namespace Event {
inline constexpr int32_t LeftSoft = 1;
inline constexpr int32_t Fire = 2;
inline constexpr int32_t RightSoft = 3;
inline constexpr int32_t PenReleased = 4;
inline constexpr int32_t PenHeld = 5;
inline constexpr int32_t ScreenRemoved = 6;
inline constexpr int32_t ScreenShown = 7;
inline constexpr int32_t Up = 8;
inline constexpr int32_t Down = 9;
inline constexpr int32_t Left = 10;
inline constexpr int32_t Right = 11;
inline constexpr int32_t ScrollChanged = 12;
inline constexpr int32_t PageUp = 13;
inline constexpr int32_t PageDown = 14;
inline constexpr int32_t Drag = 17;
inline constexpr int32_t TypedKey = 18;
inline constexpr int32_t BoundsChanged = 19;
inline constexpr int32_t FlagSet = 20;      // + bit number
inline constexpr int32_t FlagCleared = 52;  // + bit number
inline constexpr int32_t ValueChanged = 256;
inline constexpr int32_t Submit = 512;
}  // namespace Event

// Appearance parts: corners 0-3, edges 4-7 (top, bottom, left, right), face 8, fill 9.
namespace Part {
inline constexpr int32_t TopLeft = 0;
inline constexpr int32_t TopRight = 1;
inline constexpr int32_t BottomLeft = 2;
inline constexpr int32_t BottomRight = 3;
inline constexpr int32_t TopEdge = 4;
inline constexpr int32_t BottomEdge = 5;
inline constexpr int32_t LeftEdge = 6;
inline constexpr int32_t RightEdge = 7;
inline constexpr int32_t Face = 8;
inline constexpr int32_t Fill = 9;
inline constexpr int32_t Cursor = 512;
}  // namespace Part

class GUIWidget;
using GUIPrePaintCallback = int32_t (*)(DPtr<GUIWidget> widget, DPtr<DGraphics> g);
using GUIPostPaintCallback = void (*)(DPtr<GUIWidget> widget, DPtr<DGraphics> g);
using GUIUpdateCallback = int32_t (*)(DPtr<GUIWidget> widget);
using GUIPostUpdateCallback = void (*)(DPtr<GUIWidget> widget);

class GUIWidget : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIWidget)

  // Registers the widget with the engine, which holds it until dispose.
  explicit GUIWidget(int32_t id);
  ~GUIWidget() override;

  // Pen hit test of the update walk: a hit also needs the pointer inside `clip`, so children
  // scrolled out of view take no taps.
  virtual void checkPenHit(int32_t x, int32_t y, int32_t w, int32_t h, const GUIRect& clip);
  virtual void paintFace(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void paintBackground(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void paintFrame(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void paintText(DPtr<DGraphics> g, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void fitToFace();
  virtual void updateChildren(int32_t layer, const GUIRect& clip, int32_t originX,
                              int32_t originY);
  virtual void onUpdate();
  virtual bool handleEvent(int32_t type, bool broadcast, const void* data, int32_t length);
  virtual void scrollBy(int32_t dx, int32_t dy);
  virtual void update(const GUIRect& clip, int32_t originX, int32_t originY);
  virtual void paint(DPtr<DGraphics> g, int32_t originX, int32_t originY);
  virtual void paintOverlay(DPtr<DGraphics> g, int32_t originX, int32_t originY);
  virtual bool tick();
  virtual bool processKeys();
  virtual void dispose();
  virtual void removeAndDispose();

  // Tree. Adding the widget itself or one of its ancestors throws DIllegalArgumentException.
  DPtr<GUIWidget> addChild(DPtr<GUIWidget> child);
  void removeChild(DPtr<GUIWidget> child);
  void moveChildToLayer(DPtr<GUIWidget> child, int32_t layer);
  void setLayer(int32_t layer);
  DPtr<DVector> getChildren(int32_t layer) const;
  // A copy of the layer, so that callbacks may change the tree while it is walked.
  std::vector<DPtr<GUIWidget>> childrenOf(int32_t layer) const;
  DPtr<GUIWidget> findChildById(int32_t id, bool recursive) const;
  DPtr<GUIWidget> getParent() const { return parent; }

  // Geometry.
  void setBounds(int32_t x, int32_t y, int32_t w, int32_t h);
  void setPosition(int32_t x, int32_t y);
  void setSize(int32_t w, int32_t h);
  void moveBy(int32_t dx, int32_t dy);
  void setFullScreen();
  void setClientRect(int32_t x, int32_t y, int32_t w, int32_t h, bool keepMargins);
  GUIRect getBounds();
  GUIRect getClientRect() const { return {clientX, clientY, clientWidth, clientHeight}; }
  GUIPoint placeInParent(GUIPoint p, bool withScroll);
  GUIPoint toClientPoint(GUIPoint p, bool withScroll) const;
  GUIPoint toScreenPoint(GUIPoint p);
  GUIRect toScreenRect(const GUIRect& r);
  static GUIRect intersectRects(const GUIRect& a, const GUIRect& b);
  static GUIRect unionRects(const GUIRect& a, const GUIRect& b);

  // Flags.
  void setFlag(int32_t mask, bool on);
  bool hasFlags(int32_t mask) const { return (flags & mask) == mask; }
  bool canFocus() const;
  void activate(bool on);

  // Caption.
  virtual void setText(DPtr<DString> text);
  virtual void setTextKey(DPtr<DString> key);
  void setCaption(DPtr<GUIText> text) { caption = std::move(text); }
  DPtr<GUIText> getCaption() const { return caption; }

  // Actions and appearance.
  void setAction(int32_t event, DPtr<GUIAction> action);
  void chainAction(int32_t event, DPtr<GUIAction> action);
  DPtr<GUIAction> bindAction(int32_t event, int32_t kind, int32_t code, DPtr<DObject> target,
                             GUIActionCallback callback);
  DPtr<GUIAction> bindActionFor(DPtr<GUIWidget> source, int32_t event, int32_t kind,
                                int32_t code, DPtr<DObject> target, GUIActionCallback callback);
  DPtr<GUIAction> addAction(int32_t event, int32_t kind, int32_t code, DPtr<DObject> target,
                            GUIActionCallback callback);
  DPtr<GUIAction> addActionFor(DPtr<GUIWidget> source, int32_t event, int32_t kind,
                               int32_t code, DPtr<DObject> target, GUIActionCallback callback);
  DPtr<GUIAction> getAction(int32_t event) const;
  DPtr<GUIAnimation> getAppearancePart(int32_t part) const;
  void clearAppearances();
  DPtr<GUIAnimation> addBoxPart(int32_t part, int32_t fillColor, int32_t borderColor,
                                int32_t state, int32_t mask);
  void refresh();
  static int32_t bitCount(int32_t value);

  // Painting and scrolling.
  void paintChildren(DPtr<DGraphics> g, int32_t layer, int32_t x, int32_t y);
  void computeContentSize();
  GUIRect getContentRect();
  void stepScroll();
  void scrollTo(int32_t x, int32_t y);
  void scrollToLeft();
  void scrollToRight();
  void scrollToTop();
  void scrollToBottom();
  void scrollUp(int32_t step);
  void scrollDown(int32_t step);
  void scrollLeft(int32_t step);
  void scrollRight(int32_t step);
  int32_t clampScrollX(int32_t v);
  int32_t clampScrollY(int32_t v);

  // Focus.
  bool tickChildren();
  void focusFirst();
  void focusLast();
  void focusNext();
  void focusPrevious();
  void focusUp();
  void focusDown();
  void focusLeft();
  void focusRight();

  // Appearance sets and state changes.
  void addAppearance(int32_t part, DPtr<GUIAnimation> animation, int32_t state, int32_t mask);
  int32_t buildAppearanceSet(bool transition);
  void applyState();
  void stepTransition();
  void setFocusedChild(DPtr<GUIWidget> child);
  void scrollIntoView(DPtr<GUIWidget> child);

  int32_t id;
  DPtr<GUIWidget> parent;
  DPtr<DHashtable> actions;
  DPtr<lang::DObjectArray> layers;
  DPtr<GUIWidget> focusedChild;
  int32_t scrollX = 0, scrollY = 0;
  int32_t targetScrollX = 0, targetScrollY = 0;
  int32_t contentX = 0, contentY = 0, contentWidth = 0, contentHeight = 0;
  bool scrollEnabledX = true, scrollEnabledY = true;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
  int32_t parentAnchor = 0;
  int32_t anchor = 0;
  int32_t layer = 0;
  bool autoSize = false;
  bool noFrameInset = false;
  int32_t previousFlags = Flag::Visible | Flag::Enabled;
  int32_t flags = Flag::Visible | Flag::Enabled;
  int32_t requestedFlags = Flag::Visible | Flag::Enabled;
  int32_t focusOrder = -1;
  DPtr<DHashtable> appearances;
  DPtr<DHashtable> transitionAppearance;
  DPtr<DHashtable> appearance;
  DPtr<GUIText> caption;
  int32_t captionArea = 0;
  int64_t keyRepeatPeriod = 200;
  int64_t lastKeyTime;
  bool keysBeforeChildren = false;
  bool focusableWhenDisabled = false;
  int32_t marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  bool ignorePenPress = false;
  bool ignorePenDrag = false;
  bool draggable = false;
  bool pressFollowsDrag = false;
  bool focusPending = false;
  GUIActionCallback actionCallback = nullptr;
  GUIPrePaintCallback prePaintCallback = nullptr;
  GUIPostPaintCallback postPaintCallback = nullptr;
  GUIUpdateCallback updateCallback = nullptr;
  GUIPostUpdateCallback postUpdateCallback = nullptr;

 protected:
  // Runs the two update callbacks around `work`; a nonzero first callback skips the rest.
  template <class Work>
  void runUpdateCallbacks(Work work) {
    if (updateCallback && updateCallback(DPtr<GUIWidget>(this)) != 0) return;
    work();
    if (postUpdateCallback) postUpdateCallback(DPtr<GUIWidget>(this));
  }
  bool visibleOrShowing() const { return ((flags | requestedFlags) & Flag::Visible) != 0; }
  // Set by dispose: a widget still held somewhere (a parent's layer, a press) does nothing more.
  bool disposed = false;
  bool isAncestorOrSelf(const GUIWidget* widget) const;
  // Where the caption goes in a client rectangle: the face's caption area when it has one.
  GUIRect captionBox(int32_t x, int32_t y, int32_t w, int32_t h) const;

 private:
  DPtr<DVector> layerVector(int32_t layer) const;
  // Drops the links that keep widgets alive in cycles: parent, actions, focus and appearance.
  void releaseFields();
  GUIRect referenceRect();
  bool qualifiesForFocus(const GUIWidget& child) const;
  void focusByOrder(bool forward);
  void focusAlongAxis(bool vertical, bool towardsStart);
  GUIPoint partSize(int32_t part) const;
};

}  // namespace tqm::guilib
