/*
 * Implements the widget tree, geometry, action binding, event dispatch and the per-frame update
 * walk of the base toolkit element. Children live in three DVector layers inside `layers`, and
 * addChild and removeChild keep a child's parent link matching the layer that holds it. Walks
 * iterate childrenOf copies, so callbacks may edit the tree while it is walked. Positions go from
 * local bounds through placeInParent, which applies both anchors and, in layer 0, the parent's
 * client offset and scroll, up to the screen. dispose and removeAndDispose cut the parent, action
 * and appearance links and unregister the widget from the engine.
 */
#include "guilib/GUIWidget.h"

#include <algorithm>
#include <array>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DInteger.h"
#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIText.h"
#include "win/lang/DSystem.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;
using lang::DInteger;
namespace Code = lang::DExceptionCode;

// Each of the three layers starts as an empty vector, and registering with the engine is the last
// step.
GUIWidget::GUIWidget(int32_t id)
    : id(id),
      layers(new lang::DObjectArray(3)),
      appearances(new DHashtable(11, 75)),
      lastKeyTime(lang::DSystem::currentTimeMillis(0)) {
  for (int32_t i = 0; i < 3; ++i) layers[i] = new DVector();
  GUIEngine::getInstance()->registerWidget(this);
}

GUIWidget::~GUIWidget() = default;

// Tree.

DPtr<DVector> GUIWidget::layerVector(int32_t number) const {
  // Yields null only when `layers` is gone; a number outside 0..2, such as 3, throws
  // IndexOutOfBounds instead.
  if (!layers) return nullptr;
  if (number < 0 || number > 2) lang::throwException(Code::IndexOutOfBounds, u"GUIWidget", 0);
  return lang::staticPtrCast<DVector>(DPtr<DObject>(layers[number]));
}

// The copy holds owning pointers, so a child removed during the walk stays alive until the walk
// ends; a missing layer gives an empty list.
std::vector<DPtr<GUIWidget>> GUIWidget::childrenOf(int32_t number) const {
  std::vector<DPtr<GUIWidget>> copy;
  const DPtr<DVector> children = layerVector(number);
  if (!children) return copy;
  for (int32_t i = 0; i < children->size(); ++i)
    copy.emplace_back(static_cast<GUIWidget*>(children->elementAt(i)));
  return copy;
}

// Climbs the parent chain from this widget, so it is true when `widget` is this widget or any
// ancestor of it.
bool GUIWidget::isAncestorOrSelf(const GUIWidget* widget) const {
  for (const GUIWidget* at = this; at; at = at->parent.get())
    if (at == widget) return true;
  return false;
}

DPtr<GUIWidget> GUIWidget::addChild(DPtr<GUIWidget> child) {
  // A null child is replaced by a fresh widget with id -1, which is returned so the caller can use
  // it.
  if (!child) child = new GUIWidget(-1);
  // A widget inside its own subtree would make every walk endless.
  if (isAncestorOrSelf(child.get()))
    lang::throwException(Code::IllegalArgument, u"GUIWidget", 0);
  // The layer is looked up before anything is detached, so a bad layer number throws while the
  // tree is still unchanged.
  const DPtr<DVector> target = layerVector(child->layer);
  // removeChild clears the child's parent link, so the new parent must be set after it. Re-adding
  // to the same parent moves the child to the end of its layer.
  if (DPtr<GUIWidget> old = child->parent) old->removeChild(child);
  child->parent = this;
  target->addElement(child);
  return child;
}

void GUIWidget::removeChild(DPtr<GUIWidget> child) {
  if (!child || !layers) return;
  // Searches the layers in order and stops at the first one that held the child; the parent link
  // is cleared only on a match.
  for (int32_t number = 0; number < 3; ++number) {
    if (layerVector(number)->removeElement(child)) {
      child->parent = nullptr;
      return;
    }
  }
}

void GUIWidget::moveChildToLayer(DPtr<GUIWidget> child, int32_t number) {
  // The target is looked up first, so a bad number throws before the child is removed. The child's
  // own `layer` field is left as it was, and setLayer updates it.
  const DPtr<DVector> target = layerVector(number);
  for (int32_t i = 0; i < 3; ++i) layerVector(i)->removeElement(child);
  target->addElement(child);
}

void GUIWidget::setLayer(int32_t number) {
  // Without a parent, only the number is recorded, and addChild uses it later.
  if (parent) parent->moveChildToLayer(this, number);
  layer = number;
}

DPtr<DVector> GUIWidget::getChildren(int32_t number) const { return layerVector(number); }

DPtr<GUIWidget> GUIWidget::findChildById(int32_t wanted, bool recursive) const {
  // Depth-first in layer order 0 to 2, testing each child before its subtree, so with duplicate
  // ids the first match found wins.
  for (int32_t number = 0; number < 3; ++number) {
    for (const DPtr<GUIWidget>& child : childrenOf(number)) {
      if (child->id == wanted) return child;
      if (recursive) {
        if (DPtr<GUIWidget> found = child->findChildById(wanted, true)) return found;
      }
    }
  }
  return nullptr;
}

// Geometry.

void GUIWidget::setBounds(int32_t nx, int32_t ny, int32_t w, int32_t h) {
  // Unchanged bounds return early, so no BoundsChanged event is sent.
  if (nx == x && ny == y && w == width && h == height) return;
  // Moved is set only for a change of position, and update clears it after the children are
  // walked.
  if (nx != x || ny != y) setFlag(Flag::Moved, true);
  const int32_t oldWidth = width, oldHeight = height;
  x = nx;
  y = ny;
  width = w;
  height = h;
  // The client size follows the bounds by the same delta, so the margins stay the same. For
  // example, width 100 with client width 90, resized to 120, gives a client width of 110, clipped
  // to the new bounds.
  setClientRect(clientX, clientY, clientWidth + (w - oldWidth), clientHeight + (h - oldHeight),
                false);
  handleEvent(Event::BoundsChanged, false, nullptr, 0);
}

void GUIWidget::setPosition(int32_t nx, int32_t ny) { setBounds(nx, ny, width, height); }

void GUIWidget::setSize(int32_t w, int32_t h) { setBounds(x, y, w, h); }

void GUIWidget::moveBy(int32_t dx, int32_t dy) {
  // Fitting to the face first makes the current width and height the base of the move.
  fitToFace();
  setBounds(x + dx, y + dy, width, height);
}

void GUIWidget::setFullScreen() {
  const GUIRect screen = GUIEngine::getScreenRect();
  setBounds(screen.x, screen.y, screen.width, screen.height);
}

void GUIWidget::setClientRect(int32_t cx, int32_t cy, int32_t w, int32_t h, bool keepMargins) {
  // Without keepMargins, the client rectangle is clipped to the bounds. For example, width 100, cx
  // 10 and w 95 reach 105, which is at least 100, so clientWidth becomes 90.
  if (!keepMargins) {
    clientX = cx;
    clientY = cy;
    clientWidth = cx + w >= width ? width - cx : w;
    clientHeight = cy + h >= height ? height - cy : h;
    return;
  }
  // With keepMargins, the outer size is the new client rectangle plus the old right and bottom
  // margins. For example, width 100, clientX 5 and clientWidth 90 leave a margin of 5, so cx 8 and
  // w 50 give width 63.
  const int32_t newWidth = cx + w + (width - clientX - clientWidth);
  const int32_t newHeight = cy + h + (height - clientY - clientHeight);
  clientX = cx;
  clientY = cy;
  clientWidth = w;
  clientHeight = h;
  // BoundsChanged is sent only when the outer size actually changed.
  if (newWidth == width && newHeight == height) return;
  width = newWidth;
  height = newHeight;
  handleEvent(Event::BoundsChanged, false, nullptr, 0);
}

GUIRect GUIWidget::getBounds() {
  fitToFace();
  return {x, y, width, height};
}

GUIRect GUIWidget::referenceRect() {
  // A root is placed against the screen, a layer-0 child against its parent's client rectangle,
  // and layers 1 and 2 against the parent's fitted bounds.
  if (!parent) return GUIEngine::getScreenRect();
  if (layer == 0) return parent->getClientRect();
  parent->fitToFace();
  return {parent->x, parent->y, parent->width, parent->height};
}

GUIPoint GUIWidget::placeInParent(GUIPoint p, bool withScroll) {
  const GUIRect reference = referenceRect();
  GUIPoint q{p.x + x, p.y + y};
  // Bits 0-1 choose the horizontal point (1 right, 2 centre) and bits 2-3 the vertical one (4
  // bottom, 8 middle). parentAnchor picks a point of the reference and anchor a point of the
  // widget. With reference width 200, both anchors 2, width 50 and x 0, the result is 100 - 25 =
  // 75.
  if ((parentAnchor & 3) == 1) q.x += reference.width;
  if ((parentAnchor & 3) == 2) q.x += reference.width >> 1;
  if ((parentAnchor & 12) == 4) q.y += reference.height;
  if ((parentAnchor & 12) == 8) q.y += reference.height >> 1;
  if ((anchor & 3) == 1) q.x -= width;
  if ((anchor & 3) == 2) q.x -= width >> 1;
  if ((anchor & 12) == 4) q.y -= height;
  if ((anchor & 12) == 8) q.y -= height >> 1;
  // Only layer-0 children sit in the client area, so only they are offset by it and, on request,
  // move with the parent's scroll.
  if (layer == 0 && parent) {
    q.x += parent->clientX;
    q.y += parent->clientY;
    if (withScroll) {
      q.x -= parent->scrollX;
      q.y -= parent->scrollY;
    }
  }
  return q;
}

GUIPoint GUIWidget::toClientPoint(GUIPoint p, bool withScroll) const {
  // Converts a point in the widget's bounds to a point in its client area; with scroll, the result
  // is in scrolled-content coordinates.
  GUIPoint q{p.x - clientX, p.y - clientY};
  if (withScroll) {
    q.x += scrollX;
    q.y += scrollY;
  }
  return q;
}

GUIPoint GUIWidget::toScreenPoint(GUIPoint p) {
  // Applies placeInParent at each level, always with scroll, up to the root, whose reference is
  // the screen.
  DPtr<GUIWidget> at = this;
  while (at) {
    p = at->placeInParent(p, true);
    at = at->parent;
  }
  return p;
}

GUIRect GUIWidget::toScreenRect(const GUIRect& r) {
  const GUIPoint p = toScreenPoint({r.x, r.y});
  return {p.x, p.y, r.width, r.height};
}

GUIRect GUIWidget::intersectRects(const GUIRect& a, const GUIRect& b) {
  const int32_t left = std::max(a.x, b.x);
  const int32_t top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
  // An empty overlap keeps the corner but has zero size, so callers can test width or height.
  if (right - left <= 0 || bottom - top <= 0) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

GUIRect GUIWidget::unionRects(const GUIRect& a, const GUIRect& b) {
  // An empty `b` is ignored; `a` is not checked.
  if (b.width <= 0 || b.height <= 0) return a;
  const int32_t left = std::min(a.x, b.x);
  const int32_t top = std::min(a.y, b.y);
  const int32_t right = std::max(a.x + a.width, b.x + b.width);
  const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// Flags, caption and actions.

bool GUIWidget::canFocus() const {
  // Visibility is always required, and being enabled is required unless focusableWhenDisabled is
  // set.
  return (focusableWhenDisabled || (flags & Flag::Enabled)) && (flags & Flag::Visible);
}

void GUIWidget::setText(DPtr<DString> text) {
  if (!text) return;
  if (!caption) caption = new GUIText();
  caption->setText(text);
}

void GUIWidget::setTextKey(DPtr<DString> key) {
  // A null key drops the caption entirely, while setText ignores a null text.
  if (!key) {
    caption = nullptr;
    return;
  }
  if (!caption) caption = new GUIText();
  caption->setTextKey(key);
}

void GUIWidget::setAction(int32_t event, DPtr<GUIAction> action) {
  // Each event holds one action, keyed by a DInteger of the event number, and a null action
  // removes the binding. chainAction appends to an existing action instead of replacing it.
  if (!actions) actions = new DHashtable(11, 75);
  if (action) {
    actions->put(new DInteger(event), action);
  } else {
    actions->remove(new DInteger(event));
  }
}

void GUIWidget::chainAction(int32_t event, DPtr<GUIAction> action) {
  if (DPtr<GUIAction> bound = getAction(event)) {
    bound->append(action);
  } else {
    setAction(event, action);
  }
}

namespace {

DPtr<GUIAction> actionFrom(DPtr<GUIWidget> source, int32_t kind, int32_t code,
                           DPtr<DObject> target, GUIActionCallback callback) {
  DPtr<GUIAction> action = new GUIAction(kind, code, target, callback);
  action->setSource(source);
  return action;
}

}  // namespace

DPtr<GUIAction> GUIWidget::bindAction(int32_t event, int32_t kind, int32_t code,
                                      DPtr<DObject> target, GUIActionCallback callback) {
  return bindActionFor(nullptr, event, kind, code, target, callback);
}

DPtr<GUIAction> GUIWidget::bindActionFor(DPtr<GUIWidget> source, int32_t event, int32_t kind,
                                         int32_t code, DPtr<DObject> target,
                                         GUIActionCallback callback) {
  DPtr<GUIAction> action = actionFrom(source, kind, code, target, callback);
  setAction(event, action);
  return action;
}

DPtr<GUIAction> GUIWidget::addAction(int32_t event, int32_t kind, int32_t code,
                                     DPtr<DObject> target, GUIActionCallback callback) {
  return addActionFor(nullptr, event, kind, code, target, callback);
}

DPtr<GUIAction> GUIWidget::addActionFor(DPtr<GUIWidget> source, int32_t event, int32_t kind,
                                        int32_t code, DPtr<DObject> target,
                                        GUIActionCallback callback) {
  DPtr<GUIAction> action = actionFrom(source, kind, code, target, callback);
  chainAction(event, action);
  return action;
}

DPtr<GUIAction> GUIWidget::getAction(int32_t event) const {
  if (!actions) return nullptr;
  return static_cast<GUIAction*>(actions->get(event));
}

DPtr<GUIAnimation> GUIWidget::getAppearancePart(int32_t part) const {
  // While flags differ from requestedFlags, a state change is in progress and parts come from the
  // transition set.
  const DPtr<DHashtable>& set = flags == requestedFlags ? appearance : transitionAppearance;
  if (!set) return nullptr;
  return static_cast<GUIAnimation*>(set->get(part));
}

void GUIWidget::clearAppearances() {
  if (appearance) appearance->clear();
  if (transitionAppearance) transitionAppearance->clear();
  if (appearances) appearances->clear();
}

DPtr<GUIAnimation> GUIWidget::addBoxPart(int32_t part, int32_t fillColor, int32_t borderColor,
                                         int32_t state, int32_t mask) {
  DPtr<GUIAnimation> box = new GUIAnimation(fillColor, borderColor);
  addAppearance(part, box, state, mask);
  return box;
}

int32_t GUIWidget::bitCount(int32_t value) {
  static constexpr auto kTable = [] {
    std::array<uint8_t, 256> table{};
    // Each entry is the low bit plus the entry for i >> 1, built at compile time. For example, 6
    // gives 0 + table[3] = 2.
    for (int32_t i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>((i & 1) + table[i >> 1]);
    return table;
  }();
  // The value is read as unsigned, so -1 counts 32 bits over the four bytes.
  const auto bits = static_cast<uint32_t>(value);
  return kTable[bits & 0xFF] + kTable[(bits >> 8) & 0xFF] + kTable[(bits >> 16) & 0xFF] +
         kTable[bits >> 24];
}

// Events and the update walk.

bool GUIWidget::handleEvent(int32_t type, bool broadcast, const void* data, int32_t length) {
  // A disposed widget that is still referenced ignores every event.
  if (disposed) return false;
  if (type == Event::ScreenShown) {
    // On ScreenShown, an action of kind 5 aimed at the widget runs before any bound action.
    DPtr<GUIAction> refreshAction = new GUIAction(5, 0, DPtr<DObject>(this), nullptr);
    refreshAction->fire(this, type, data, length, actionCallback);
  }
  // The content size is recomputed before actions see BoundsChanged.
  if (type == Event::BoundsChanged) computeContentSize();
  switch (type) {
    case Event::LeftSoft:
    case Event::Fire:
    case Event::RightSoft:
    case Event::Up:
    case Event::Down:
    case Event::Left:
    case Event::Right:
      // Soft keys, fire and directions are refused by an unfocused widget, which then returns
      // false without passing the event to its children.
      if (!(flags & Flag::Focused)) return false;
      break;
    default:
      break;
  }
  bool result = false;
  if (DPtr<GUIAction> action = getAction(type)) {
    action->fire(this, type, data, length, actionCallback);
    result = true;
  }
  if (broadcast) {
    // A broadcast reaches every layer, and the result is true if any widget in the subtree handled
    // the event.
    for (int32_t number = 0; number < 3; ++number)
      for (const DPtr<GUIWidget>& child : childrenOf(number))
        result |= child->handleEvent(type, true, data, length);
  }
  return result;
}

void GUIWidget::checkPenHit(int32_t px, int32_t py, int32_t w, int32_t h, const GUIRect& clip) {
  if (!visibleOrShowing()) return;
  DPtr<GUIEngine> engine = GUIEngine::getInstance();
  // Either a press or the start of a drag can make the widget a target, and each can be ignored
  // separately.
  const bool candidate = (!ignorePenPress && engine->penPressed) ||
                         (!ignorePenDrag && engine->dragState == DragState::Started);
  if (!candidate) return;
  const int32_t pointerX = ScreenCanvas::s_pointerX, pointerY = ScreenCanvas::s_pointerY;
  // The box includes its right and bottom edges, px + w and py + h.
  if (pointerX < px || pointerX > px + w || pointerY < py || pointerY > py + h) return;
  if (!clip.contains(pointerX, pointerY)) return;
  // The last widget to test positive becomes the target. Children follow their parent, layers 1
  // and 2 follow layer 0, and within a layer the first element is visited last.
  engine->setPenTarget(this);
}

void GUIWidget::onUpdate() {
  runUpdateCallbacks([] {});
}

void GUIWidget::update(const GUIRect& clip, int32_t originX, int32_t originY) {
  if (disposed) return;
  // Keeps the widget alive while its own callbacks may detach or dispose it.
  DPtr<GUIWidget> self = this;
  const GUIPoint p = placeInParent({0, 0}, true);
  const int32_t px = p.x + originX, py = p.y + originY;
  // Layer-0 children are clipped to the client rectangle at its screen position, and the other
  // layers to the caller's clip.
  const GUIRect client =
      intersectRects(clip, {px + clientX, py + clientY, clientWidth, clientHeight});
  checkPenHit(px, py, width, height, clip);
  onUpdate();
  stepScroll();
  updateChildren(0, client, px, py);
  updateChildren(1, clip, px, py);
  updateChildren(2, clip, px, py);
  setFlag(Flag::Moved, false);
}

void GUIWidget::updateChildren(int32_t number, const GUIRect& clip, int32_t originX,
                               int32_t originY) {
  // A hidden widget that is also not becoming visible skips its children.
  if (!visibleOrShowing()) return;
  const std::vector<DPtr<GUIWidget>> children = childrenOf(number);
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    (*child)->update(clip, originX, originY);
}

void GUIWidget::refresh() {
  computeContentSize();
  buildAppearanceSet(false);
  fitToFace();
  const std::vector<DPtr<GUIWidget>> children = childrenOf(0);
  // Scans from the end, so the last focused layer-0 child becomes focusedChild. The widget marks
  // itself Focused only when it is in layer 0.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!((*child)->flags & Flag::Focused)) continue;
    if (layer == 0) setFlag(Flag::Focused, true);
    setFocusedChild(*child);
    break;
  }
  // The scroll position jumps straight to the clamped target before stepScroll and the
  // ScrollChanged event.
  if (scrollEnabledX) scrollX = clampScrollX(targetScrollX);
  if (scrollEnabledY) scrollY = clampScrollY(targetScrollY);
  stepScroll();
  handleEvent(Event::ScrollChanged, false, nullptr, 0);
}

// Lifecycle.

void GUIWidget::releaseFields() {
  // The layers are left in place, and dispose and removeAndDispose empty them.
  parent = nullptr;
  actions = nullptr;
  focusedChild = nullptr;
  clearAppearances();
  appearances = nullptr;
  transitionAppearance = nullptr;
  appearance = nullptr;
  caption = nullptr;
}

void GUIWidget::dispose() {
  DPtr<GUIWidget> self = this;
  disposed = true;
  releaseFields();
  for (int32_t number = 0; number < 3; ++number) {
    // Children are only detached, not disposed, so they stay registered with the engine.
    for (const DPtr<GUIWidget>& child : childrenOf(number)) child->parent = nullptr;
    layerVector(number)->removeAllElements();
  }
  GUIEngine::unregisterWidget(self);
}

void GUIWidget::removeAndDispose() {
  DPtr<GUIWidget> self = this;
  // Set first, so events arriving during the teardown are ignored.
  disposed = true;
  // Runs before releaseFields, because releaseFields clears the parent link this needs.
  if (parent) parent->removeChild(self);
  releaseFields();
  for (int32_t number = 0; number < 3; ++number) {
    for (const DPtr<GUIWidget>& child : childrenOf(number)) {
      // The link is cleared first so that the child's own teardown does not remove it from this
      // layer mid-walk; the layer is emptied at once afterwards.
      child->parent = nullptr;
      child->removeAndDispose();
    }
    layerVector(number)->removeAllElements();
  }
  GUIEngine::unregisterWidget(self);
}

}  // namespace tqm::guilib
